// Conversion between Shift-JIS (code page 932) and UTF-8 for showing texts
// and for building them, through the C library's iconv. Conversion goes on
// past bytes that do not convert, replacing them one at a time.
#include "text/sjis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace vellimor {

namespace {

constexpr const char* SjisCodeSet = "CP932";
constexpr const char* Utf8CodeSet = "UTF-8";

// One conversion descriptor, closed when the conversion ends. A descriptor
// keeps shift state, so each call opens its own and calls stay independent.
class TConverter {
  public:
    TConverter(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
    ~TConverter() {
        if (Ok())
            iconv_close(Handle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Ok() const { return Handle != reinterpret_cast<iconv_t>(-1); }

    // Converts text, calling skip(rest) for every spot that does not convert;
    // skip appends a replacement and answers how many input bytes to pass.
    template <typename Skip> std::string Convert(std::string_view text, Skip skip) {
        std::string out;
        char buffer[1024];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(Handle, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (an incomplete sequence at the end): replace and
            // pass the offending bytes, then restart from the initial state.
            const std::size_t pass =
                std::clamp<std::size_t>(skip(std::string_view(in, inLeft), out), 1, inLeft);
            in += pass;
            inLeft -= pass;
            iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t Handle;
};

// The length of the UTF-8 sequence that starts with b, 1 for a stray byte.
std::size_t Utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    if (b >= 0xE0)
        return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2)
        return 2;
    return 1;
}

// Where the UTF-8 sequence at the start of rest ends: at most its declared
// length, and never past a byte that cannot continue it.
std::size_t Utf8CharacterBytes(std::string_view rest) {
    const std::size_t want = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
    std::size_t n = 1;
    while (n < want && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

std::string SjisToUtf8(std::string_view text) {
    TConverter converter(Utf8CodeSet, SjisCodeSet);
    // Without the C library's code page modules there is nothing to convert
    // with; the bytes are shown as they are.
    if (!converter.Ok())
        return std::string(text);
    return converter.Convert(text, [](std::string_view, std::string& out) -> std::size_t {
        out += "\xEF\xBF\xBD"; // U+FFFD
        return 1;
    });
}

std::string Utf8ToSjis(std::string_view text) {
    TConverter converter(SjisCodeSet, Utf8CodeSet);
    if (!converter.Ok())
        return std::string(text);
    return converter.Convert(text, [](std::string_view rest, std::string& out) -> std::size_t {
        out += '?';
        return Utf8CharacterBytes(rest);
    });
}

} // namespace vellimor
