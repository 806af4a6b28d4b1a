/*
 * Pins down the header's length, its field offsets and the values the writer changes, using
 * documents built in memory. Most tests take the same path: fill a TJwwData, turn it into bytes
 * with HeaderBytes, read those into a second document with ReadHeader, and then compare fields or
 * write again and compare bytes. The version passed to the writer decides which fields are
 * present, so the cases sit on both sides of the versions where the layout grows. Some tests patch
 * or cut the bytes between writing and reading.
 */
#include <gtest/gtest.h>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "support/drawings.h"

using namespace vellimor;
using vellimor::test::MakeDrawing;

namespace {

// The version argument, not the one stored in doc, selects the layout and is the number written,
// so one document can be written under several versions.
std::vector<unsigned char> HeaderBytes(const TJwwData& doc, int32_t version) {
    ByteWriter w;
    WriteHeader(w, doc, version);
    return w.Bytes();
}

// A document with every table entry zero and every text empty.
void EmptyDrawing(TJwwData& doc) {
    doc.Clear();
    for (auto& t : doc.LineTypesEx)
        t.SegmentCount = 2; // no replacement, so no "LType_" name is written
}

// Only a pointer is passed on, so the caller must make sure that four bytes stand at this offset.
int32_t IntAt(const std::vector<unsigned char>& b, std::size_t at) {
    return ByteReader::GetInt32(b.data() + at);
}

} // namespace

TEST(Header, LengthOfEachVersionBandWithEmptyTexts) {
    // With empty names the written SXF names are "Color_i" and "LType_i";
    // the lengths below count them.
    std::size_t sxfNames = 0;
    // The 257 colour names come to 2203 bytes and the 33 line type names to 254, so a version-420
    // header is 14095 + 2457 = 16552 bytes long.
    for (int i = 0; i < 257; ++i)
        sxfNames += ("Color_" + std::to_string(i)).size();
    for (int i = 0; i < 33; ++i)
        sxfNames += ("LType_" + std::to_string(i)).size();
    // An empty text takes one byte, its length. The header grows by 60 bytes at 223, 32 at 225, 8
    // at 230, 184 at 231 and 16 at 300. The 9758 bytes added at 420 are 257 * (8 + 17) for the
    // colours and 33 * (16 + 85) for the line types.
    const struct {
        int32_t Version;
        std::size_t Bytes;
    } cases[] = {{220, 4037}, {222, 4037}, {223, 4097},  {224, 4097},  {225, 4129},
                 {229, 4129}, {230, 4137}, {231, 4321},  {299, 4321},  {300, 4337},
                 {351, 4337}, {419, 4337}, {420, 14095}, {600, 14095}, {700, 14095}};
    TJwwData doc;
    EmptyDrawing(doc);
    for (const auto& c : cases) {
        auto bytes = HeaderBytes(doc, c.Version);
        std::size_t expected = c.Bytes + (c.Version >= 420 ? sxfNames : 0);
        EXPECT_EQ(bytes.size(), expected) << "version " << c.Version;
        EXPECT_EQ(IntAt(bytes, 8), c.Version);
        // Read back: the reader consumes exactly what the writer produced.
        TJwwData back;
        ByteReader in(bytes.data(), bytes.size());
        ReadHeader(in, back);
        EXPECT_EQ(in.Remaining(), 0) << "version " << c.Version;
    }
}

TEST(Header, EveryBandRoundTripsFieldForField) {
    for (int32_t v : {220, 223, 225, 230, 231, 300, 351, 420, 600, 700}) {
        TJwwData doc;
        MakeDrawing(doc, v);
        auto first = HeaderBytes(doc, v);
        TJwwData back;
        ByteReader in(first.data(), first.size());
        ReadHeader(in, back);
        ASSERT_EQ(in.Remaining(), 0) << v;
        // A second write of what was read gives the same bytes.
        EXPECT_EQ(HeaderBytes(back, v), first) << "version " << v;
        // Fields of the version survive; fields it does not carry keep defaults.
        EXPECT_EQ(back.Header.Memo, "memo\r\n");
        EXPECT_EQ(back.Layers[5].Name, "L0-5");
        EXPECT_EQ(back.LayerGroups[15].Name, "G15");
        EXPECT_EQ(back.LayerGroups[4].Scale, 54);
        EXPECT_EQ(back.Header.EditTime, v >= 223 ? 12345 : 0) << v;
        EXPECT_EQ(back.Header.LastCircleRadius, v >= 225 ? 50 : 0) << v;
        EXPECT_EQ(back.Header.SolidColor, v >= 230 ? 0x00FF00 : 0) << v;
        // A field the version lacks keeps its default, which need not be zero: -1 and 1.0 here.
        // Index 3 of the zoom scales is carried by each version tested, index 4 only from 231 on.
        EXPECT_EQ(back.Header.ZoomLayerGroup[7], v >= 231 ? 7 : -1) << v;
        EXPECT_EQ(back.Header.ZoomScale[4], v >= 231 ? 5.0 : 1.0) << v;
        EXPECT_EQ(back.Header.ZoomScale[3], 4.0) << v;
        EXPECT_EQ(back.Header.SkyChartRadius, v >= 300 ? 100 : 0) << v;
        EXPECT_EQ(back.ColorsEx[200].Color, v >= 420 ? 0x000100 * 200 : 0) << v;
        EXPECT_EQ(back.LineTypesEx[20].Pitches[1], v >= 420 ? 2.0 : 0.0) << v;
        EXPECT_EQ(back.TextKinds[9].Color, 1);
        EXPECT_EQ(back.Header.TextBaseShiftY[2], 0.6);
    }
}

