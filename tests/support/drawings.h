// Small drawings built in memory by the tests, saved with our own writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blocks/blocktree.h"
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
// A head of the given pen colour and style and nothing else.
TEntJwwBase Pen(uint16_t colour, uint8_t style = 1);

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

// A settings text reading text, as Jw_cad writes them into version-700
// drawings: at (0, -1000) with no length, text kind 1, 3 x 3, spacing 0.5,
// pen 2 of style 1, layer 0 of group 0, in the given form.
TEntJwwMoji SettingsTextRecord(const std::string& text, TTextForm form = TTextForm::ShiftJis);
// The six settings texts as fuji-kansai.jww holds them (the other
// version-700 drawings of the corpus hold the same six, the last set to 1).
extern const char* const CorpusSettingsTexts[6];
// Appends the six to doc's drawing order.
void AddSettingsTexts(TJwwData& doc, TTextForm form = TTextForm::ShiftJis);

// Adds one entity of each of the six plain kinds.
void AddOneOfEach(TJwwData& doc);

// Adds a block definition with the given number and name; answers its position.
std::size_t AddBlockDef(TJwwData& doc, int32_t number, const std::string& name);
// Appends records to a definition's lists.
void DefAddLine(TEntJwwBlockDef& def, const TEntJwwSen& e);
void DefAddText(TEntJwwBlockDef& def, const TEntJwwMoji& e);
void DefAddInsert(TEntJwwBlockDef& def, const TEntJwwBlock& e);

// The block tree of doc (BuildBlockTree without a memory limit); a failure
// is a test failure.
std::vector<TEntJwwBlockTree> Tree(const TJwwData& doc);

// doc saved under its own version; a failure is a test failure.
std::vector<unsigned char> Saved(const TJwwData& doc);
// LoadFromBytes of bytes.
TStatus Loaded(TJwwData& doc, const std::vector<unsigned char>& bytes);

// Memo texts whose field begins with the bytes 255, 0xFE, 0xFF, which are
// both the Unicode marker and the length of a 65534-byte Shift-JIS text.
struct TMarkerMemo {
    const char* What;
    TJwwText Text;
};
// Shift-JIS texts of 65534 bytes, each of which also reads as the start of
// a Unicode text: 'あ' 32767 times, 'a' 65534 times, the byte 255 and zeros,
// a zero and 'b's.
std::vector<TMarkerMemo> ShiftJisMemosOf65534Bytes();
// A Unicode text of 65534 code units ('u'), whose field is the marker, the
// 32-bit length form and the units.
TMarkerMemo UnicodeMemoOf65534Units();
// The bytes of a text's field as the format stores it, made here by hand:
// its length prefix (in its own form) and its bytes.
std::string StringField(const TJwwText& text);
// A saved drawing with its memo field replaced by field.
std::vector<unsigned char> WithMemoField(const std::vector<unsigned char>& drawing,
                                         const std::string& field);

} // namespace vellimor::test
