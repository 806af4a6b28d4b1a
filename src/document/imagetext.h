// Texts that stand for a bound or linked image: "^@BM" followed by the
// image's name, a "," and the image's fields. The prefix and the separators
// are ASCII, in either text form.
#pragma once

#include <string_view>
#include <vector>

#include "text/jwwtext.h"

namespace vellimor {

constexpr std::string_view ImageTextPrefix = "^@BM";

// Begins with "^@BM".
bool HasImagePrefix(const TJwwText& text);
// Begins with "^@BM" and holds a ",": drawn as an image, not as letters.
bool IsImageText(const TJwwText& text);
// The numbers of the comma-separated fields after the image's name (ToFloat
// of each, "" fields included); empty when text is not an image text.
std::vector<double> ImageTextNumbers(const TJwwText& text);
// What lies between "^@BM" and the first "," of an image text, in its form.
TJwwText ImageTextName(const TJwwText& text);
// The name of a bound image the text refers to: a text longer than 10 code
// units that begins with "^@BM%temp%" and holds a ","; the name is what lies
// between. Answers false for any other text.
bool ImageReferenceName(const TJwwText& text, TJwwText& name);
// True when the name of a bound image begins with the referred name, ASCII
// letters compared without regard to case and every other character exactly
// (in Shift-JIS the second byte of a double-byte character too). A referred
// name of the other form is compared in the image name's form.
bool ImageNameMatches(const TJwwText& imageName, const TJwwText& referred);

} // namespace vellimor
