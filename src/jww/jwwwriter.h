// Writing a document as a JWW drawing.
#pragma once

#include <cstdint>

#include "document/status.h"

namespace vellimor {

class ByteWriter;
class TJwwData;

// Writes doc as a JWW file of the given version: the header section, the live
// entities in drawing order, the block definitions that the written inserts
// place (renumbered in list order) and, from version 700, the bound images a
// text still refers to. Fails for a version below the oldest one written, a
// text too long for the format, an unreadable image work file or a failed
// write. Nothing of doc or of the program changes.
TStatus WriteJww(ByteWriter& out, const TJwwData& doc, int32_t version);

} // namespace vellimor
