/*
 * Tests the entity list that follows the header of a saved drawing: its count, class tags and
 * records, and the loader's answer to damaged input. A test builds a document in memory, saves it,
 * then compares the bytes with a hand-built expectation or loads them back and looks at the lists.
 * Tests that damage or replace bytes find their place by counting back from the end, which works
 * only while the drawing has no block definitions and so ends in a two-byte empty list. The last
 * test changes the worker thread count, which outlives the call that sets it, so it is put back to
 * 0 after use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/entityrecords.h"
#include "jww/headersection.h"
#include "jww/jwwfile.h"
#include "jww/jwwwriter.h"
#include "jww/objectstream.h"
#include "parallel/parallelfor.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

// The object stream of a save: what the writer writes after the header.
std::vector<unsigned char> StreamBytes(const TJwwData& doc, int32_t version) {
    // The header is written a second time on its own, with the same document and version, because
    // its length tells where the stream begins.
    ByteWriter file, header;
    EXPECT_TRUE(Ok(WriteJww(file, doc, version)));
    WriteHeader(header, doc, version);
    auto bytes = file.Bytes();
    const auto& head = header.Bytes();
    // The size is compared first because std::equal reads as many bytes from the save as the
    // header has, and would run past the end of a shorter one.
    if (bytes.size() < head.size() || !std::equal(head.begin(), head.end(), bytes.begin())) {
        // ADD_FAILURE and a return, since the ASSERT macros can only be used in functions that
        // return void.
        ADD_FAILURE() << "the save does not begin with the header section";
        return {};
    }
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(head.size()));
    return bytes;
}

// A refused save is recorded as a failure but does not stop the test, so the caller then goes on
// with whatever the writer left in the vector.
std::vector<unsigned char> FileBytes(const TJwwData& doc, int32_t version) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(Ok(SaveToBytes(doc, out, version)));
    return out;
}

// Saves, loads back and answers the load's status.
TStatus RoundTrip(const TJwwData& doc, int32_t version, TJwwData& back) {
    auto bytes = FileBytes(doc, version);
    return LoadFromBytes(back, bytes.data(), bytes.size());
}

// Compares field by field, so a field added to the head must be added here too or a difference in
// it goes unnoticed.
bool SameHead(const TEntJwwBase& a, const TEntJwwBase& b) {
    return a.Group == b.Group && a.PenStyle == b.PenStyle && a.PenColor == b.PenColor &&
           a.PenWidth == b.PenWidth && a.Layer == b.Layer && a.LayerGroup == b.LayerGroup &&
           a.Flags == b.Flags;
}

std::vector<unsigned char> Concat(std::initializer_list<std::vector<unsigned char>> pieces) {
    std::vector<unsigned char> r;
    for (const auto& p : pieces)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The terminating zero is left out: in the stream a class name has its length in front and no zero
// after it.
std::vector<unsigned char> Ascii(const char* s) {
    return {s, s + std::strlen(s)};
}

// Only the record body, without the class tag before it, so that each expectation spells out its
// own tags.
std::vector<unsigned char> LineRecord(const TEntJwwSen& e, int32_t v) {
    ByteWriter w;
    WriteSen(w, v, e);
    return w.Bytes();
}

} // namespace

TEST(ObjectStream, TwoLinesAndAnArcForVersion600) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    TEntJwwSen l1 = Line(0, 0, 1, 1), l2 = Line(2, 2, 3, 3);
    TEntJwwEnko a = Arc(0, 0, 5);
    doc.AppendSen(l1);
    doc.AppendSen(l2);
    doc.AppendEnko(a);
    ByteWriter arcRec;
    WriteEnko(arcRec, 600, a);
    // Numbers are stored low byte first: 03 00 is the count, FF FF introduces a class, 58 02 is
    // version 600 and 08 00 the length of the name. The second line needs only 01 80, which is
    // 0x8001: the high bit marks a reference and 1 is the number of the class introduced first.
    auto expected = Concat({{0x03, 0x00, 0xFF, 0xFF, 0x58, 0x02, 0x08, 0x00},
                            Ascii("CDataSen"),
                            LineRecord(l1, 600),
                            {0x01, 0x80},
                            LineRecord(l2, 600),
                            {0xFF, 0xFF, 0x58, 0x02, 0x09, 0x00},
                            Ascii("CDataEnko"),
                            arcRec.Bytes(),
                            {0x00, 0x00}}); // empty definition list
    EXPECT_EQ(StreamBytes(doc, 600), expected);
    EXPECT_EQ(LineRecord(l1, 600).size(), 47u);
    EXPECT_EQ(arcRec.Bytes().size(), 75u);

    TJwwData back;
    ASSERT_TRUE(Ok(RoundTrip(doc, 600, back)));
    ASSERT_EQ(back.ObjectCount(), 3);
    EXPECT_EQ(back.Orders()[0].Kind, KindSen);
    EXPECT_EQ(back.Orders()[1].Kind, KindSen);
    // Index counts within the list of its own kind, so the second line has 1 while the arc after
    // it starts again at 0.
    EXPECT_EQ(back.Orders()[1].Index, 1);
    EXPECT_EQ(back.Orders()[2].Kind, KindEnko);
    EXPECT_EQ(back.Orders()[2].Index, 0);
    EXPECT_EQ(back.Lines()[1].EndY, 3);
}

TEST(ObjectStream, EveryKindRoundTripsInEveryVersionBand) {
    for (int32_t v : {220, 223, 225, 230, 231, 300, 351, 420, 600, 700}) {
        TJwwData doc;
        MakeDrawing(doc, v);
        AddOneOfEach(doc);
        doc.AppendBlock(Insert(99, 1, 2)); // no definition: written as 0
        auto first = FileBytes(doc, v);
        TJwwData back;
        ASSERT_TRUE(Ok(LoadFromBytes(back, first.data(), first.size()))) << v;
        // Saved bytes are compared with saved bytes because the first save may change values: the
        // block number 99 becomes 0, and pen widths are dropped before version 351. A second save
        // must find nothing left to change.
        EXPECT_EQ(FileBytes(back, v), first) << "second save differs, version " << v;
        ASSERT_EQ(back.ObjectCount(), 7);
        EXPECT_EQ(back.Inserts()[0].BlockNumber, 0);
        const auto& d = back.Dimensions()[0];
        EXPECT_EQ(d.DimText.Text, "100");
        EXPECT_EQ(back.Texts()[0].Text, doc.Texts()[0].Text);
        EXPECT_EQ(back.Solids()[0].Color, 0x123456);
        EXPECT_EQ(back.Points()[0].Code, 12);
        EXPECT_EQ(back.Arcs()[0].ArcAngle, 1.0);
        EXPECT_EQ(back.Lines()[0].Base.PenWidth, v >= 351 ? 5 : 0) << v;
        if (v >= 420) {
            EXPECT_EQ(d.SxfMode, 1);
            EXPECT_EQ(d.AuxLine2.StartX, 100);
            EXPECT_EQ(d.AuxPoint2.Code, 12);
            EXPECT_EQ(d.Point1.Scale, 0);
        } else {
            // Older files have no SXF fields: its records carry the dimension's head.
            EXPECT_EQ(d.SxfMode, 0);
            EXPECT_TRUE(SameHead(d.AuxLine1.Base, d.Base));
            EXPECT_EQ(d.Point2.Base.PenStyle, 0);
            EXPECT_EQ(d.AuxPoint2.X, 0);
            EXPECT_EQ(d.AuxPoint2.Scale, 0);
        }
    }
}

TEST(ObjectStream, HeadsBefore351HaveNoPenWidth) {
    auto rec = LineRecord(Line(0, 0, 1, 1), 300);
    // 13 bytes of head and four 8-byte coordinates make 45. From version 351 the two-byte pen
    // width brings a line to 47.
    EXPECT_EQ(rec.size(), 45u);
    ByteWriter w;
    WriteEntityHead(w, 300, Head(KindSen), KindSen);
    EXPECT_EQ(w.Bytes().size(), 13u);
}

TEST(ObjectStream, HeadCorrectionsOnWriting) {
    // The corrections depend on kind and version together. Line style 35 stays at version 420 but
    // becomes 8 at 400, and colour 10 is kept for a solid but becomes 0 for a line. Block inserts
    // and block definitions keep even values that a line would lose.
    const struct {
        int Kind;
        int32_t Version;
        uint8_t PenStyle;
        uint16_t PenColor;
        uint8_t WrittenStyle;
        uint16_t WrittenColor;
    } cases[] = {
        {KindSen, 600, 25, 3, 0, 3},        {KindSen, 420, 35, 3, 35, 3},
        {KindSen, 400, 35, 3, 8, 3},        {KindSen, 400, 50, 3, 0, 3},
        {KindSen, 400, 44, 3, 17, 3},       {KindEnko, 600, 2, 120, 2, 120},
        {KindEnko, 400, 2, 120, 2, 0},      {KindEnko, 400, 2, 101, 2, 2},
        {KindMoji, 600, 0, 3, 1, 3},        {KindTen, 600, 5, 3, 1, 3},
        {KindTen, 600, 100, 3, 100, 3},     {KindSolid, 600, 0, 10, 0, 10},
        {KindSolid, 600, 0, 11, 0, 0},      {KindSen, 600, 1, 10, 1, 0},
        {KindBlock, 600, 77, 999, 77, 999}, {KindBlockDef, 400, 35, 120, 35, 120},
        {KindSunpou, 400, 35, 110, 35, 8},
    };
    for (const auto& c : cases) {
        TEntJwwBase h = Head(KindSen);
        h.PenStyle = c.PenStyle;
        h.PenColor = c.PenColor;
        TEntJwwBase w = CorrectedHead(c.Version, h, c.Kind);
        EXPECT_EQ(w.PenStyle, c.WrittenStyle) << "kind " << c.Kind << " style " << int(c.PenStyle);
        EXPECT_EQ(w.PenColor, c.WrittenColor) << "kind " << c.Kind << " colour " << c.PenColor;
    }
    // Numbers out of range are written as 0, not cut to the nearest allowed value.
    TEntJwwBase h = Head(KindSen, 16, 17);
    h.PenWidth = 40000;
    TEntJwwBase w = CorrectedHead(600, h, KindSen);
    EXPECT_EQ(w.Layer, 0);
    EXPECT_EQ(w.LayerGroup, 0);
    EXPECT_EQ(w.PenWidth, 0);
}

TEST(ObjectStream, ConditionalFieldsFollowTheRecordsOwnValues) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    TEntJwwTen plain = Point(1, 1);
    plain.Base.PenStyle = 5; // written as 1, without the code fields
    plain.Code = 9;
    doc.AppendTen(plain);
    doc.AppendTen(Point(2, 2, true));
    doc.AppendSolid(Solid(0, 0, 1, 1, false));
    doc.AppendSolid(Solid(0, 0, 1, 1, true));
    // The second point takes 20 bytes more than the first, and the second solid 4 more. Reader and
    // writer must decide alike from the values already in the record, or everything after it would
    // be read from the wrong place.
    auto bytes = StreamBytes(doc, 600);
    // count 2 + new-class tag "CDataTen" 14 + point 35 + ref 2 + point 55 +
    // new-class tag "CDataSolid" 16 + solid 79 + ref 2 + solid 83 + definitions 2.
    EXPECT_EQ(bytes.size(), 2u + 14 + 35 + 2 + 55 + 16 + 79 + 2 + 83 + 2);
    TJwwData back;
    ASSERT_TRUE(Ok(RoundTrip(doc, 600, back)));
    EXPECT_EQ(back.Points()[0].Base.PenStyle, 1);
    // The 9 set above is lost on purpose: with style 5 corrected to 1 the code is not written, so
    // the loader has nothing to read.
    EXPECT_EQ(back.Points()[0].Code, 0);
    EXPECT_EQ(back.Points()[0].Scale, 1.0); // a point of the drawing's own list
    EXPECT_EQ(back.Points()[1].Scale, 2.0);
    EXPECT_EQ(back.Solids()[0].Color, 0);
    EXPECT_EQ(back.Solids()[1].Color, 0x123456);
}

TEST(ObjectStream, TextsAreCleanedAndCut) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendMoji(Text(0, 0, std::string(300, 'x')));
    doc.AppendMoji(Text(0, 0, "a\tb"));
    doc.AppendMoji(Text(0, 0, "^m"));
    auto bytes = FileBytes(doc, 600);
    // The 300-byte text is written in the long form; reading cuts it to 255.
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromBytes(back, bytes.data(), bytes.size())));
    EXPECT_EQ(back.Texts()[0].Text, std::string(255, 'x'));
    EXPECT_EQ(back.Texts()[1].Text, "ab");
    EXPECT_EQ(back.Texts()[2].Text, " ");
    // Only the cut to 255 may change the size. A length of 255 still needs the long form, so
    // exactly 45 bytes go. The tab and the "^m" must already have been replaced by the first save,
    // otherwise the second would be shorter still.
    EXPECT_EQ(FileBytes(back, 600).size(), bytes.size() - 300 + 255);
}

TEST(ObjectStream, KindZeroEntriesProduceNothing) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    doc.AppendEnko(Arc(0, 0, 1));
    doc.AppendSen(Line(2, 2, 3, 3));
    doc.DeleteEntry(1); // deleted, record left in place
    auto bytes = StreamBytes(doc, 600);
    // The count is 2, not the 3 entries of the order list, and the class of the deleted arc is not
    // introduced either.
    auto expected = Concat({{0x02, 0x00, 0xFF, 0xFF, 0x58, 0x02, 0x08, 0x00},
                            Ascii("CDataSen"),
                            LineRecord(doc.Lines()[0], 600),
                            {0x01, 0x80},
                            LineRecord(doc.Lines()[1], 600),
                            {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);
}

TEST(ObjectStream, CutOffFileKeepsCompleteRecordsAndSaysWhere) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int i = 0; i < 1500; ++i)
        doc.AppendSen(Line(i, 0, i, 1));
    auto bytes = FileBytes(doc, 600);
    // Taken off are the empty definition list, the last 300 lines and 20 bytes of the one before
    // them. That leaves 1,199 whole lines and 27 of the 47 record bytes of the next, under a count
    // that still says 1,500.
    bytes.resize(bytes.size() - 2 - 49 * 300 - 20); // inside line 1,200 (tag + record = 49)
    TJwwData back;
    TStatus status = LoadFromBytes(back, bytes.data(), bytes.size());
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Stage, TLoadStage::Entities);
    EXPECT_EQ(back.LineCount(), 1199);
    // The half-read line must appear neither in the line list nor in the order list, or an order
    // entry would point to a record that is not there.
    EXPECT_EQ(back.ObjectCount(), 1199);
    EXPECT_EQ(back.Lines()[1198].StartX, 1198);
    EXPECT_NE(status.Message.find("cut off inside entity 1,200 of 1,500"), std::string::npos)
        << status.Message;
    // What was read can still be written.
    std::vector<unsigned char> again;
    EXPECT_TRUE(Ok(SaveToBytes(back, again, 600)));
}

TEST(ObjectStream, UnknownClassTagFailsAtOnce) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    auto bytes = FileBytes(doc, 600);
    // Back from the end: 2 bytes of definition list, the 47-byte record and the 14-byte tag, which
    // is FF FF, version, name length and eight letters. The name therefore starts at tag + 6, and
    // its S is at tag + 11.
    std::size_t tag = bytes.size() - 2 - 47 - 14;
    // If the layout changes, this stops the test before it damages some other byte and passes for
    // the wrong reason.
    ASSERT_EQ(bytes[tag + 6], 'C');
    bytes[tag + 11] = 'X'; // "CDataXen"
    TJwwData back;
    TStatus status = LoadFromBytes(back, bytes.data(), bytes.size());
    EXPECT_FALSE(status);
    EXPECT_EQ(back.LineCount(), 0);
    EXPECT_NE(status.Message.find("unknown object class"), std::string::npos) << status.Message;
    // A reference to a class that was never introduced.
    bytes[tag] = 0x05;
    bytes[tag + 1] = 0x80;
    EXPECT_FALSE(LoadFromBytes(back, bytes.data(), bytes.size()));
}

TEST(ObjectStream, HostileCountsDoNotReserveMemory) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    auto bytes = FileBytes(doc, 600);
    // Announce four billion entities in a file that holds none.
    bytes.resize(bytes.size() - 4);
    // The two empty counts were cut off above. FF FF in place of a count says that a four-byte
    // count follows, and the file ends right after that.
    for (unsigned char b : {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F})
        bytes.push_back(b);
    TJwwData back;
    EXPECT_FALSE(LoadFromBytes(back, bytes.data(), bytes.size()));
    // Memory has to grow with the records actually read, not with the number the file announces.
    EXPECT_LT(back.Orders().capacity(), 1000u);
    EXPECT_EQ(back.ObjectCount(), 0);
}

TEST(ObjectStream, ABigListWrittenOnSeveralThreadsIsTheListWrittenOnOne) {
    // Kinds introduced far into the list, a deleted entry and Unicode texts
    // on both sides of the pieces the threads take.
    TJwwData doc;
    MakeDrawing(doc, 700);
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        if (i == 90001)
            doc.AppendEnko(Arc(i, 0, 1));
        else if (i == 120007 || i == 150011)
            doc.AppendMoji(UnicodeTextRecord(i, 0, "図面 " + std::to_string(i)));
        else if (i == 170003)
            doc.AppendSolid(Solid(i, 0, 1, 1));
        else
            doc.AppendSen(Line(i, 0, i + 1, 1));
    }
    doc.DeleteEntry(100000);
    struct TWritten {
        std::vector<unsigned char> Bytes;
        ByteWriter::TMarkerWriting Markers;
        TStreamState State;
    };
    auto write = [&](unsigned threads) {
        SetWorkerThreads(threads);
        ByteWriter w;
        // With four bytes in front, a position counted from the start of the list differs from one
        // counted from the start of the stream, so a wrong base shows in the marker check.
        w.Write("head", 4); // the list does not start the stream
        TStreamState st;
        st.Version = 700;
        WriteEntityList(w, st, doc, {});
        SetWorkerThreads(0);
        return TWritten{w.Bytes(), w.Markers, st};
    };
    const TWritten one = write(1);
    const TWritten several = write(7);
    EXPECT_TRUE(one.Bytes == several.Bytes);
    // The last Unicode text is three quarters into the list.
    EXPECT_GT(one.Markers.LastUnicodeEnd, int64_t(one.Bytes.size() / 2));
    EXPECT_LT(one.Markers.LastUnicodeEnd, int64_t(one.Bytes.size() * 9 / 10));
    // Each thread sees only its own piece, and the last pieces hold no Unicode text. The joined
    // result must still give the last one in stream order, as a position in the whole stream.
    EXPECT_EQ(several.Markers.LastUnicodeEnd, one.Markers.LastUnicodeEnd);
    // The state is handed back to the caller, so whatever is written after the list with it would
    // number its classes differently if the threads left other values.
    EXPECT_EQ(several.State.RunningIndex, one.State.RunningIndex);
    EXPECT_EQ(several.State.ClassNumber, one.State.ClassNumber);

    // And the same bytes reach a file, whose writer sends big pieces on
    // without copying them.
    SetWorkerThreads(7);
    TempDir dir;
    const std::string path = (dir / "big.jww").string();
    ASSERT_TRUE(Ok(SaveToFile(doc, path, 700)));
    SetWorkerThreads(0);
    std::vector<unsigned char> inMemory;
    ASSERT_TRUE(Ok(SaveToBytes(doc, inMemory, 700)));
    EXPECT_TRUE(ReadFileBytes(path) == inMemory);
}
