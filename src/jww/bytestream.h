// The one reading and the one writing abstraction of the JWW code: a reader
// over a buffered file or a byte span, and a writer into a large buffer that
// is flushed to a file. Values are little-endian in the file whatever the
// host's byte order.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/phrase.h"
#include "platform/file.h"

namespace vellimor {

// A read that could not be completed: the file ended early (CutOff), an I/O
// error, or a malformed value. Offset is where the failing read began;
// Context names what was being read ("entity 1,234 of 1,686"), filled in by
// the reader that knows it.
class TJwwReadError : public std::runtime_error {
  public:
    TJwwReadError(int64_t offset, TPhrase reason, bool cutOff = false)
        : std::runtime_error(PhraseIn(TLanguage::English, reason)), Offset(offset), CutOff(cutOff),
          Reason(std::move(reason)) {}
    int64_t Offset;
    bool CutOff;
    TPhrase Reason;
    TPhrase Context;
    // "cut off inside entity 1,234 of 1,686 at offset 0x1F2A0", or the reason
    // in place of "cut off".
    TPhrase Describe() const;
};

// A write that could not be completed (disk full, I/O error, a value the
// format cannot hold).
class TJwwWriteError : public std::runtime_error {
  public:
    explicit TJwwWriteError(TPhrase why)
        : std::runtime_error(PhraseIn(TLanguage::English, why)), Why(std::move(why)) {}
    TPhrase Why;
};

// An unsigned integer from its little-endian bytes.
template <class U> U FromLittle(const unsigned char* b) {
    U v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, b, sizeof v);
    } else {
        for (std::size_t i = sizeof v; i-- > 0;)
            v = U((v << 8) | b[i]);
    }
    return v;
}
// The little-endian bytes of an unsigned integer.
template <class U> void ToLittle(unsigned char* b, U v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(b, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i)
            b[i] = uint8_t(v >> (8 * i));
    }
}

class ByteReader {
  public:
    // Reads from bytes in memory; the bytes must outlive the reader.
    ByteReader(const void* data, std::size_t size);
    // Reads from an open file through a 64 KiB buffer; the file must outlive
    // the reader.
    explicit ByteReader(platform::TFile& file);
    // The same from a handle the caller opened, owns and closes.
    explicit ByteReader(platform::TNativeHandle handle);
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Exactly n bytes, or TJwwReadError. Once a read failed, every later read
    // fails too: a stream that was cut off cannot be resynchronised.
    void Read(void* dst, std::size_t n) {
        if (n <= std::size_t(End - Pos)) {
            std::memcpy(dst, Pos, n);
            Pos += n;
            return;
        }
        ReadSlow(dst, n);
    }
    // Up to n bytes; answers how many were read (fewer only at the end).
    std::size_t ReadSome(void* dst, std::size_t n);
    // Skips exactly n bytes, or TJwwReadError.
    void Skip(std::size_t n);

    uint8_t ReadUInt8() {
        unsigned char b[1];
        Read(b, 1);
        return b[0];
    }
    uint16_t ReadUInt16() {
        unsigned char b[2];
        Read(b, 2);
        return GetUInt16(b);
    }
    uint32_t ReadUInt32() {
        unsigned char b[4];
        Read(b, 4);
        return GetUInt32(b);
    }
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }
    double ReadReal() {
        unsigned char b[8];
        Read(b, 8);
        return GetReal(b);
    }

    // How ReadJwwString takes the prefix 255, 0xFFFE, which announces the
    // Unicode form and is also the length of a 65534-byte Shift-JIS text.
    struct TMarkerReading {
        // Read it as that length wherever 65534 bytes remain after it; else
        // as the Unicode marker.
        bool AsShiftJis = false;
        // How often it was met with 65534 bytes or more remaining after it,
        // where either reading was possible.
        int64_t Ambiguous = 0;
    };
    TMarkerReading Markers;

    // Offset of the next byte to be read, counted from the start.
    int64_t Offset() const { return Base + (Pos - Start); }
    // True when the input's length is known and every byte of it was read.
    bool AtEnd() const { return TotalSize >= 0 && Offset() == TotalSize; }
    // True when the system failed to read the file (an I/O error, not its
    // end): what was read before is no drawing cut off but a file unread.
    bool ReadFailed() const { return !ReadError.empty(); }
    // The system's text of that failure.
    const std::string& ReadErrorText() const { return ReadError; }
    // Bytes left until the end of the input; for input of unknown length (a
    // pipe) a modest guess, since callers use it only to bound reservations.
    int64_t Remaining() const {
        if (TotalSize < 0)
            return int64_t(1) << 24;
        return std::max<int64_t>(0, TotalSize - Offset());
    }

    // Little-endian values from a byte array.
    static uint16_t GetUInt16(const unsigned char* b) { return FromLittle<uint16_t>(b); }
    static uint32_t GetUInt32(const unsigned char* b) { return FromLittle<uint32_t>(b); }
    static int32_t GetInt32(const unsigned char* b) { return int32_t(GetUInt32(b)); }
    static double GetReal(const unsigned char* b) {
        return std::bit_cast<double>(FromLittle<uint64_t>(b));
    }

    // The next n bytes (n at most scratchSize of the caller's scratch): a
    // pointer into the buffer when they lie there in one piece, else copied
    // into scratch. Fails as Read does.
    const unsigned char* Take(std::size_t n, unsigned char* scratch) {
        if (n <= std::size_t(End - Pos)) {
            const unsigned char* p = Pos;
            Pos += n;
            return p;
        }
        ReadSlow(scratch, n);
        return scratch;
    }

  private:
    void ReadSlow(void* dst, std::size_t n);
    bool Refill();
    [[noreturn]] void Fail(int64_t at, std::size_t wanted);

    void StartFile();

    platform::TFile Borrowed;        // the file of a reader made from a handle
    platform::TFile* File = nullptr; // file mode: the file read
    // File mode: the buffer, not cleared first (every byte read is read
    // into it before it is looked at); span mode: none.
    std::unique_ptr<unsigned char[]> Buffer;
    const unsigned char* Start = nullptr; // Buffer or the span's first byte
    const unsigned char* Pos = nullptr;
    const unsigned char* End = nullptr;
    int64_t Base = 0;      // offset of Start: of Buffer[0] (file mode) or 0
    int64_t TotalSize = 0; // file size or span size
    bool Failed = false;
    bool SpanMode = false;
    std::string ReadError;
};

