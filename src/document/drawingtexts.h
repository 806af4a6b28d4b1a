// Every name and text a drawing holds, for the walks that look at them all
// (their form, their memory).
#pragma once

#include "document/jwwdata.h"

namespace vellimor {

// Calls f with each name and text of doc but its header memo: the layer
// groups' and layers' names, the extra colours' and line types' names, the
// font and text of every text and dimension of the drawing, each block
// definition's name followed by the fonts and texts of its entities, and
// the bound images' names, in that order.
template <class F> void ForEachDrawingText(const TJwwData& doc, F&& f) {
    const auto lists = [&](const TEntityLists& l) {
        for (const TEntJwwMoji& t : l.Texts()) {
            f(t.FontName);
            f(t.Text);
        }
        for (const TEntJwwSunpou& d : l.Dimensions()) {
            f(d.DimText.FontName);
            f(d.DimText.Text);
        }
    };
    for (const TEntJwwLayerGroup& g : doc.LayerGroups)
        f(g.Name);
    for (const TEntJwwLayer& l : doc.Layers)
        f(l.Name);
    for (const TEntJwwColorExNo& c : doc.ColorsEx)
        f(c.Name);
    for (const TEntJwwLineTypeExNo& t : doc.LineTypesEx)
        f(t.Name);
    lists(doc);
    for (const TEntJwwBlockDef& d : doc.BlockDefs) {
        f(d.Name);
        lists(d);
    }
    for (const TBindImageType& i : doc.BoundImages)
        f(i.Name);
}

} // namespace vellimor
