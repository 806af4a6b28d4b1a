// Runs the text routines on arbitrary bytes, as Shift-JIS and as Unicode
// drawing texts: none may crash or read outside its text, and each keeps the
// promises its declaration makes (pieces taken from the right end are ends of
// the text, dropping characters twice drops nothing more, UTF-8 made by the
// program comes back unchanged through UTF-16).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/jwwtext.h"
#include "text/sjis.h"
#include "text/textrules.h"

using namespace vellimor;

namespace {

void Require(bool promise) {
    if (!promise)
        std::abort();
}

bool EndsWith(std::string_view text, std::string_view end) {
    return end.size() <= text.size() && text.substr(text.size() - end.size()) == end;
}

// The routines on the Shift-JIS bytes of text; n and from come from the input.
void CheckSjis(std::string_view text, int n, int from) {
    const std::string right = RightBytes(text, n);
    Require(right.size() == std::min<std::size_t>(std::size_t(std::abs(n)), text.size()));
    Require(EndsWith(text, right));
    // A lead byte without its trail byte at the very end is never taken.
    const std::string whole = SjisRight(text, n);
    Require(whole.size() <= std::size_t(std::abs(n)));
    Require(EndsWith(text, whole) || EndsWith(text.substr(0, text.size() - 1), whole));
    const TSjisPiece mid = SjisMid(text, from, n);
    Require(mid.Text.size() <= std::size_t(std::max(n, 0)));
    Require(text.find(mid.Text) != std::string_view::npos);

    const std::string spaceless = DeleteSpaces(text);
    Require(spaceless.size() <= text.size() && DeleteSpaces(spaceless) == spaceless);
    const std::string dropped = DropControlChars(text);
    Require(dropped.size() <= text.size() && DropControlChars(dropped) == dropped);
    // Cleaning may make new "^m" pairs ("^", a control character, "m"), so a
    // second cleaning can still take bytes away, but never add any.
    const std::string cleaned = CleanText(text);
    Require(text.empty() == cleaned.empty() && CleanText(cleaned).size() <= cleaned.size());
    (void)ToFullWidth(text);
    (void)ToInt(text);
    (void)ToFloat(text);

    const std::string utf8 = SjisToUtf8(text);
    Require(Utf16ToUtf8(Utf8ToUtf16(utf8)) == utf8);
    (void)Utf8ToSjis(text);
}

// The drawing-text forms of the same bytes.
void CheckJwwText(const TJwwText& text) {
    const TJwwText spaceless = DeleteSpaces(text);
    Require(spaceless.Form == text.Form && DeleteSpaces(spaceless).Bytes == spaceless.Bytes);
    const TJwwText dropped = DropControlChars(text);
    Require(dropped.Form == text.Form && DropControlChars(dropped).Bytes == dropped.Bytes);
    const TJwwText cleaned = CleanText(text);
    Require(CleanText(cleaned).Bytes.size() <= cleaned.Bytes.size());
    (void)ToFullWidth(text);
    (void)ToInt(text);
    (void)ToFloat(text);
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(255), text.Bytes.size()}) {
        const TJwwText start = CutToSjisBytes(text, cut);
        Require(text.Bytes.starts_with(start.Bytes));
        Require(text.IsUnicode() || start.Bytes.size() == std::min(cut, text.Bytes.size()));
    }
    const std::string utf8 = JwwTextToUtf8(text);
    Require(Utf16ToUtf8(Utf8ToUtf16(utf8)) == utf8);
    const TTextForm other = text.IsUnicode() ? TTextForm::ShiftJis : TTextForm::Unicode;
    Require(ToTextForm(text, other).Form == other);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // Two bytes of parameters, then the text: drawing texts are short, and
    // the first 4 KiB of a longer input (a whole drawing replayed as a seed)
    // are text enough.
    const int n = int(int8_t(data[0])) * 3;
    const int from = int(data[1] % 64) - 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 2),
                                std::min<std::size_t>(size - 2, 4096));
    CheckSjis(text, n, from);
    CheckJwwText(TJwwText(std::string(text)));
    if (text.size() % 2 == 0)
        CheckJwwText(TJwwText(std::string(text), TTextForm::Unicode));
    return 0;
}
