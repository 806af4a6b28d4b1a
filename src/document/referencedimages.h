// Which bound images a save of a drawing writes back.
#pragma once

#include <vector>

namespace vellimor {

class TJwwData;

// By image index: whether a save of doc writes the image. A live text of the
// drawing or of a definition refers to the first image whose name begins
// with the name it gives (ImageReferenceName); an image without bytes has
// nothing to write. One whose bytes were not kept stays marked, so that the
// writer fails instead of dropping it.
std::vector<bool> ReferencedImages(const TJwwData& doc);

} // namespace vellimor
