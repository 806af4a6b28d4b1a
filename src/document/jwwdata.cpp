/*
 * Sets up, empties and replaces a drawing in memory while its image store stays in place.
 */
#include "document/jwwdata.h"

#include <stdexcept>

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

void TJwwData::TakeDrawing(TJwwData&& other) {
    if (other.Store != Store || other.OwnStore)
        throw std::logic_error("TakeDrawing: the drawing lies in another store");
    // The defaulted move would overwrite OwnStore with other's null pointer and destroy the store
    // that Store still points to, so it is held aside meanwhile.
    std::unique_ptr<TBindImageStore> own = std::move(OwnStore);
    *this = std::move(other);
    OwnStore = std::move(own);
}

} // namespace vellimor