class ByteWriter {
  public:
    // Collects everything in memory.
    ByteWriter();
    // Collects a piece of a stream in memory for Append, in room that is
    // neither cleared nor given back by Clear (no Bytes).
    struct TPiece {};
    explicit ByteWriter(TPiece);
    // Writes to an open file whenever the buffer is full; the caller calls
    // Flush before closing the file, which must outlive the writer.
    explicit ByteWriter(platform::TFile& file);
    // The same to a handle the caller opened, owns and closes.
    explicit ByteWriter(platform::TNativeHandle handle);
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    // Room for the next n bytes, which the caller fills at once: they count
    // as written.
    unsigned char* Extend(std::size_t n) {
        if (Room - Used < n)
            MakeRoom(n);
        unsigned char* p = Data + Used;
        Used += n;
        return p;
    }
    void Write(const void* src, std::size_t n) {
        if (n)
            std::memcpy(Extend(n), src, n);
    }
    void WriteUInt8(uint8_t v) { *Extend(1) = v; }
    void WriteUInt16(uint16_t v) { PutUInt16(Extend(2), v); }
    void WriteUInt32(uint32_t v) { PutUInt32(Extend(4), v); }
    void WriteInt32(int32_t v) { WriteUInt32(uint32_t(v)); }
    void WriteReal(double v) { PutReal(Extend(8), v); }
    // Writes everything written so far to the file (nothing in memory mode)
    // and answers when it is there, or throws TJwwWriteError. A full buffer
    // is flushed by the write that needs room, which throws the same way.
    void Flush();
    // Flushes, then gives back the room set aside beyond the last byte (see
    // ReserveAhead); the caller calls it once the file is complete.
    void Finish();
    // Everything written (memory mode), or what is not yet flushed.
    std::vector<unsigned char>& Bytes() {
        Buffer.resize(Used);
        Data = Buffer.data();
        Room = Buffer.size();
        return Buffer;
    }
    // Total bytes written so far.
    int64_t Offset() const { return Flushed + int64_t(Used); }
    // Writes everything piece collected in memory as if written here, its
    // markers included (a file is written straight from piece's bytes).
    void Append(ByteWriter& piece);
    // Room for n bytes in all (a piece only).
    void Reserve(std::size_t n) {
        if (Piece && Room < n)
            MakeRoom(n - Used);
    }
    // Forgets everything a piece collected, keeping its room.
    void Clear() {
        Used = 0;
        Flushed = 0;
        Markers = {};
    }

    // What WriteJwwString wrote of the prefix 255, 0xFFFE (see ByteReader's
    // TMarkerReading): how many 65534-byte Shift-JIS texts it announced, and
    // the offset just after the last Unicode marker (-1 before one).
    struct TMarkerWriting {
        int64_t ShiftJis = 0;
        int64_t LastUnicodeEnd = -1;
    };
    TMarkerWriting Markers;

    static void PutUInt16(unsigned char* b, uint16_t v) { ToLittle(b, v); }
    static void PutUInt32(unsigned char* b, uint32_t v) { ToLittle(b, v); }
    static void PutInt32(unsigned char* b, int32_t v) { PutUInt32(b, uint32_t(v)); }
    static void PutReal(unsigned char* b, double v) { ToLittle(b, std::bit_cast<uint64_t>(v)); }

  private:
    // Hands a full buffer to the file, or grows the buffer in memory mode,
    // so that n more bytes fit.
    void MakeRoom(std::size_t n);
    // A big file's room is set aside ahead in large steps before bytes up to
    // offset end are written, which makes the system's work for each page
    // written smaller.
    void ReserveAhead(int64_t end);

    // Small enough to stay in the processor's cache between writes.
    static constexpr std::size_t FlushSize = 256 * 1024;
    platform::TFile Borrowed;          // the file of a writer made from a handle
    platform::TFile* File = nullptr;   // null in memory mode
    std::vector<unsigned char> Buffer; // memory mode: everything written
    // File mode: the buffer, not cleared first, since each byte is written
    // before it is sent.
    std::unique_ptr<unsigned char[]> FileBuffer; // and a piece's room
    bool Piece = false;
    unsigned char* Data = nullptr; // Buffer's or FileBuffer's bytes
    std::size_t Room = 0;          // bytes at Data
    std::size_t Used = 0;          // of them written
    int64_t Flushed = 0;
    int64_t Reserved = 0;  // bytes of the file set aside so far
    bool Reserving = true; // until the file system says it cannot
};

} // namespace vellimor
