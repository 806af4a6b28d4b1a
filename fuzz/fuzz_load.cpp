// Loads arbitrary bytes as a drawing, and saves and reloads whatever was read:
// no input may crash the reader, make it allocate without bound, or make the
// writer produce a file the reader cannot read back. Every input's work files
// are deleted before the next one, as the batch run deletes a drawing's.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "trim/cutoutside.h"

using namespace vellimor;

namespace {

// Checks one input; the store keeps the image work files of both loads.
void Check(TBindImageStore& store, const uint8_t* data, size_t size) {
    TJwwData doc(store);
    const TStatus loaded = LoadFromBytes(doc, data, size);
    const TLoadStage stage = loaded.Stage;
    if (!loaded && (stage == TLoadStage::NotStarted || stage == TLoadStage::Header ||
                    stage == TLoadStage::BlockTree))
        return;
    std::vector<unsigned char> out;
    if (!SaveToBytes(doc, out, doc.Header.Version))
        return;
    TJwwData back(store);
    TBlockCosts blockCosts;
    if (!LoadFromBytes(back, out.data(), out.size(), &blockCosts))
        std::abort(); // our own output must always read back
    if (!CutOutsidePaper(back, ExplodeBlocks(back, blockCosts), nullptr).Status)
        return;
    std::vector<unsigned char> trimmed;
    if (!SaveToBytes(back, trimmed, back.Header.Version))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBindImageStore store;
    Check(store, data, size);
    store.DeleteImageWorkFiles();
    return 0;
}
