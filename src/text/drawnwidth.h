// The drawn width of a drawing text, by which the block explosion places the
// end points of the texts it copies.
#pragma once

#include <string_view>

#include "text/jwwtext.h"

namespace vellimor {

// Drawn width of a Shift-JIS text with character width w and spacing g: a
// double-byte character counts w, a single-byte one w/2, and every character
// but the last adds its share of the spacing.
double TextWidth(std::string_view text, double w, double g);
// TextWidth of a drawing text in either form; a Unicode character counts as
// double-byte when its Shift-JIS form has two bytes (a surrogate pair is one
// such character).
double TextWidth(const TJwwText& text, double w, double g);

} // namespace vellimor
