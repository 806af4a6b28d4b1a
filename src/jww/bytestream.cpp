#include "jww/bytestream.h"

#include "platform/lasterror.h"

namespace vellimor {

namespace {
constexpr std::size_t ReadBufferSize = 64 * 1024;

std::string Hex(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<long long>(v));
    return buf;
}
} // namespace

TPhrase TJwwReadError::Describe() const {
    TPhrase r = CutOff ? TPhrase(TMessage::ReadCutOff) : Reason;
    if (!Context.Empty())
        r = TPhrase(TMessage::ReasonInside, {std::move(r), Context});
    if (Offset >= 0)
        r = TPhrase(TMessage::ReasonAtOffset, {std::move(r), Hex(Offset)});
    return r;
}

ByteReader::ByteReader(const void* data, std::size_t size) : SpanMode(true) {
    Pos = static_cast<const unsigned char*>(data);
    End = Pos + size;
    TotalSize = int64_t(size);
    Start = Pos;
}

ByteReader::ByteReader(platform::TFile& file) : File(&file) {
    StartFile();
}

ByteReader::ByteReader(platform::TNativeHandle handle)
    : Borrowed(platform::TFile::Borrow(handle)), File(&Borrowed) {
    StartFile();
}

void ByteReader::StartFile() {
    Buffer.reset(new unsigned char[ReadBufferSize]);
    Start = Pos = End = Buffer.get();
    TotalSize = File->Size();
}

void ByteReader::Fail(int64_t at, std::size_t wanted) {
    Failed = true;
    Pos = End;
    throw TJwwReadError(at, TPhrase(TMessage::ReadEndsEarly, {std::to_string(wanted)}), true);
}

bool ByteReader::Refill() {
    if (SpanMode || Failed)
        return false;
    // Keep nothing: callers copy out before asking for more.
    Base += Pos - Buffer.get();
    int64_t got = File->Read(Buffer.get(), ReadBufferSize);
    if (got < 0 && ReadError.empty())
        ReadError = platform::LastErrorText();
    if (got <= 0) {
        Pos = End = Buffer.get();
        return false;
    }
    Pos = Buffer.get();
    End = Pos + got;
    return true;
}

void ByteReader::ReadSlow(void* dst, std::size_t n) {
    int64_t at = Offset();
    if (Failed)
        Fail(at, n);
    std::size_t got = ReadSome(dst, n);
    if (got < n)
        Fail(at, n);
}

std::size_t ByteReader::ReadSome(void* dst, std::size_t n) {
    auto* out = static_cast<unsigned char*>(dst);
    std::size_t done = 0;
    while (done < n && !Failed) {
        if (Pos == End && !Refill())
            break;
        std::size_t take = std::min<std::size_t>(n - done, std::size_t(End - Pos));
        std::memcpy(out + done, Pos, take);
        Pos += take;
        done += take;
    }
    return done;
}

void ByteReader::Skip(std::size_t n) {
    int64_t at = Offset();
    if (Failed)
        Fail(at, n);
    while (n > 0) {
        if (Pos == End && !Refill())
            Fail(at, n);
        std::size_t take = std::min<std::size_t>(n, std::size_t(End - Pos));
        Pos += take;
        n -= take;
    }
}

ByteWriter::ByteWriter() = default;

ByteWriter::ByteWriter(TPiece) : Piece(true) {}

// The buffer of a file is not cleared: a small drawing touches only the
// pages it fills.
ByteWriter::ByteWriter(platform::TFile& file) : File(&file) {}

ByteWriter::ByteWriter(platform::TNativeHandle handle)
    : Borrowed(platform::TFile::Borrow(handle)), File(&Borrowed) {}

void ByteWriter::ReserveAhead(int64_t end) {
    // Files of a few buffers are written as they come.
    constexpr int64_t From = int64_t(1) << 20, Step = int64_t(16) << 20;
    if (!Reserving || end <= From || end <= Reserved)
        return;
    const int64_t bytes = std::max(Step, end - Reserved);
    if (File->Reserve(Reserved, bytes))
        Reserved += bytes;
    else
        Reserving = false;
}

void ByteWriter::Finish() {
    Flush();
    if (File && Reserved > Flushed && !File->SetSize(Flushed))
        throw TJwwWriteError(
            TPhrase(TMessage::WriteGiveBackRoom, {SystemText(platform::LastErrorText())}));
}

void ByteWriter::Flush() {
    if (!File)
        return;
    ReserveAhead(Flushed + int64_t(Used));
    if (!File->WriteAll(Data, Used))
        throw TJwwWriteError(
            TPhrase(TMessage::WriteFailed, {SystemText(platform::LastErrorText())}));
    Flushed += int64_t(Used);
    Used = 0;
}

void ByteWriter::Append(ByteWriter& piece) {
    const std::size_t n = piece.Used;
    if (piece.Markers.LastUnicodeEnd >= 0)
        Markers.LastUnicodeEnd = Offset() + piece.Markers.LastUnicodeEnd;
    Markers.ShiftJis += piece.Markers.ShiftJis;
    if (File && n >= FlushSize) {
        Flush();
        ReserveAhead(Flushed + int64_t(n));
        if (!File->WriteAll(piece.Data, n))
            throw TJwwWriteError(
                TPhrase(TMessage::WriteFailed, {SystemText(platform::LastErrorText())}));
        Flushed += int64_t(n);
        return;
    }
    Write(piece.Data, n);
}

void ByteWriter::MakeRoom(std::size_t n) {
    if (File) {
        // The full buffer goes to the file from this thread, while its bytes
        // are still in this processor's cache.
        Flush();
        if (Room < n) {
            const std::size_t room = std::max(FlushSize, n);
            FileBuffer.reset(new unsigned char[room]);
            Data = FileBuffer.get();
            Room = room;
        }
        return;
    }
    if (Piece) {
        const std::size_t room = std::max({Used + n, 2 * Room, std::size_t(65536)});
        std::unique_ptr<unsigned char[]> grown(new unsigned char[room]);
        if (Used > 0)
            std::memcpy(grown.get(), Data, Used);
        FileBuffer = std::move(grown);
        Data = FileBuffer.get();
        Room = room;
        return;
    }
    Buffer.resize(std::max({Used + n, 2 * Buffer.size(), std::size_t(4096)}));
    Data = Buffer.data();
    Room = Buffer.size();
}

} // namespace vellimor
