// The block definition list: "CDataList" objects after the drawing's entity
// list, each with its own entity list. Only definitions in use are written,
// under their new numbers.

#include <algorithm>

#include "jww/bytestream.h"
#include "jww/entityrecords.h"
#include "jww/jwwdata.h"
#include "jww/jwwstring.h"
#include "jww/jwwversion.h"
#include "jww/objectstream.h"
#include "text/sjis.h"

namespace vellimor {

namespace {
constexpr int DefFixedBytes = 12; // Number, Attr, Stamp after the head
// Smallest definition in the file: a tag, a head, the fixed part, an empty
// name and an entity count.
constexpr int64_t MinDefBytes = 2 + 13 + DefFixedBytes + 1 + 2;
} // namespace

// Appends each definition to BlockDefs before filling it, so after an error the ones read so far
// remain, the unfinished one included. BlockDefCount follows the table, while
// Header.BlockDefListCount keeps the number the file announced.
void TJwwData::ReadBlockDefList(ByteReader& in, TStreamState& st) {
    const int32_t v = st.Version;
    Header.BlockDefListCount = 0;
    BlockDefCount = 0;
    uint32_t n = ReadCount(in);
    if (n > uint32_t(INT32_MAX))
        throw TJwwReadError(in.Offset(), "the definition count " + Grouped(n) + " is too large");
    Header.BlockDefListCount = int32_t(n);
    // The announced count is not believed for memory: with MinDefBytes at 30 and 3000 bytes left,
    // room is made for at most 101 definitions.
    BlockDefs.reserve(std::size_t(std::min<int64_t>(n, in.Remaining() / MinDefBytes + 1)));
    for (uint32_t k = 1; k <= n; ++k) {
        try {
            // Every object of this list is a definition, whatever its tag names.
            uint16_t tag = in.ReadUInt16();
            // A tag that introduces a class is followed by a 16-bit value, the length of the class
            // name and the name. The class takes a running number of its own, apart from that of
            // the object.
            if (tag == 0xFFFF) {
                in.ReadUInt16();
                uint16_t len = in.ReadUInt16();
                in.Skip(len);
                ++st.RunningIndex;
            } else if (tag == 0x7FFF) {
                in.ReadUInt32();
            }
            // Leaves 15 bytes for the head, so EntityHeadSize must not answer more than that for
            // any version.
            unsigned char buf[15 + DefFixedBytes];
            int hs = EntityHeadSize(v);
            in.Read(buf, std::size_t(hs + DefFixedBytes));
            ByteReader head(buf, std::size_t(hs));
            BlockDefs.emplace_back();
            BlockDefCount = int32_t(BlockDefs.size());
            TEntJwwBlockDef& d = BlockDefs.back();
            d.Base = ReadEntityHead(head, v);
            d.Number = ByteReader::GetInt32(buf + hs);
            d.Attr = ByteReader::GetInt32(buf + hs + 4);
            d.Stamp = ByteReader::GetInt32(buf + hs + 8);
            // A negative stamp is followed by 8 more bytes, which must be passed over to reach the
            // name. The 1-based position in the list takes its place.
            if (d.Stamp < 0) {
                in.Skip(8);
                d.Stamp = int32_t(k);
            }
            d.Name = ReadJwwName(in);
            uint32_t count = ReadCount(in);
            if (count > uint32_t(INT32_MAX))
                throw TJwwReadError(in.Offset(),
                                    "the entity count " + Grouped(count) + " is too large");
            d.OrderCount = int32_t(count);
            ++st.RunningIndex; // the definition's own object number, before its entities
            std::string where = " of block definition " + Grouped(k);
            try {
                ReadEntityList(in, st, d, count, true, where.c_str());
            } catch (...) {
                // The list broke off, so the count is lowered from the announced number to the
                // entities really there.
                d.OrderCount = int32_t(d.Orders.size());
                throw;
            }
            d.ShrinkEntityArrays();
        } catch (TJwwReadError& e) {
            // A context set deeper down is more exact and is kept. The exception is caught by
            // reference, so the bare throw passes on the changed object.
            if (e.Context.empty())
                e.Context = "block definition " + Grouped(k) + " of " + Grouped(n);
            throw;
        }
    }
}

void TJwwData::WriteBlockDefList(ByteWriter& out, TStreamState& st,
                                 const std::unordered_map<int32_t, int32_t>& blockNumbers) {
    const int32_t v = st.Version;
    // The header may announce more definitions than were read, so the smaller number holds.
    std::size_t listed =
        std::min(std::size_t(std::max(Header.BlockDefListCount, 0)), BlockDefs.size());
    uint32_t used = 0;
    for (std::size_t i = 0; i < listed; ++i)
        if (BlockDefs[i].Used) {
            // Every used list is checked in this counting pass, before the count or any definition
            // goes out.
            CheckEntityList(BlockDefs[i], std::size_t(std::max(BlockDefs[i].OrderCount, 0)),
                            " of a block definition");
            ++used;
        }
    WriteCount(out, used);
    for (std::size_t i = 0; i < listed; ++i) {
        const TEntJwwBlockDef& d = BlockDefs[i];
        if (!d.Used)
            continue;
        WriteClassTag(out, st, st.BlockDefClass, BlockDefClassName);
        WriteEntityHead(out, v, d.Base, KindBlockDef);
        auto it = blockNumbers.find(d.Number);
        // A number missing from the map is written as 0.
        out.WriteInt32(it == blockNumbers.end() ? 0 : it->second);
        out.WriteInt32(d.Attr);
        out.WriteInt32(d.Stamp);
        WriteJwwString(out, CleanText(d.Name));
        WriteCount(out, uint32_t(d.EntityCount()));
        ++st.RunningIndex;
        WriteEntityList(out, st, d, std::size_t(std::max(d.OrderCount, 0)), blockNumbers);
    }
}

// With 5 (used, new number 0), a second 5, and 8 (unused), the map is 5 to 0 and 8 to 8.
// BuildBlockTree also resolves a repeated number to its first definition, so both must keep that
// rule.
std::unordered_map<int32_t, int32_t> TJwwData::WrittenBlockNumbers() const {
    std::unordered_map<int32_t, int32_t> map;
    for (const auto& d : BlockDefs)
        map.emplace(d.Number, d.Used ? d.NewNumber : d.Number); // the first one wins
    return map;
}

// Gives the same answer as WrittenBlockNumbers by searching the list for one number, and 0 when no
// definition has it.
int32_t TJwwData::MapBlockNumber(int32_t number) const {
    for (const auto& d : BlockDefs)
        if (d.Number == number)
            return d.Used ? d.NewNumber : number;
    return 0;
}

} // namespace vellimor
