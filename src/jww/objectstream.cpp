// The tagged object framing of the entity lists: class tags, the running
// index shared by classes and objects, count fields; and the drawing's object
// stream as a whole (entity list, definition list, bound images).

#include "jww/objectstream.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "geometry/numeric.h"
#include "jww/bytestream.h"
#include "jww/entityrecords.h"
#include "jww/jwwversion.h"
#include "parallel/parallelfor.h"

namespace vellimor {

const std::array<const char*, 8> EntityClassNames = {"",           "CDataSen",  "CDataEnko",
                                                     "CDataTen",   "CDataMoji", "CDataSunpou",
                                                     "CDataSolid", "CDataBlock"};

namespace {
constexpr uint16_t NewClassTag = 0xFFFF;
constexpr uint16_t BigClassTag = 0x7FFF;
constexpr uint16_t ClassTagFlag = 0x8000;
constexpr uint32_t BigClassFlag = 0x80000000u;
// Smallest possible object in the file: a tag and a 13-byte point head with
// its position and flag.
constexpr int64_t MinObjectBytes = 2 + 13 + 20;
} // namespace

uint32_t ReadCount(ByteReader& in) {
    uint16_t n = in.ReadUInt16();
    if (n != 0xFFFF)
        return n;
    return in.ReadUInt32();
}

void WriteCount(ByteWriter& out, uint32_t n) {
    if (n < 0xFFFF) {
        out.WriteUInt16(uint16_t(n));
    } else {
        out.WriteUInt16(0xFFFF);
        out.WriteUInt32(n);
    }
}

void WriteClassRef(ByteWriter& out, int64_t classNumber) {
    if (classNumber < BigClassTag) {
        out.WriteUInt16(uint16_t(ClassTagFlag + classNumber));
    } else {
        out.WriteUInt16(BigClassTag);
        out.WriteUInt32(BigClassFlag | uint32_t(classNumber));
    }
}

void WriteClassTag(ByteWriter& out, TStreamState& st, int64_t& classNumber, const char* name) {
    if (classNumber != 0) {
        WriteClassRef(out, classNumber);
        return;
    }
    std::size_t len = std::char_traits<char>::length(name);
    out.WriteUInt16(NewClassTag);
    out.WriteUInt16(uint16_t(uint32_t(st.Version) & 0xFFFF));
    out.WriteUInt16(uint16_t(len));
    out.Write(name, len);
    classNumber = st.RunningIndex++;
}

namespace {

// Reads one class tag and answers the entity kind it names, or 0 when it
// names no entity class.
int ReadEntityTag(ByteReader& in, TStreamState& st) {
    uint16_t tag = in.ReadUInt16();
    int64_t c = 0;
    if (tag == NewClassTag) {
        in.ReadUInt16(); // schema number, not used
        uint16_t len = in.ReadUInt16();
        std::string name(len, '\0');
        in.Read(name.data(), len);
        int kind = 0;
        for (int k = KindSen; k <= KindBlock; ++k)
            if (name == EntityClassNames[k])
                kind = k;
        if (kind != 0)
            st.ClassNumber[kind] = st.RunningIndex;
        ++st.RunningIndex;
        return kind;
    }
    if (tag == BigClassTag)
        c = in.ReadUInt32() & ~BigClassFlag;
    else if (tag & ClassTagFlag)
        c = tag - ClassTagFlag;
    else
        return 0; // an object reference, which entity lists never hold
    // Class number 0 is never given (the index starts at 1), so it names
    // nothing; each class has a number of its own, so the first match is it.
    for (int k = KindSen; k <= KindBlock && c != 0; ++k)
        if (st.ClassNumber[k] == c)
            return k;
    return 0;
}

// Writes the tag of an entity of kind 1..7: after the first entity of its
// kind, nearly always a two-byte class reference, written here in line.
void WriteEntityTag(ByteWriter& out, TStreamState& st, int kind) {
    const int64_t c = st.ClassNumber[std::size_t(kind)];
    if (c != 0 && c < BigClassTag)
        out.WriteUInt16(uint16_t(ClassTagFlag + c));
    else
        WriteClassTag(out, st, st.ClassNumber[std::size_t(kind)],
                      EntityClassNames[std::size_t(kind)]);
}

} // namespace

void ReadEntityList(ByteReader& in, TStreamState& st, TEntityLists& lists, uint32_t count,
                    bool inDefinition, const TPhrase& where) {
    const int32_t v = st.Version;
    // Grow as records arrive; reserve no more than the remaining bytes could hold.
    lists.ReserveEntries(
        std::size_t(std::min<int64_t>(count, in.Remaining() / MinObjectBytes + 1)));
    for (uint32_t i = 0; i < count; ++i) {
        int64_t at = in.Offset();
        try {
            int kind = ReadEntityTag(in, st);
            // Each record is read in its place in the lists.
            switch (kind) {
            case KindSen: lists.AppendRead<TEntJwwSen>([&](auto& e) { ReadSen(in, v, e); }); break;
            case KindEnko:
                lists.AppendRead<TEntJwwEnko>([&](auto& e) { ReadEnko(in, v, e); });
                break;
            case KindTen:
                lists.AppendRead<TEntJwwTen>(
                    [&](auto& e) { ReadTen(in, v, e, inDefinition ? 0.0 : 1.0); });
                break;
            case KindMoji:
                lists.AppendRead<TEntJwwMoji>([&](auto& e) { ReadMoji(in, v, e); });
                break;
            case KindSunpou:
                lists.AppendRead<TEntJwwSunpou>([&](auto& e) { ReadSunpou(in, v, e); });
                break;
            case KindSolid:
                lists.AppendRead<TEntJwwSolid>([&](auto& e) { ReadSolid(in, v, e); });
                break;
            case KindBlock:
                lists.AppendRead<TEntJwwBlock>([&](auto& e) { ReadBlock(in, v, e); });
                break;
            default:
                // Objects carry no length, so an unknown one cannot be skipped.
                throw TJwwReadError(at, TMessage::ReadUnknownClass);
            }
            ++st.RunningIndex;
        } catch (TJwwReadError& e) {
            if (e.Context.Empty())
                e.Context = TPhrase(TMessage::ReadingEntity,
                                    {Grouped(int64_t(i) + 1), Grouped(count), where});
            throw;
        }
    }
}

namespace {

// Writes the live entities of lists at drawing-order positions [from, to).
void WriteEntityRange(ByteWriter& out, TStreamState& st, const TEntityLists& lists,
                      const std::unordered_map<int32_t, int32_t>& blockNumbers, std::size_t from,
                      std::size_t to) {
    const int32_t v = st.Version;
    const auto& orders = lists.Orders();
    for (std::size_t k = from; k < to; ++k) {
        const TEntJwwOrder& o = orders[k];
        if (o.Kind < KindSen || o.Kind > KindBlock)
            continue;
        WriteEntityTag(out, st, o.Kind);
        const auto idx = std::size_t(o.Index);
        switch (o.Kind) {
        case KindSen:
            WriteSen(out, v, lists.Lines()[idx]);
            break;
        case KindEnko:
            WriteEnko(out, v, lists.Arcs()[idx]);
            break;
        case KindTen:
            WriteTen(out, v, lists.Points()[idx]);
            break;
        case KindMoji:
            WriteMoji(out, v, lists.Texts()[idx]);
            break;
        case KindSunpou:
            WriteSunpou(out, v, lists.Dimensions()[idx]);
            break;
        case KindSolid:
            WriteSolid(out, v, lists.Solids()[idx]);
            break;
        case KindBlock: {
            const TEntJwwBlock& b = lists.Inserts()[idx];
            auto it = blockNumbers.find(b.BlockNumber);
            WriteBlock(out, v, b, it == blockNumbers.end() ? 0 : it->second);
            break;
        }
        }
        ++st.RunningIndex;
    }
}

// The stream state after WriteEntityRange(from, to) from st, without
// writing: the class numbers it introduces and the running index.
void SkipEntityRange(TStreamState& st, const TEntityLists& lists, std::size_t from,
                     std::size_t to) {
    const auto& orders = lists.Orders();
    for (std::size_t k = from; k < to; ++k) {
        const int kind = orders[k].Kind;
        if (kind < KindSen || kind > KindBlock)
            continue;
        if (st.ClassNumber[std::size_t(kind)] == 0)
            st.ClassNumber[std::size_t(kind)] = st.RunningIndex++;
        ++st.RunningIndex;
    }
}

// Lists shorter than this are written on the calling thread alone.
constexpr std::size_t ParallelWriteEntities = 65536;
// Entities each thread writes into memory at a time: about a MiB of a
// drawing of lines, so that what waits to be written stays small.
constexpr std::size_t PieceEntities = 16384;

} // namespace

void WriteEntityList(ByteWriter& out, TStreamState& st, const TEntityLists& lists,
                     const std::unordered_map<int32_t, int32_t>& blockNumbers) {
    const std::size_t n = lists.Orders().size();
    const std::size_t threads = WorkerThreads();
    if (n < ParallelWriteEntities || threads < 2) {
        WriteEntityRange(out, st, lists, blockNumbers, 0, n);
        return;
    }
    // A big list is written in rounds: the threads each encode a piece into
    // memory, starting from the stream state the pieces before it leave,
    // then the pieces go out in order. The bytes are those of one thread
    // writing them all.
    std::vector<std::unique_ptr<ByteWriter>> writers(threads);
    for (auto& writer : writers)
        writer = std::make_unique<ByteWriter>(ByteWriter::TPiece{});
    // Room for a piece of the usual entities at once, taken once.
    for (auto& writer : writers)
        writer->Reserve(PieceEntities * 64);
    std::vector<TStreamState> starts(threads);
    std::vector<std::exception_ptr> errors(threads);
    for (std::size_t first = 0; first < n; first += threads * PieceEntities) {
        const std::size_t pieces =
            std::min(threads, (n - first + PieceEntities - 1) / PieceEntities);
        for (std::size_t p = 0; p < pieces; ++p) {
            starts[p] = st;
            const std::size_t from = first + p * PieceEntities;
            SkipEntityRange(st, lists, from, std::min(n, from + PieceEntities));
        }
        ParallelFor(pieces, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end; ++p) {
                const std::size_t from = first + p * PieceEntities;
                try {
                    writers[p]->Clear();
                    WriteEntityRange(*writers[p], starts[p], lists, blockNumbers, from,
                                     std::min(n, from + PieceEntities));
                } catch (...) {
                    errors[p] = std::current_exception();
                }
            }
        });
        // The first piece that failed fails the list, as writing in turn
        // would have.
        for (std::size_t p = 0; p < pieces; ++p) {
            if (errors[p])
                std::rethrow_exception(errors[p]);
            out.Append(*writers[p]);
        }
    }
}

} // namespace vellimor
