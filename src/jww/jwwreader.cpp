#include "jww/jwwreader.h"

#include <new>

#include "blocks/blocktree.h"
#include "document/jwwdata.h"
#include "geometry/numeric.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwversion.h"
#include "jww/objectsections.h"
#include "jww/objectstream.h"

namespace vellimor {

namespace {

// The object stream: the drawing's entity list, the definitions and the
// images. stage follows the reading, so a failure knows where it happened.
void ReadObjectStream(ByteReader& in, TJwwData& doc, TLoadStage& stage) {
    TStreamState st;
    st.Version = doc.Header.Version;
    stage = TLoadStage::Entities;
    uint32_t count = ReadCount(in);
    if (count > uint32_t(INT32_MAX))
        throw TJwwReadError(in.Offset(), TPhrase(TMessage::ReadEntityCount, {Grouped(count)}));
    ReadEntityList(in, st, doc, count, false, TPhrase());
    doc.ShrinkEntityArrays();
    stage = TLoadStage::BlockDefs;
    ReadBlockDefList(in, st, doc);
    if (HasImages(doc.Header.Version)) {
        stage = TLoadStage::Images;
        ReadImageSection(in, doc);
    }
}

} // namespace

TStatus ReadJww(ByteReader& in, TJwwData& doc, TBlockCosts& blockCosts) {
    doc.Clear();
    blockCosts = TBlockCosts();
    TStatus status;
    TLoadStage stage = TLoadStage::Header;
    try {
        ReadHeader(in, doc);
        if (doc.Header.Version < MinJwwVersion)
            return TStatus::Failure(
                TPhrase(TMessage::ReadVersionTooOld,
                        {std::to_string(doc.Header.Version), std::to_string(MinJwwVersion)}),
                TLoadStage::Header, 8);
        ReadObjectStream(in, doc, stage);
    } catch (TJwwReadError& e) {
        if (e.Context.Empty())
            e.Context = TPhrase(TMessage::ReadingStage, {LoadStageText(stage)});
        status = TStatus::Failure(e.Describe(), stage, e.Offset);
    } catch (const std::bad_alloc&) {
        status = TStatus::NoMemory(stage);
    }
    // The inserts of whatever was read must be dissolvable; a drawing whose
    // inserts nest beyond that fails here even when everything was read.
    TStatus tree = CheckBlockTree(doc, blockCosts);
    if (!tree)
        return tree;
    return status;
}

} // namespace vellimor
