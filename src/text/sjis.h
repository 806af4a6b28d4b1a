// Shift-JIS (code page 932) text routines. Every text is a byte string held
// in a std::string, without terminator; positions are 1-based byte positions.
// A byte in 0x80..0x9F or 0xE0..0xFD starts a double-byte character and takes
// the next byte with it; a lead byte that is the last byte of a text forms a
// piece of one byte. These ranges are deliberately one value wider at each end
// than the code page's lead-byte ranges, and every routine here uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellimor {

// ASCII letters to upper case; every other byte unchanged.
constexpr unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// True for a byte that starts a double-byte character.
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
}

// The size in bytes of the character starting at the 0-based byte index pos
// (pos < size): 2 for a lead byte followed by another byte, otherwise 1.
inline int SjisCharSize(std::string_view text, std::size_t pos) {
    return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Copies the first min(|n|, size) bytes of text to the start of buffer and
// returns how many were copied. No terminator is written.
int CopyToBuffer(unsigned char* buffer, std::string_view text, int n);

// Writes value n times from the start of buffer; nothing for n <= 0.
int FillBytes(unsigned char* buffer, unsigned char value, int n);

// The last min(|n|, size) bytes (may split a double-byte character).
std::string RightBytes(std::string_view text, int n);

// The right-most whole characters that fit in |n| bytes.
std::string SjisRight(std::string_view text, int n);

// Result of SjisMid: the piece and the number of bytes it took.
struct TSjisPiece {
    std::string Text;
    int Taken = 0;
};

// The longest run of whole characters that begins at or after position from
// and ends within from + count - 1.
TSjisPiece SjisMid(std::string_view text, int from, int count);

// Whole-text integer conversion: optional leading blanks, sign, decimal
// digits or "$" and hexadecimal digits; 0 for an empty text or any error.
int32_t ToInt(std::string_view text);

// Whole-text decimal conversion ("." as point whatever the locale, optional
// exponent); 0 for an empty text or any error.
double ToFloat(std::string_view text);

// Drops half-width and full-width blanks and control characters.
std::string DeleteSpaces(std::string_view text);

// Write-side cleaning of names and texts: drops control characters and "^m"
// pairs; a non-empty text of which nothing is left becomes a single blank.
std::string CleanText(std::string_view text);

// Read-side cleaning: drops control characters and a lead byte without trail.
std::string DropControlChars(std::string_view text);

// Half-width letters, digits and signs to full-width; hiragana and half-width
// katakana (with voiced marks) to full-width katakana. Works in pieces of at
// most 126 bytes that end at character boundaries.
std::string ToFullWidth(std::string_view text);

// Display only: converts Shift-JIS bytes to UTF-8. Bytes that do not convert
// are shown as U+FFFD. The drawing's own bytes are never replaced by this.
std::string SjisToUtf8(std::string_view text);

// Display only: converts UTF-8 to Shift-JIS (for building test texts and for
// comparing user input with drawing texts); unconvertible characters become "?".
std::string Utf8ToSjis(std::string_view text);

} // namespace vellimor
