// The sections of the object stream: the drawing's entity list, the block
// definition list and, from version 700, the bound-image section. Internal to
// the JWW reader and writer.
#pragma once

#include <cstdint>

namespace vellimor {

class ByteReader;
class ByteWriter;
class TJwwData;
struct TSavePlan;
struct TStreamState;

// Reads the definitions into doc.BlockDefs.
void ReadBlockDefList(ByteReader& in, TStreamState& st, TJwwData& doc);
// Writes the definitions the plan names.
void WriteBlockDefList(ByteWriter& out, TStreamState& st, const TJwwData& doc,
                       const TSavePlan& plan);

// Reads the image section into doc.BoundImages, copying each image's bytes
// into a work file of doc's store.
void ReadImageSection(ByteReader& in, TJwwData& doc);
// Writes the images the plan names, from their work files.
void WriteImageSection(ByteWriter& out, const TJwwData& doc, const TSavePlan& plan);

} // namespace vellimor
