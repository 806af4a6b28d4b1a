// Reading a whole JWW drawing into a document.
#pragma once

#include "document/status.h"

namespace vellimor {

class ByteReader;
class TJwwData;
struct TBlockCosts;

// Replaces doc by the drawing read from in: the header section, the entity
// list, the block definitions and, from version 700, the bound images (copied
// into work files of doc's store); then checks that the block inserts can be
// dissolved (CheckBlockTree), which leaves what dissolving them takes in
// blockCosts. Succeeds only when everything was read and the version is one
// the reader reads. After a failure doc keeps what was read and the status
// says where and why reading stopped.
TStatus ReadJww(ByteReader& in, TJwwData& doc, TBlockCosts& blockCosts);

} // namespace vellimor