TEST(Header, FieldsStandAtTheirOffsets) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.Header.Memo = "";
    auto b = HeaderBytes(doc, 600);
    // That is 8 + 4 + 1 bytes, and it holds only because the memo was emptied above. The offsets
    // below count from here: 8 bytes, then 16 groups of 148, put the reserved words at 2376, and
    // their 56 bytes end at 2432.
    const std::size_t block2 = 13; // signature, version, empty memo
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "JwwData.");
    EXPECT_EQ(IntAt(b, block2 + 0), 3);               // PaperSize
    EXPECT_EQ(IntAt(b, block2 + 8 + 148 * 2 + 4), 2); // group 2 WriteLayer
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(IntAt(b, block2 + 2376 + 4 * i), 0);              // reserved words
    EXPECT_EQ(IntAt(b, block2 + 2432 + 16), 5);                     // DimensionSettings[4]
    EXPECT_EQ(IntAt(b, block2 + 2456), -100);                       // MaxLineWidth
    EXPECT_EQ(ByteReader::GetReal(b.data() + block2 + 2476), 0.75); // PrintScale
}

TEST(Header, OldVersionStopsAfterTheVersion) {
    // The one byte left over shows that the reader took just the 12 bytes of signature and
    // version. It returns without throwing, so the version is what tells a caller that nothing
    // else was read.
    const unsigned char bytes[] = {'J', 'w', 'w', 'D', 'a', 't', 'a', '.', 219, 0, 0, 0, 0xAA};
    TJwwData doc;
    ByteReader in(bytes, sizeof bytes);
    ReadHeader(in, doc);
    EXPECT_EQ(doc.Header.Version, 219);
    EXPECT_EQ(in.Remaining(), 1);
    EXPECT_TRUE(doc.Header.Memo.IsEmpty());
}

TEST(Header, PrintWordSplitAndWrittenPerVersion) {
    // Where the print word stands: the int32 right after the ten draw switches,
    // found by giving the last switch a marker value.
    auto wordOffset = [](int32_t v) {
        TJwwData probe;
        MakeDrawing(probe, v);
        probe.Header.DrawSwitches[9] = 0x5A5A5A5A;
        auto p = HeaderBytes(probe, v);
        // The first match wins, and 0 can stand for not found because a match gives at least 4.
        // The offset fits the file under test only while the texts before the word have the same
        // length in both drawings.
        for (std::size_t i = 0; i + 4 <= p.size(); ++i)
            if (IntAt(p, i) == 0x5A5A5A5A)
                return i + 4;
        return std::size_t(0);
    };
    const struct {
        int32_t ReadAs, Word, Units, Tens, WriteAs, Written;
    } cases[] = {{600, 35, 5, 3, 600, 35},   {420, 35, 5, 3, 420, 5},  {600, 7, 7, 0, 600, 17},
                 {600, -13, -3, -1, 600, 7}, {300, 27, 7, 2, 600, 27}, {600, 27, 7, 2, 300, 7}};
    for (const auto& c : cases) {
        TJwwData doc;
        MakeDrawing(doc, c.ReadAs);
        auto file = HeaderBytes(doc, c.ReadAs);
        std::size_t in = wordOffset(c.ReadAs), out = wordOffset(c.WriteAs);
        ASSERT_NE(in, 0u);
        ASSERT_NE(out, 0u);
        // The word is patched into the bytes because the writer would change some of these values,
        // such as 7 to 17 under version 600.
        ByteWriter::PutInt32(file.data() + in, c.Word);
        TJwwData back;
        ByteReader r(file.data(), file.size());
        ReadHeader(r, back);
        EXPECT_EQ(back.Header.PrintSwitchUnits, c.Units) << c.Word;
        EXPECT_EQ(back.Header.PrintSwitchTens, c.Tens) << c.Word;
        EXPECT_EQ(IntAt(HeaderBytes(back, c.WriteAs), out), c.Written)
            << "word " << c.Word << " read as " << c.ReadAs << " written as " << c.WriteAs;
    }
}

