#include "document/jwwdata.h"

namespace vellimor {

TJwwData::TJwwData() : OwnStore(std::make_unique<TBindImageStore>()), Store(OwnStore.get()) {}

TJwwData::TJwwData(TBindImageStore& images) : Store(&images) {}

void TJwwData::Clear() {
    ClearLists();
    Header = TEntJwwHeader();
    LayerGroups = {};
    Layers = {};
    PenColors = {};
    LineTypes = {};
    RandomLines = {};
    DoubleLineTypes = {};
    ColorsEx = {};
    LineTypesEx = {};
    TextKinds = {};
    BlockDefs.clear();
    BlockDefs.shrink_to_fit();
    BoundImages.clear();
}

} // namespace vellimor
