// Pictures of drawings as SVG text: the paper frame and every live entity
// in its pen colour on the drawing's own background, and optionally the
// entities that the trimming pass deleted in a colour of their own with a
// legend. Entities of one kind and colour share path elements, so a drawing
// of a million entities stays a file a browser opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/status.h"
#include "trim/cutoutside.h"

namespace vellimor {

class TJwwData;

// The colour deleted entities are drawn in (dashed, so they stay apart from
// a pen of the same colour).
constexpr const char* DeletedColour = "#ff0060";

// The texts of a picture's legend, in the user's language.
struct TPictureLegend {
    std::string Title;   // e.g. the drawing's path
    std::string Paper;   // caption of the paper frame
    std::string Deleted; // caption of the deleted entities (shown with their count)
};

// A legend titled title, its captions in the message catalogue's language.
TPictureLegend CatalogueLegend(const std::string& title);

// The picture of doc. When deleted is given, the entries it names (deleted
// from doc by the trimming pass, their records still stored) are drawn in
// DeletedColour and the legend counts them. Every element that draws
// entities carries data-kind ("line", "arc", "point", "text", "dimension",
// "solid", "image") and its colour as stroke or fill.
std::string DrawSvgPicture(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                           const TPictureLegend& legend);

// How many entities DrawSvgPicture draws of doc and deleted: the live ones
// and the deleted ones, which is what its time and size grow with.
int64_t PictureEntityCount(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted);

// Writes svg to path, replacing any file there only once complete.
TStatus WritePictureFile(const std::string& path, const std::string& svg);

} // namespace vellimor
