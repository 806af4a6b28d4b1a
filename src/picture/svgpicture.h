// Pictures of drawings as SVG text: the scene of a drawing (scene.h) written
// as SVG elements, the paper frame and every live entity in its pen colour
// on the drawing's own background, and optionally the entities that the
// trimming pass deleted in a colour of their own with a legend. Entities of
// one kind and colour share path elements, so a drawing of a million
// entities stays a file a browser opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/status.h"
#include "picture/scene.h"
#include "trim/cutoutside.h"

namespace vellimor {

class TJwwData;

// DeletedSceneColour as SVG writes it.
constexpr const char* DeletedColour = "#ff0060";

// The picture of scene. Every element that draws entities carries
// data-kind ("line", "arc", "point", "text", "dimension", "solid", "image")
// and its colour as stroke or fill.
std::string DrawSvgPicture(const TPictureScene& scene);

// The picture of the scene of doc, deleted and legend (MakePictureScene).
std::string DrawSvgPicture(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                           const TPictureLegend& legend);

// Writes svg to path, replacing any file there only once complete.
TStatus WritePictureFile(const std::string& path, const std::string& svg);

} // namespace vellimor
