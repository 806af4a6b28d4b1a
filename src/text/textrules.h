// The text rules of the drawing on a text in either form. A Shift-JIS text
// goes through the byte routines of sjis.h unchanged; a Unicode text gets
// the same meaning on its code units: control characters are units below
// 0x20, "^m" is the two units ^ and m, the full-width blank is U+3000 and
// numbers are read from ASCII digits. Results keep the form of their input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/jwwtext.h"

namespace vellimor {

// Write-side cleaning: drops control characters and "^m" pairs; a non-empty
// text of which nothing is left becomes a single blank.
TJwwText CleanText(const TJwwText& text);

// Read-side cleaning: drops control characters (and, for Shift-JIS, a lead
// byte without trail). An unpaired surrogate is kept as it came.
TJwwText DropControlChars(const TJwwText& text);

// Drops half-width and full-width blanks and control characters.
TJwwText DeleteSpaces(const TJwwText& text);

// The number the text holds, as ToFloat of sjis.h; a Unicode text with any
// unit outside ASCII holds none (0).
double ToFloat(const TJwwText& text);

// The number the text holds, as ToInt of sjis.h, under the same rule.
int32_t ToInt(const TJwwText& text);

// Full-width forms, as ToFullWidth of sjis.h: a Unicode text gives the
// characters the Shift-JIS mapping gives, in pieces that would be at most
// 126 bytes in Shift-JIS.
TJwwText ToFullWidth(const TJwwText& text);

// The text cut to at most bytes bytes of its Shift-JIS form. A Shift-JIS text
// keeps its first bytes bytes (a plain byte cut); a Unicode text keeps its
// first whole characters whose Shift-JIS sizes (1 or 2, a surrogate pair
// counting as one character of 2) add up to no more than bytes.
TJwwText CutToSjisBytes(const TJwwText& text, std::size_t bytes);

// The Shift-JIS size of the Unicode character at index i of units (i < size):
// 1 for ASCII and half-width katakana, otherwise 2.
inline std::size_t UnicodeCharBytes(std::u16string_view units, std::size_t i) {
    return IsSingleByteUnit(units[i]) ? 1 : 2;
}

} // namespace vellimor
