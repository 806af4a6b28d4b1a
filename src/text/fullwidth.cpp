// Conversion of Shift-JIS text to full-width forms: half-width ASCII to the
// full-width letters, digits and signs of code page 932, half-width katakana
// and hiragana to full-width katakana. The mapping is our own, written from
// the code page's layout: the katakana and hiragana rows are contiguous in
// Unicode and in Shift-JIS (apart from the trail byte 0x7F, which Shift-JIS
// never uses), so only the signs and the half-width katakana need tables.
#include "text/sjis.h"
#include "text/textrules.h"

#include <array>

namespace vellimor {

namespace {

// A double-byte Shift-JIS code, lead byte in the high half.
using TSjisCode = uint16_t;

void AppendCode(std::string& out, TSjisCode code) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

// Full-width forms of 0x20..0x7E. Letters and digits follow from their rows
// (digits 0x824F.., capitals 0x8260.., small letters 0x8281..); the signs come
// from row 1 of JIS X 0208. Three signs have no single obvious partner:
// - "\" (0x5C) is the yen sign in the JIS X 0201 half of code page 932, and
//   its full-width form is the full-width yen sign 0x818F;
// - "~" (0x7E) becomes the full-width tilde 0x8160 (U+FF5E in code page 932),
//   not the overline 0x8150;
// - '"' and "'" become the closing quotation marks 0x8168 and 0x8166, which
//   are in JIS X 0208, rather than the vendor-extension codes 0xFA57/0xFA56
//   that drawing fonts often lack.
constexpr std::array<TSjisCode, 0x7F - 0x20> AsciiSigns = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // ( ) * + , - . /
    0,      0,      0,      0,      0,      0,      0,      0,      // 0-7
    0,      0,      0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // 8 9 : ; < = > ?
    0x8197, 0,      0,      0,      0,      0,      0,      0,      // @ A-G
    0,      0,      0,      0,      0,      0,      0,      0,      // H-O
    0,      0,      0,      0,      0,      0,      0,      0,      // P-W
    0,      0,      0,      0x816D, 0x818F, 0x816E, 0x814F, 0x8151, // X Y Z [ \ ] ^ _
    0x814D, 0,      0,      0,      0,      0,      0,      0,      // ` a-g
    0,      0,      0,      0,      0,      0,      0,      0,      // h-o
    0,      0,      0,      0,      0,      0,      0,      0,      // p-w
    0,      0,      0,      0x816F, 0x8162, 0x8170, 0x8160,         // x y z { | } ~
};

TSjisCode FullWidthAscii(unsigned char c) {
    if (c >= '0' && c <= '9')
        return static_cast<TSjisCode>(0x824F + (c - '0'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<TSjisCode>(0x8260 + (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<TSjisCode>(0x8281 + (c - 'a'));
    return AsciiSigns[c - 0x20];
}

// The Unicode characters of the same full-width forms: U+FF01.. for the
// signs, letters and digits, and the partners of the four signs whose
// Shift-JIS code lies outside that block.
char16_t FullWidthAsciiUnit(char16_t c) {
    switch (c) {
    case u' ':
        return 0x3000;
    case u'"':
        return 0x201D;
    case u'\'':
        return 0x2019;
    case u'\\':
        return 0xFFE5;
    default:
        return static_cast<char16_t>(c + 0xFEE0);
    }
}

// Katakana U+30A1 (small a) .. U+30F6 (small ke) sit at 0x8340.. in
// Shift-JIS, skipping the trail byte 0x7F.
constexpr char32_t FirstKatakana = 0x30A1;
constexpr char32_t LastKatakana = 0x30F6;

TSjisCode KatakanaCode(char32_t katakana) {
    unsigned trail = 0x40 + static_cast<unsigned>(katakana - FirstKatakana);
    if (trail >= 0x7F)
        ++trail;
    return static_cast<TSjisCode>(0x8300 | trail);
}

// Full-width partners of the half-width katakana block 0xA1..0xDF, as Unicode
// code points. The punctuation, the prolonged sound mark and the two voicing
// marks are outside the katakana row and are looked up in PunctuationCodes.
constexpr std::array<char32_t, 0xE0 - 0xA1> HalfWidthKatakana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, // A1-A8 。「」、・ヲァィ
    0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, // A9-B0 ゥェォャュョッー
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, // B1-B8 アイウエオカキク
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, // B9-C0 ケコサシスセソタ
    0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, // C1-C8 チツテトナニヌネ
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, // C9-D0 ノハヒフヘホマミ
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, // D1-D8 ムメモヤユヨラリ
    0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,         // D9-DF ルレロワン゛゜
};

struct TPunctuation {
    char32_t CodePoint;
    TSjisCode Code;
};

constexpr std::array<TPunctuation, 8> PunctuationCodes = {{
    {0x3001, 0x8141}, // 、
    {0x3002, 0x8142}, // 。
    {0x300C, 0x8175}, // 「
    {0x300D, 0x8176}, // 」
    {0x309B, 0x814A}, // ゛
    {0x309C, 0x814B}, // ゜
    {0x30FB, 0x8145}, // ・
    {0x30FC, 0x815B}, // ー
}};

TSjisCode CodeOf(char32_t codePoint) {
    if (codePoint >= FirstKatakana && codePoint <= LastKatakana)
        return KatakanaCode(codePoint);
    for (const TPunctuation& p : PunctuationCodes)
        if (p.CodePoint == codePoint)
            return p.Code;
    return 0;
}

constexpr unsigned char VoicedMark = 0xDE;
constexpr unsigned char SemiVoicedMark = 0xDF;

bool IsHalfWidthKatakana(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}

// The full-width katakana for a half-width one followed by a voicing mark, or
// 0 when the pair has no combined character in Shift-JIS (then both map on
// their own). Ka..To and Ha..Ho take the voiced mark as the next code point,
// Ha..Ho the semi-voiced mark as the one after; U voiced is Vu.
char32_t Combined(unsigned char base, unsigned char mark) {
    const char32_t plain = HalfWidthKatakana[base - 0xA1];
    const bool kaToTo = base >= 0xB6 && base <= 0xC4;
    const bool haToHo = base >= 0xCA && base <= 0xCE;
    if (mark == VoicedMark) {
        if (kaToTo || haToHo)
            return plain + 1;
        if (base == 0xB3)
            return 0x30F4;
    } else if (mark == SemiVoicedMark && haToHo) {
        return plain + 2;
    }
    return 0;
}

// Hiragana 0x829F..0x82F1 run parallel to katakana U+30A1..U+30F3.
constexpr unsigned HiraganaFirstTrail = 0x9F;
constexpr unsigned HiraganaLastTrail = 0xF1;

// Maps one piece that holds whole characters only.
void MapPiece(std::string_view piece, std::string& out) {
    for (std::size_t i = 0; i < piece.size();) {
        const auto b = static_cast<unsigned char>(piece[i]);
        const int size = SjisCharSize(piece, i);
        if (size == 2) {
            const auto trail = static_cast<unsigned char>(piece[i + 1]);
            if (b == 0x82 && trail >= HiraganaFirstTrail && trail <= HiraganaLastTrail)
                AppendCode(out, KatakanaCode(FirstKatakana + (trail - HiraganaFirstTrail)));
            else
                out.append(piece.substr(i, 2));
            i += 2;
        } else if (b >= 0x20 && b <= 0x7E) {
            AppendCode(out, FullWidthAscii(b));
            ++i;
        } else if (IsHalfWidthKatakana(b)) {
            const char32_t combined =
                i + 1 < piece.size() ? Combined(b, static_cast<unsigned char>(piece[i + 1])) : 0;
            if (combined != 0) {
                AppendCode(out, CodeOf(combined));
                i += 2;
            } else {
                AppendCode(out, CodeOf(HalfWidthKatakana[b - 0xA1]));
                ++i;
            }
        } else {
            // Control characters, a lone lead byte and the unused single bytes
            // have no full-width form and stay as they are.
            out.push_back(static_cast<char>(b));
            ++i;
        }
    }
}

// Hiragana U+3041..U+3093 are the characters 0x829F..0x82F1 of Shift-JIS.
constexpr char16_t FirstHiragana = 0x3041;
constexpr char16_t LastHiragana = 0x3093;
constexpr char16_t FirstHalfWidthKatakana = 0xFF61;
constexpr char16_t LastHalfWidthKatakana = 0xFF9F;

// MapPiece for Unicode code units: the same characters map to the same
// characters.
void MapUnits(std::u16string_view piece, std::u16string& out) {
    constexpr char16_t Offset = FirstHalfWidthKatakana - 0xA1;
    for (std::size_t i = 0; i < piece.size();) {
        const char16_t u = piece[i];
        if (u >= FirstHiragana && u <= LastHiragana) {
            out.push_back(static_cast<char16_t>(u + (FirstKatakana - FirstHiragana)));
            ++i;
        } else if (u >= 0x20 && u <= 0x7E) {
            out.push_back(FullWidthAsciiUnit(u));
            ++i;
        } else if (u >= FirstHalfWidthKatakana && u <= LastHalfWidthKatakana) {
            const auto b = static_cast<unsigned char>(u - Offset);
            const bool marked = i + 1 < piece.size() && piece[i + 1] >= FirstHalfWidthKatakana &&
                                piece[i + 1] <= LastHalfWidthKatakana;
            const char32_t combined =
                marked ? Combined(b, static_cast<unsigned char>(piece[i + 1] - Offset)) : 0;
            out.push_back(
                static_cast<char16_t>(combined != 0 ? combined : HalfWidthKatakana[b - 0xA1]));
            i += combined != 0 ? 2 : 1;
        } else {
            out.push_back(u);
            ++i;
        }
    }
}

// The text is mapped in chunks of whole characters of at most 126 bytes taken
// from windows of 128 bytes, so every chunk's result fits a fixed buffer of
// 256 bytes on the platforms that map through one. A voicing mark that starts
// a new chunk is therefore not combined with the katakana that ends the last.
constexpr int ChunkWindow = 128;
constexpr int ChunkLimit = 126;

} // namespace

std::string ToFullWidth(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view window = text.substr(pos, ChunkWindow);
        const TSjisPiece chunk = SjisMid(window, 1, ChunkLimit);
        if (chunk.Taken == 0)
            break;
        MapPiece(chunk.Text, result);
        pos += static_cast<std::size_t>(chunk.Taken);
    }
    return result;
}

TJwwText ToFullWidth(const TJwwText& text) {
    if (!text.IsUnicode())
        return TJwwText(ToFullWidth(text.Bytes));
    // Chunks of whole characters whose Shift-JIS form would be at most
    // ChunkLimit bytes, as the byte routine takes them.
    const std::u16string units = text.Units();
    std::u16string result;
    result.reserve(units.size());
    std::size_t pos = 0;
    while (pos < units.size()) {
        std::size_t end = pos;
        std::size_t bytes = 0;
        while (end < units.size()) {
            const std::size_t size = UnicodeCharBytes(units, end);
            if (bytes + size > static_cast<std::size_t>(ChunkLimit))
                break;
            bytes += size;
            end += UnicodeCharUnits(units, end);
        }
        MapUnits(std::u16string_view(units).substr(pos, end - pos), result);
        pos = end;
    }
    return TJwwText::FromUnits(result);
}

} // namespace vellimor
