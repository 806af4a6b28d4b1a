// Texts that stand for a bound or linked image: "^@BM" followed by the
// image's name, a "," and the image's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellimor {

constexpr std::string_view ImageTextPrefix = "^@BM";

// Begins with "^@BM".
bool HasImagePrefix(std::string_view text);
// Begins with "^@BM" and holds a ",": drawn as an image, not as letters.
bool IsImageText(std::string_view text);
// The comma-separated fields after the image's name ("" fields included);
// empty when text is not an image text.
std::vector<std::string_view> ImageTextFields(std::string_view text);
// The name of a bound image the text refers to: a text longer than 10 bytes
// that begins with "^@BM%temp%" and holds a ","; the name is what lies
// between. Answers false for any other text.
bool ImageReferenceName(std::string_view text, std::string& name);
// True when the name of a bound image begins with the referred name, ASCII
// letters compared without regard to case; the second byte of a double-byte
// character is compared exactly.
bool ImageNameMatches(std::string_view imageName, std::string_view referred);

} // namespace vellimor
