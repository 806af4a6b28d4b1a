// Reading and writing of single entity records for a given version. Internal
// to the JWW code; the object-stream framing calls these.
#pragma once

#include <cstdint>

#include "document/records.h"

namespace vellimor {

class ByteReader;
class ByteWriter;

// The head as written for an entity of kind 1..7 (8: a block definition):
// pen styles and colours the version or kind does not know are replaced, and
// out-of-range layers, layer groups and pen widths become 0.
TEntJwwBase CorrectedHead(int32_t version, const TEntJwwBase& head, int kind);

// Entity heads: 15 bytes, or 13 without PenWidth before version 351.
TEntJwwBase ReadEntityHead(ByteReader& in, int32_t version);
void WriteEntityHead(ByteWriter& out, int32_t version, const TEntJwwBase& head, int kind);

void ReadSen(ByteReader& in, int32_t v, TEntJwwSen& e);
void WriteSen(ByteWriter& out, int32_t v, const TEntJwwSen& e);
void ReadEnko(ByteReader& in, int32_t v, TEntJwwEnko& e);
void WriteEnko(ByteWriter& out, int32_t v, const TEntJwwEnko& e);
// defaultScale: Scale of a point that carries no code (1 in a drawing's own
// list, 0 inside a block definition or a dimension).
void ReadTen(ByteReader& in, int32_t v, TEntJwwTen& e, double defaultScale);
void WriteTen(ByteWriter& out, int32_t v, const TEntJwwTen& e);
void ReadMoji(ByteReader& in, int32_t v, TEntJwwMoji& e);
void WriteMoji(ByteWriter& out, int32_t v, const TEntJwwMoji& e);
void ReadSunpou(ByteReader& in, int32_t v, TEntJwwSunpou& e);
void WriteSunpou(ByteWriter& out, int32_t v, const TEntJwwSunpou& e);
void ReadSolid(ByteReader& in, int32_t v, TEntJwwSolid& e);
void WriteSolid(ByteWriter& out, int32_t v, const TEntJwwSolid& e);
void ReadBlock(ByteReader& in, int32_t v, TEntJwwBlock& e);
void WriteBlock(ByteWriter& out, int32_t v, const TEntJwwBlock& e, int32_t writtenNumber);

} // namespace vellimor
