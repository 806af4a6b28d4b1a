// Small drawings built in memory by the tests, saved with our own writer.
#pragma once

#include <cstdint>
#include <string>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"

namespace vellimor::test {

// A document of the given version and paper size with its tables sized and
// every header field given a distinct value (names need no cleaning, SXF
// entries need no substitution), so that a write and a read show any field
// that is lost or moved.
void MakeDrawing(TJwwData& doc, int32_t version, int32_t paperSize = 3);

// A head with plausible values for an entity of the given kind.
TEntJwwBase Head(int kind, uint16_t layer = 1, uint16_t group = 2);

TEntJwwSen Line(double x1, double y1, double x2, double y2);
TEntJwwEnko Arc(double cx, double cy, double r, double start = 0, double sweep = 0,
                int32_t fullCircle = 1);
TEntJwwTen Point(double x, double y, bool coded = false);
TEntJwwMoji Text(double x, double y, const std::string& sjis, double size = 5);
TEntJwwSunpou Dimension(double x1, double y1, double x2, double y2, uint16_t sxfMode = 1);
TEntJwwSolid Solid(double x, double y, double w, double h, bool ownColor = false);
TEntJwwBlock Insert(int32_t number, double x, double y, double sx = 1, double sy = 1,
                    double angle = 0);

// Turns the memo and every name of the header and of the block definitions
// into the Unicode form, as a Unicode build saves them (texts are made in
// their form by the caller).
void UseUnicodeNames(TJwwData& doc);
// Text() with its text and font name in the Unicode form.
TEntJwwMoji UnicodeTextRecord(double x, double y, const std::string& utf8, double size = 5);

// Adds one entity of each of the six plain kinds.
void AddOneOfEach(TJwwData& doc);

// Adds a block definition with the given number and name; answers its position.
std::size_t AddBlockDef(TJwwData& doc, int32_t number, const std::string& name);
// Appends records to a definition's lists.
void DefAddLine(TEntJwwBlockDef& def, const TEntJwwSen& e);
void DefAddText(TEntJwwBlockDef& def, const TEntJwwMoji& e);
void DefAddInsert(TEntJwwBlockDef& def, const TEntJwwBlock& e);

} // namespace vellimor::test
