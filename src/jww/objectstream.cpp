// The tagged object framing of the entity lists: class tags, the running
// index shared by classes and objects, count fields; and the drawing's object
// stream as a whole (entity list, definition list, bound images).

#include "jww/objectstream.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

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

std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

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
    int kind = 0;
    // Class number 0 is never given (the index starts at 1), so it names nothing.
    for (int k = KindSen; k <= KindBlock && c != 0; ++k)
        if (st.ClassNumber[k] == c)
            kind = k;
    return kind;
}

} // namespace

void ReadEntityList(ByteReader& in, TStreamState& st, TEntityLists& lists, uint32_t count,
                    bool inDefinition, const char* where) {
    const int32_t v = st.Version;
    // Grow as records arrive; reserve no more than the remaining bytes could hold.
    lists.ReserveEntries(
        std::size_t(std::min<int64_t>(count, in.Remaining() / MinObjectBytes + 1)));
    for (uint32_t i = 0; i < count; ++i) {
        int64_t at = in.Offset();
        try {
            int kind = ReadEntityTag(in, st);
            switch (kind) {
            case KindSen: {
                TEntJwwSen e;
                ReadSen(in, v, e);
                lists.AppendSen(std::move(e));
                break;
            }
            case KindEnko: {
                TEntJwwEnko e;
                ReadEnko(in, v, e);
                lists.AppendEnko(std::move(e));
                break;
            }
            case KindTen: {
                TEntJwwTen e;
                ReadTen(in, v, e, inDefinition ? 0.0 : 1.0);
                lists.AppendTen(std::move(e));
                break;
            }
            case KindMoji: {
                TEntJwwMoji e;
                ReadMoji(in, v, e);
                lists.AppendMoji(std::move(e));
                break;
            }
            case KindSunpou: {
                TEntJwwSunpou e;
                ReadSunpou(in, v, e);
                lists.AppendSunpou(std::move(e));
                break;
            }
            case KindSolid: {
                TEntJwwSolid e;
                ReadSolid(in, v, e);
                lists.AppendSolid(std::move(e));
                break;
            }
            case KindBlock: {
                TEntJwwBlock e;
                ReadBlock(in, v, e);
                lists.AppendBlock(std::move(e));
                break;
            }
            default:
                // Objects carry no length, so an unknown one cannot be skipped.
                throw TJwwReadError(at, "unknown object class tag");
            }
            ++st.RunningIndex;
        } catch (TJwwReadError& e) {
            if (e.Context.empty())
                e.Context = "entity " + Grouped(int64_t(i) + 1) + " of " + Grouped(count) + where;
            throw;
        }
    }
}

namespace {

// Writes entries [begin, end) of the drawing order, st being the stream's
// state at begin.
void WriteEntries(ByteWriter& out, TStreamState& st, const TEntityLists& lists,
                  const std::unordered_map<int32_t, int32_t>& blockNumbers, std::size_t begin,
                  std::size_t end) {
    const int32_t v = st.Version;
    for (std::size_t i = begin; i < end; ++i) {
        const TEntJwwOrder o = lists.Orders()[i];
        if (o.Kind < KindSen || o.Kind > KindBlock)
            continue;
        WriteClassTag(out, st, st.ClassNumber[o.Kind], EntityClassNames[o.Kind]);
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

// Moves st over entries [begin, end) as writing them would: a class number
// for the first entry of each kind, one index per class and per object.
void SkipEntries(TStreamState& st, const TEntityLists& lists, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const int32_t k = lists.Orders()[i].Kind;
        if (k < KindSen || k > KindBlock)
            continue;
        if (st.ClassNumber[std::size_t(k)] == 0)
            st.ClassNumber[std::size_t(k)] = st.RunningIndex++;
        ++st.RunningIndex;
    }
}

// Entries per piece written on a worker thread, and the fewest entries for
// which the list is shared out at all.
constexpr std::size_t PieceEntries = 16384;
constexpr std::size_t ParallelEntries = 4 * PieceEntries;

} // namespace

void WriteEntityList(ByteWriter& out, TStreamState& st, const TEntityLists& lists,
                     const std::unordered_map<int32_t, int32_t>& blockNumbers) {
    const std::size_t n = lists.Orders().size();
    const std::size_t threads = WorkerThreads();
    if (n < ParallelEntries || threads < 2) {
        WriteEntries(out, st, lists, blockNumbers, 0, n);
        return;
    }
    // Rounds of one piece per thread: each piece is written into memory from
    // the stream state at its start, then the pieces go out in order. A
    // failure is the one of the first failing piece, as if written in turn.
    std::vector<std::unique_ptr<ByteWriter>> pieces(threads);
    for (auto& p : pieces)
        p = std::make_unique<ByteWriter>();
    std::vector<TStreamState> starts(threads);
    std::vector<std::exception_ptr> errors(threads);
    for (std::size_t first = 0; first < n; first += threads * PieceEntries) {
        const std::size_t count = std::min(threads, (n - first + PieceEntries - 1) / PieceEntries);
        for (std::size_t p = 0; p < count; ++p) {
            starts[p] = st;
            const std::size_t b = first + p * PieceEntries;
            SkipEntries(st, lists, b, std::min(n, b + PieceEntries));
        }
        ParallelFor(count, 1, [&](std::size_t pb, std::size_t pe) {
            for (std::size_t p = pb; p < pe; ++p) {
                const std::size_t b = first + p * PieceEntries;
                errors[p] = nullptr;
                pieces[p]->Rewind();
                try {
                    WriteEntries(*pieces[p], starts[p], lists, blockNumbers, b,
                                 std::min(n, b + PieceEntries));
                } catch (...) {
                    errors[p] = std::current_exception();
                }
            }
        });
        for (std::size_t p = 0; p < count; ++p) {
            if (errors[p])
                std::rethrow_exception(errors[p]);
            const std::vector<unsigned char>& bytes = pieces[p]->Bytes();
            out.Write(bytes.data(), bytes.size());
        }
    }
}

} // namespace vellimor
