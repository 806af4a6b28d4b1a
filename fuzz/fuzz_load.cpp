// Loads arbitrary bytes as a drawing, and saves and reloads whatever was read:
// no input may crash the reader, make it allocate without bound, or make the
// writer produce a file the reader cannot read back.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "trim/cutoutside.h"

using namespace vellimor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBindImageStore store;
    TJwwData doc(store);
    const TStatus loaded = LoadFromBytes(doc, data, size);
    const TLoadStage stage = loaded.Stage;
    if (!loaded && (stage == TLoadStage::NotStarted || stage == TLoadStage::Header ||
                    stage == TLoadStage::BlockTree))
        return 0;
    std::vector<unsigned char> out;
    if (!SaveToBytes(doc, out, doc.Header.Version))
        return 0;
    TJwwData back(store);
    if (!LoadFromBytes(back, out.data(), out.size()))
        std::abort(); // our own output must always read back
    if (!CutOutsidePaper(back, nullptr).Status)
        return 0;
    std::vector<unsigned char> trimmed;
    if (!SaveToBytes(back, trimmed, back.Header.Version))
        std::abort();
    return 0;
}
