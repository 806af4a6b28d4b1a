#include "jww/jwwstring.h"

#include "jww/bytestream.h"
#include "text/sjis.h"

namespace vellimor {

namespace {
// What MFC archives write after the byte 255 to announce UTF-16 text.
constexpr uint16_t UnicodeMarker = 0xFFFE;
} // namespace

std::string ReadJwwString(ByteReader& in) {
    int64_t at = in.Offset();
    std::size_t n = in.ReadUInt8();
    if (n == 255) {
        n = in.ReadUInt16();
        if (n == UnicodeMarker)
            throw TJwwReadError(at, "a text in the Unicode string form, which this program "
                                    "does not read yet,");
    }
    std::string s(n, '\0');
    in.Read(s.data(), n);
    return s;
}

std::string ReadJwwName(ByteReader& in) {
    return DropControlChars(ReadJwwString(in));
}

void WriteJwwString(ByteWriter& out, std::string_view text) {
    std::size_t n = text.size();
    if (n > MaxJwwStringBytes)
        throw TJwwWriteError("a text of " + std::to_string(n) +
                             " bytes is longer than the format can hold");
    if (n < 255) {
        out.WriteUInt8(uint8_t(n));
    } else {
        out.WriteUInt8(255);
        out.WriteUInt16(uint16_t(n));
    }
    out.Write(text.data(), n);
}

} // namespace vellimor
