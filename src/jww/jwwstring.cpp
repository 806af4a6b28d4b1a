#include "jww/jwwstring.h"

#include "jww/bytestream.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

// What MFC archives write after the byte 255 to announce UTF-16 text.
constexpr uint16_t UnicodeMarker = 0xFFFE;
// After the marker, a 16-bit length of 0xFFFF announces a 32-bit one.
constexpr uint16_t LongerLength = 0xFFFF;

TJwwText ReadUnicodeString(ByteReader& in) {
    uint64_t n = in.ReadUInt8();
    if (n == 255) {
        n = in.ReadUInt16();
        if (n == LongerLength)
            n = in.ReadUInt32();
    }
    const uint64_t bytes = n * 2;
    if (bytes > uint64_t(in.Remaining())) {
        // Fails as a cut-off read at the start of the code units; input of
        // unknown length that does hold them is still refused.
        const int64_t at = in.Offset();
        in.Skip(std::size_t(bytes));
        throw TJwwReadError(at, TPhrase(TMessage::ReadTextTooLong, {std::to_string(n)}));
    }
    std::string raw(std::size_t(bytes), '\0');
    in.Read(raw.data(), raw.size());
    return TJwwText(std::move(raw), TTextForm::Unicode);
}

void WriteUnicodeString(ByteWriter& out, const TJwwText& text) {
    if (text.Bytes.size() % 2 != 0)
        throw TJwwWriteError(TMessage::WriteOddUnicode);
    const uint64_t n = text.Bytes.size() / 2;
    if (n >= 0xFFFFFFFF)
        throw TJwwWriteError(TPhrase(TMessage::WriteUnicodeTooLong, {std::to_string(n)}));
    out.WriteUInt8(255);
    out.WriteUInt16(UnicodeMarker);
    out.Markers.LastUnicodeEnd = out.Offset();
    // The length forms MFC writes: 16 bits below 0xFFFE, 32 bits from there.
    if (n < 255) {
        out.WriteUInt8(uint8_t(n));
    } else if (n < UnicodeMarker) {
        out.WriteUInt8(255);
        out.WriteUInt16(uint16_t(n));
    } else {
        out.WriteUInt8(255);
        out.WriteUInt16(LongerLength);
        out.WriteUInt32(uint32_t(n));
    }
    out.Write(text.Bytes.data(), text.Bytes.size());
}

} // namespace

TJwwText ReadJwwString(ByteReader& in) {
    std::size_t n = in.ReadUInt8();
    if (n == 255) {
        n = in.ReadUInt16();
        if (n == UnicodeMarker) {
            // Where the 65534 bytes of a Shift-JIS text could follow, the
            // reader's setting decides, and the loader learns that it could.
            if (in.Remaining() < int64_t(MarkerLikeStringBytes))
                return ReadUnicodeString(in);
            ++in.Markers.Ambiguous;
            if (!in.Markers.AsShiftJis)
                return ReadUnicodeString(in);
        }
    }
    TJwwText s;
    s.Bytes.resize(n);
    in.Read(s.Bytes.data(), n);
    return s;
}

TJwwText ReadJwwName(ByteReader& in) {
    return DropControlChars(ReadJwwString(in));
}

void WriteJwwString(ByteWriter& out, const TJwwText& text) {
    if (text.IsUnicode()) {
        WriteUnicodeString(out, text);
        return;
    }
    std::size_t n = text.Bytes.size();
    if (n > MaxJwwStringBytes)
        throw TJwwWriteError(TPhrase(TMessage::WriteTextTooLong, {std::to_string(n)}));
    if (n < 255) {
        out.WriteUInt8(uint8_t(n));
    } else {
        out.WriteUInt8(255);
        out.WriteUInt16(uint16_t(n));
    }
    if (n == MarkerLikeStringBytes)
        ++out.Markers.ShiftJis;
    out.Write(text.Bytes.data(), n);
}

} // namespace vellimor
