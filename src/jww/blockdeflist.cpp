// The block definition list: "CDataList" objects after the drawing's entity
// list, each with its own entity list. Only the definitions the save plan
// names are written, under their new numbers.

#include <algorithm>

#include "document/jwwdata.h"
#include "geometry/numeric.h"
#include "jww/bytestream.h"
#include "jww/entityrecords.h"
#include "jww/jwwstring.h"
#include "jww/jwwversion.h"
#include "jww/objectsections.h"
#include "jww/objectstream.h"
#include "jww/saveplan.h"
#include "text/textrules.h"

namespace vellimor {

namespace {
constexpr int DefFixedBytes = 12; // Number, Attr, Stamp after the head
// Smallest definition in the file: a tag, a head, the fixed fields, an empty
// name and an entity count.
constexpr int64_t MinDefBytes = 2 + 13 + DefFixedBytes + 1 + 2;
} // namespace

void ReadBlockDefList(ByteReader& in, TStreamState& st, TJwwData& doc) {
    const int32_t v = st.Version;
    std::vector<TEntJwwBlockDef>& defs = doc.BlockDefs;
    uint32_t n = ReadCount(in);
    if (n > uint32_t(INT32_MAX))
        throw TJwwReadError(in.Offset(), TPhrase(TMessage::ReadDefinitionCount, {Grouped(n)}));
    defs.reserve(std::size_t(std::min<int64_t>(n, in.Remaining() / MinDefBytes + 1)));
    for (uint32_t k = 1; k <= n; ++k) {
        try {
            // Every object of this list is a definition, whatever its tag names.
            uint16_t tag = in.ReadUInt16();
            if (tag == 0xFFFF) {
                in.ReadUInt16();
                uint16_t len = in.ReadUInt16();
                in.Skip(len);
                ++st.RunningIndex;
            } else if (tag == 0x7FFF) {
                in.ReadUInt32();
            }
            unsigned char buf[15 + DefFixedBytes];
            int hs = EntityHeadSize(v);
            in.Read(buf, std::size_t(hs + DefFixedBytes));
            ByteReader head(buf, std::size_t(hs));
            TEntJwwBlockDef& d = defs.emplace_back();
            d.Base = ReadEntityHead(head, v);
            d.Number = ByteReader::GetInt32(buf + hs);
            d.Attr = ByteReader::GetInt32(buf + hs + 4);
            d.Stamp = ByteReader::GetInt32(buf + hs + 8);
            if (d.Stamp < 0) {
                in.Skip(8);
                d.Stamp = int32_t(k);
            }
            d.Name = ReadJwwName(in);
            uint32_t count = ReadCount(in);
            if (count > uint32_t(INT32_MAX))
                throw TJwwReadError(in.Offset(),
                                    TPhrase(TMessage::ReadEntityCount, {Grouped(count)}));
            ++st.RunningIndex; // the definition's own object number, before its entities
            ReadEntityList(in, st, d, count, true,
                           TPhrase(TMessage::ReadingInDefinition, {Grouped(k)}));
            d.ShrinkEntityArrays();
        } catch (TJwwReadError& e) {
            if (e.Context.Empty())
                e.Context = TPhrase(TMessage::ReadingDefinition, {Grouped(k), Grouped(n)});
            throw;
        }
    }
}

void WriteBlockDefList(ByteWriter& out, TStreamState& st, const TJwwData& doc,
                       const TSavePlan& plan) {
    const int32_t v = st.Version;
    uint32_t written = 0;
    for (std::size_t i = 0; i < doc.BlockDefs.size(); ++i)
        written += plan.DefWritten[i] ? 1 : 0;
    WriteCount(out, written);
    for (std::size_t i = 0; i < doc.BlockDefs.size(); ++i) {
        if (!plan.DefWritten[i])
            continue;
        const TEntJwwBlockDef& d = doc.BlockDefs[i];
        WriteClassTag(out, st, st.BlockDefClass, BlockDefClassName);
        WriteEntityHead(out, v, d.Base, KindBlockDef);
        out.WriteInt32(plan.WrittenNumber(d.Number));
        out.WriteInt32(d.Attr);
        out.WriteInt32(d.Stamp);
        WriteJwwString(out, CleanText(d.Name));
        WriteCount(out, uint32_t(d.EntityCount()));
        ++st.RunningIndex;
        WriteEntityList(out, st, d, plan.BlockNumbers);
    }
}

} // namespace vellimor
