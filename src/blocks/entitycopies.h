// The copy operations of the block explosion, one per entity kind. Each takes
// an entity of a block definition and answers its copy as placed by one node
// of the block tree; none of them changes anything else.
#pragma once

#include <array>
#include <cstdint>

#include "document/records.h"
#include "geometry/transform.h"

namespace vellimor {

// Where a node puts its definition's entities: the placement map and, unless
// the insert keeps the entities' own layers, the layer and layer group the
// copies move onto.
struct TCopyPlacement {
    TPlacement Map;
    bool KeepLayers = false;
    uint16_t Layer = 0;
    uint16_t LayerGroup = 0;
    // The form of the texts the copies make (the drawing's text form).
    TTextForm TextForm = TTextForm::ShiftJis;
};

using TLayerGroupTable = std::array<TEntJwwLayerGroup, 16>;

TEntJwwSen ExplodeSen(const TEntJwwSen& e, const TCopyPlacement& at);
TEntJwwEnko ExplodeEnko(const TEntJwwEnko& e, const TCopyPlacement& at);
TEntJwwTen ExplodeTen(const TEntJwwTen& e, const TCopyPlacement& at);
// An image text is rewritten for the new size and turn.
TEntJwwMoji ExplodeMoji(const TEntJwwMoji& e, const TCopyPlacement& at);
// A value text that follows the length is recomputed, with the scale of the
// layer group of the definition's dimension line.
TEntJwwSunpou ExplodeSunpou(const TEntJwwSunpou& e, const TCopyPlacement& at,
                            const TLayerGroupTable& groups);
TEntJwwSolid ExplodeSolid(const TEntJwwSolid& e, const TCopyPlacement& at);

} // namespace vellimor