TEST(Header, WriterSubstitutions) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.Header.MaxLineWidth = -250;
    doc.Layers[1].Name = "\t^m";               // nothing left: one blank
    doc.ColorsEx[0].Name = "";                 // replaced
    doc.ColorsEx[1].Name = "\x81\x40\x81\x40"; // two full-width blanks
    doc.ColorsEx[20].PrintColor = 777;         // entries 17+: screen colour
    doc.LineTypesEx[0].Pattern = 0;            // written as -1
    doc.LineTypesEx[16].SegmentCount = 3;      // 16 is kept
    doc.LineTypesEx[17].SegmentCount = 3;      // replaced
    doc.LineTypesEx[18].SegmentCount = 4;      // kept
    for (int32_t v : {420, 600}) {
        auto bytes = HeaderBytes(doc, v);
        TJwwData back;
        ByteReader in(bytes.data(), bytes.size());
        ReadHeader(in, back);
        EXPECT_EQ(back.Header.MaxLineWidth, v == 420 ? -101 : -250);
        // A name that cleaning leaves with nothing is written as one blank, while the empty name
        // of entry 0 stays empty.
        EXPECT_EQ(back.Layers[1].Name, " ");
        EXPECT_EQ(back.Layers[0].Name, "");
        EXPECT_EQ(back.ColorsEx[0].Name, "Color_0");
        EXPECT_EQ(back.ColorsEx[1].Name, "Color_1");
        EXPECT_EQ(back.ColorsEx[20].PrintColor, back.ColorsEx[20].Color);
        EXPECT_EQ(back.LineTypesEx[0].Pattern, -1);
        // Entries 16 and 17 have the same 3 segments and differ only in their index, which shows
        // that replacement starts at 17.
        EXPECT_EQ(back.LineTypesEx[16].SegmentCount, 3);
        EXPECT_EQ(back.LineTypesEx[16].Pattern, 17);
        EXPECT_EQ(back.LineTypesEx[17].SegmentCount, 2);
        EXPECT_EQ(uint32_t(back.LineTypesEx[17].Pattern), 0xC3C3C3C3u);
        EXPECT_EQ(back.LineTypesEx[17].Name, "LType_17");
        EXPECT_EQ(back.LineTypesEx[17].Pitches[0], 1.0);
        EXPECT_EQ(back.LineTypesEx[17].Pitches[2], 0.0);
        EXPECT_EQ(back.LineTypesEx[18].SegmentCount, 4);
        // The name alone does not tell that an entry was replaced: this one keeps its 4 segments
        // and its pitch.
        EXPECT_EQ(back.LineTypesEx[18].Name, "LType_18");
        EXPECT_EQ(back.LineTypesEx[18].Pitch, doc.LineTypesEx[18].Pitch);
    }
    // The substitutions are made on the way out; the document keeps its values.
    EXPECT_EQ(doc.Header.MaxLineWidth, -250);
    EXPECT_EQ(doc.LineTypesEx[17].SegmentCount, 3);
    // Both values lie at or above the limit of -101, so even version 420 writes them as they are.
    for (int32_t w : {-101, -100})
        for (int32_t v : {420, 600}) {
            doc.Header.MaxLineWidth = w;
            auto bytes = HeaderBytes(doc, v);
            TJwwData back;
            ByteReader in(bytes.data(), bytes.size());
            ReadHeader(in, back);
            EXPECT_EQ(back.Header.MaxLineWidth, w);
        }
}

TEST(Header, TruncatedHeaderKeepsWhatWasRead) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    auto bytes = HeaderBytes(doc, 600);
    // The cut lies behind the group table, which ends 2376 bytes after the memo. Fields read
    // before the exception stay filled in, so a failed read leaves a partly loaded document.
    bytes.resize(3000);
    TJwwData back;
    ByteReader in(bytes.data(), bytes.size());
    EXPECT_THROW(ReadHeader(in, back), TJwwReadError);
    EXPECT_EQ(back.Header.PaperSize, 3);
    EXPECT_EQ(back.LayerGroups[15].Scale, 65);
}

TEST(Header, DefaultDocumentIsWrittenAndReadBack) {
    // A document that was never loaded still has every table, so its header
    // is written, and what is written reads back to the same bytes.
    TJwwData doc;
    auto bytes = HeaderBytes(doc, 600);
    TJwwData back;
    ByteReader in(bytes.data(), bytes.size());
    ReadHeader(in, back);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.Header.Signature, "JwwData.");
    EXPECT_EQ(back.Header.Version, 600);
    // Substitutions made by the first write must not be changed again by the second.
    EXPECT_EQ(HeaderBytes(back, 600), bytes);
    // Below the oldest version written the writer refuses.
    ByteWriter w;
    // Reading version 219 stops quietly, but writing it throws.
    EXPECT_THROW(WriteHeader(w, doc, 219), TJwwWriteError);
}
