#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "blocks/blocktree.h"
#include "document/jwwdata.h"
#include "geometry/numeric.h"
#include "support/entitycompare.h"
#include "support/entityfixtures.h"
#include "support/languagesetting.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

using namespace vellimor::fixture;
constexpr double Pi = std::numbers::pi;

class TRecordingSink : public TStatusSink {
  public:
    void SetStatus(const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

TEST(PaperFrame, CodesGiveTheirSizesAndUnknownCodesA0) {
    struct Case {
        int32_t code;
        double w, h;
    } cases[] = {{0, 1189, 841},    {4, 297, 210},       {5, 1189, 841},  {6, 1189, 841},
                 {7, 1189, 841},    {-1, 1189, 841},     {20, 1189, 841}, {8, 1682, 1189},
                 {12, 10000, 7073}, {14, 100000, 70732}, {15, 1189, 841}};
    for (const Case& c : cases) {
        double w = 0, h = 0;
        PaperSizeMM(c.code, w, h);
        EXPECT_EQ(w, c.w) << c.code;
        EXPECT_EQ(h, c.h) << c.code;
    }
    const TRect a4 = TestFrame(4);
    EXPECT_EQ(a4.XMin, -297.0 / 2 - 1e-8);
    EXPECT_EQ(a4.YMin, -105.0 - 1e-8);
    EXPECT_EQ(a4.XMax, 148.5 + 1e-8);
    EXPECT_EQ(a4.YMax, 105.0 + 1e-8);
}

// One entity on A4; whether the pass keeps it.
struct TShapeCase {
    const char* name;
    std::function<void(TJwwData&)> add;
    bool kept;
};

TEntJwwSunpou DimensionFarRight(uint16_t sxfMode) {
    TEntJwwSunpou d;
    d.DimLine = Line(300, 0, 400, 0);
    d.DimText = Text("100", 340, 2, 360, 2, 2, 2);
    d.SxfMode = sxfMode;
    d.AuxLine1 = Line(300, 0, 0, 0); // reaches into the paper
    d.AuxLine2 = Line(400, 0, 400, 10);
    return d;
}

const double HalfDiagonal = std::hypot(148.5, 105.0);

const TShapeCase ShapeCases[] = {
    {"line crossing the paper", [](TJwwData& d) { d.AppendSen(Line(-1000, 0, 1000, 0)); }, true},
    {"line on the right edge", [](TJwwData& d) { d.AppendSen(Line(148.5, -10, 148.5, 10)); }, true},
    {"line just right of the edge",
     [](TJwwData& d) { d.AppendSen(Line(148.5 + 1e-6, -10, 148.5 + 1e-6, 10)); }, false},
    {"line past the corner", [](TJwwData& d) { d.AppendSen(Line(-300, 0, 0, 300)); }, false},
    {"point within the growth", [](TJwwData& d) { d.AppendTen(Point(148.5 + 1e-9, 0)); }, true},
    {"point outside", [](TJwwData& d) { d.AppendTen(Point(149, 0)); }, false},
    {"circle enclosing the paper",
     [](TJwwData& d) { d.AppendEnko(Arc(0, 0, 2 * HalfDiagonal, 0, 0, 1)); }, false},
    {"small circle inside", [](TJwwData& d) { d.AppendEnko(Arc(0, 0, 10, 0, 0, 1)); }, true},
    {"half circle reaching in", [](TJwwData& d) { d.AppendEnko(Arc(300, 0, 200, Pi / 2, Pi)); },
     true},
    {"half circle short of the paper",
     [](TJwwData& d) { d.AppendEnko(Arc(300, 0, 100, Pi / 2, Pi)); }, false},
    {"half circle turned away", [](TJwwData& d) { d.AppendEnko(Arc(300, 0, 200, Pi / 2, -Pi)); },
     false},
    {"ellipse tilted into the paper",
     [](TJwwData& d) { d.AppendEnko(Arc(250, 0, 200, 0, 0, 1, 0.1, 0)); }, true},
    {"ellipse tilted away",
     [](TJwwData& d) { d.AppendEnko(Arc(250, 0, 200, 0, 0, 1, 0.1, Pi / 2)); }, false},
    {"text box reaching up into the paper",
     [](TJwwData& d) { d.AppendMoji(Text("abc", 0, -200, 50, -200, 5, 100)); }, true},
    {"text box short of the paper",
     [](TJwwData& d) { d.AppendMoji(Text("abc", 0, -200, 50, -200, 5, 50)); }, false},
    {"vertical text across by its width",
     [](TJwwData& d) { d.AppendMoji(Text("abc", 0, -200, 50, -200, 100, 5, FlagVerticalText)); },
     true},
    {"text box enclosing the paper",
     [](TJwwData& d) { d.AppendMoji(Text("abc", -200, -200, 200, -200, 5, 400)); }, false},
    {"image right of the paper",
     [](TJwwData& d) { d.AppendMoji(Text("^@BMpic.bmp,100,50", 200, 0, 210, 0)); }, false},
    {"image reaching into the paper",
     [](TJwwData& d) { d.AppendMoji(Text("^@BMpic.bmp,100,50", 100, 0, 300, 0)); }, true},
    {"image turned into the paper",
     [](TJwwData& d) { d.AppendMoji(Text("^@BMpic.bmp,100,50,0,0,1,180", 200, 0, 210, 0)); }, true},
    {"image of one number",
     [](TJwwData& d) { d.AppendMoji(Text("^@BMpic.bmp,60", 100, -160, 0, 0)); }, true},
    {"dimension held by its auxiliary line",
     [](TJwwData& d) { d.AppendSunpou(DimensionFarRight(1)); }, true},
    {"dimension without auxiliary lines", [](TJwwData& d) { d.AppendSunpou(DimensionFarRight(0)); },
     false},
    {"quadrilateral enclosing the paper",
     [](TJwwData& d) { d.AppendSolid(Solid(1, -200, -200, 200, -200, 200, 200, -200, 200)); },
     false},
    {"triangle crossing",
     [](TJwwData& d) { d.AppendSolid(Solid(1, 0, 0, 300, 0, 300, 300, 300, 300)); }, true},
    {"degenerate solid tested by its first edge",
     [](TJwwData& d) { d.AppendSolid(Solid(1, 200, 0, 300, 0, 300, 0, 0, 0)); }, false},
    {"disc around the paper",
     [](TJwwData& d) { d.AppendSolid(Solid(101, 0, 0, 2 * HalfDiagonal, 1, 0, 0, 0, 100)); },
     false},
    {"sector with its tip inside",
     [](TJwwData& d) { d.AppendSolid(Solid(101, 0, 0, 400, 1, 0, 0, Pi / 2, 0)); }, true},
    {"sector entirely right",
     [](TJwwData& d) { d.AppendSolid(Solid(101, 300, 0, 100, 1, 0, 0, Pi / 2, 0)); }, false},
    {"ellipse segment whose chord crosses",
     [](TJwwData& d) { d.AppendSolid(Solid(101, 0, 0, 400, 1, 0, 0, Pi, 5)); }, true},
    {"ellipse segment whose chord misses",
     [](TJwwData& d) { d.AppendSolid(Solid(101, 0, 0, 400, 1, 0, Pi / 4, Pi / 2, 5)); }, false},
    {"arc corner solid whose corner reaches in",
     [](TJwwData& d) { d.AppendSolid(Solid(101, -300, -300, 200, 1, 0, 0, Pi / 2, 1)); }, true},
    {"arc corner solid outside",
     [](TJwwData& d) { d.AppendSolid(Solid(101, -400, -400, 200, 1, 0, 0, Pi / 2, 1)); }, false},
    {"ring around the paper",
     [](TJwwData& d) { d.AppendSolid(Solid(105, 0, 0, 400, 1, 0, 0, 0, 300)); }, false},
    {"ring of inner radius 0 around an outside centre",
     [](TJwwData& d) { d.AppendSolid(Solid(106, 400, 0, 50, 0.5, 0, 0, 0, 0)); }, false},
    {"ring of inner radius 0 around an inside centre",
     [](TJwwData& d) { d.AppendSolid(Solid(106, 0, 0, 400, 0.5, 0, 0, 0, 0)); }, true},
    {"arc solid with full mark",
     [](TJwwData& d) { d.AppendSolid(Solid(111, 0, 0, 10, 1, 0, 0, 0, 1)); }, true},
};

TEST(CutOutsidePaper, DecidesEachShape) {
    for (const TShapeCase& c : ShapeCases) {
        SCOPED_TRACE(c.name);
        TJwwData doc;
        StartDrawing(doc, 4);
        c.add(doc);
        const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(s.Status) << s.Status.Message;
        EXPECT_EQ(doc.EntityCount(), c.kept ? 1 : 0);
        EXPECT_EQ(doc.Orders().at(0).Kind == KindNone, !c.kept);
        EXPECT_EQ(s.Deleted, c.kept ? 0 : 1);
        EXPECT_EQ(s.Kept, c.kept ? 1 : 0);
    }
}

TEST(CutOutsidePaper, DeletingKeepsTheRecordAndLowersTheCount) {
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.AppendSen(Line(-1000, 0, 1000, 0));
    doc.AppendSen(Line(500, 0, 600, 0));
    doc.AppendSen(Line(0, 0, 1, 1));

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(doc.LineCount(), 2);
    ASSERT_EQ(doc.Lines().size(), 3u);
    EXPECT_EQ(doc.Lines()[1].StartX, 500);
    EXPECT_EQ(doc.Lines()[0].StartX, -1000); // kept whole, not clipped
    EXPECT_EQ(doc.Lines()[0].EndX, 1000);
    EXPECT_EQ(doc.Orders()[1].Kind, KindNone);
    EXPECT_EQ(doc.Orders()[1].Index, 1);
    EXPECT_EQ(doc.Orders()[2].Kind, KindSen);
    EXPECT_EQ(doc.ObjectCount(), 3);
}

TEST(CutOutsidePaper, ReportsProgressEveryHundredEntries) {
    struct Case {
        TLanguage Language;
        std::vector<std::string> Texts;
    };
    const Case cases[] = {
        {TLanguage::Japanese,
         {"ブロック分解中です", "ファイル変換中です（1／250）", "ファイル変換中です（101／250）",
          "ファイル変換中です（201／250）"}},
        {TLanguage::English,
         {"Dissolving the blocks", "Converting (1/250)", "Converting (101/250)",
          "Converting (201/250)"}},
    };
    for (const Case& c : cases) {
        test::TLanguageScope language(c.Language);
        TJwwData doc;
        StartDrawing(doc, 4);
        for (int i = 0; i < 250; ++i)
            doc.AppendTen(Point(0, 0));
        TRecordingSink sink;
        const TCutSummary s =
            CutOutsidePaper(doc, ExplodeBlocks(doc, DefaultExplodeMemoryLimit, &sink), &sink);
        EXPECT_TRUE(s.Status) << s.Status.Message;
        EXPECT_EQ(sink.Texts, c.Texts);
    }
}

TEST(CutOutsidePaper, DeletesInDrawingOrderAcrossThreadsAndTheirPieces) {
    // Entries outside the paper at the ends of the words and pieces of work
    // the tests are shared in, and one in every seven elsewhere.
    constexpr int32_t n = 10'000;
    const std::vector<int32_t> edges = {0, 63, 64, 4095, 4096, 8191, 8192, n - 1};
    auto isOutside = [&](int32_t i) {
        return i % 7 == 3 || std::find(edges.begin(), edges.end(), i) != edges.end();
    };
    TJwwData doc;
    StartDrawing(doc, 4);
    std::vector<int32_t> want;
    for (int32_t i = 0; i < n; ++i) {
        if (isOutside(i)) {
            want.push_back(i);
            doc.AppendSen(Line(1000, 0, 1001, 0));
        } else {
            doc.AppendSen(Line(0, 0, 1, 1));
        }
    }
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    std::vector<int32_t> got;
    for (const TDeletedEntry& d : s.DeletedEntries) {
        got.push_back(d.Position);
        EXPECT_EQ(d.Entry.Kind, KindSen);
        EXPECT_EQ(d.Entry.Index, d.Position);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(s.Deleted, int64_t(want.size()));
    EXPECT_EQ(doc.LineCount(), n - int32_t(want.size()));
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(doc.Orders()[std::size_t(i)].Kind, isOutside(i) ? KindNone : KindSen) << i;
}

TEST(CutOutsidePaper, ExplodesInsertsAndJudgesTheirCopies) {
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.AppendSen(Line(0, 0, 1, 0));
    doc.AppendSen(Line(1000, 0, 1001, 0));
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    DefLine(def, Line(0, 0, 10, 0));
    DefLine(def, Line(350, 0, 360, 0));
    doc.AppendBlock(Insert(1, 0, 0));
    doc.AppendBlock(Insert(1, -500, 0));

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(s.EntitiesBefore, 4);
    EXPECT_EQ(s.Copies, 4);
    // Outside: the drawing's far line, (350..360) of the first insert and
    // (-500..-490) of the second; (-150..-140) of the second crosses the edge.
    EXPECT_EQ(s.Deleted, 3);
    EXPECT_EQ(s.Kept, 3);
    EXPECT_EQ(doc.LineCount(), 3);
    EXPECT_EQ(doc.InsertCount(), 0);
    EXPECT_EQ(doc.BlockDefCount(), 0);
    const int kinds[] = {KindSen, KindNone, KindNone, KindNone,
                         KindSen, KindNone, KindNone, KindSen};
    ASSERT_EQ(doc.ObjectCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(doc.Orders()[size_t(i)].Kind, kinds[i]) << i;
}

TEST(CutOutsidePaper, InsertsPlacingNoDefinitionGoUncounted) {
    // An insert of a number no definition has dissolves into nothing: it
    // goes without being counted as deleted.
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.AppendBlock(Insert(1, 0, 0));
    doc.AppendSen(Line(0, 0, 1, 0));
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(doc.Orders()[0].Kind, KindNone);
    EXPECT_EQ(doc.InsertCount(), 0);
    EXPECT_EQ(s.Deleted, 0);
    EXPECT_EQ(s.Kept, 1);
}

TEST(CutOutsidePaper, FailedExplosionDeletesNothing) {
    // Inserts nesting far over the tree's ceiling. A line outside the paper
    // shows that the pass stops before judging anything.
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.AppendSen(Line(0, 0, 1, 1));
    doc.AppendSen(Line(500, 0, 600, 0));
    AddTooDeepInserts(doc);
    const TEntityLists before = doc;

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    EXPECT_FALSE(s.Status);
    EXPECT_FALSE(s.Status.OutOfMemory);
    EXPECT_EQ(s.Status.Stage, TLoadStage::BlockTree);
    EXPECT_FALSE(s.Status.Message.empty());
    EXPECT_EQ(s.EntitiesBefore, 3);
    EXPECT_EQ(s.Copies, 0);
    EXPECT_EQ(s.Deleted, 0);
    EXPECT_EQ(s.Kept, 3);
    EXPECT_EQ(doc.LineCount(), 2);
    EXPECT_EQ(doc.InsertCount(), 1);
    EXPECT_EQ(doc.BlockDefCount(), 10);
    ASSERT_EQ(doc.ObjectCount(), before.ObjectCount());
    for (size_t i = 0; i < before.Orders().size(); ++i) {
        EXPECT_EQ(doc.Orders()[i].Kind, before.Orders()[i].Kind) << i;
        EXPECT_TRUE(
            SameEntity(TEntityRef{&doc, doc.Orders()[i]}, TEntityRef{&before, before.Orders()[i]}))
            << i;
    }
}

TEST(ArcOutside, SweepsOfManyTurnsAndNonFiniteSweepsEnd) {
    const TRect a4 = TestFrame(4);
    using enum TFrameTest;
    // The right half of a circle whose left half reaches into the paper,
    // written with five extra turns.
    EXPECT_EQ(ArcOutside(a4, 0, TPoint{200, 0}, 60, 1, -Pi / 2, Pi + 10 * Pi, 0), Outside);
    EXPECT_EQ(ArcOutside(a4, 0, TPoint{200, 0}, 60, 1, -Pi / 2, -Pi - 10 * Pi, 0), Inside);
    // A sweep that is not finite is taken as the whole ellipse.
    EXPECT_EQ(ArcOutside(a4, 0, TPoint{200, 0}, 100, 1, 0, INFINITY, 0), Inside);
    EXPECT_EQ(ArcOutside(a4, 0, TPoint{200, 0}, 10, 1, 0, NAN, 0), Outside);
    EXPECT_EQ(ArcOutside(a4, 0, TPoint{200, 0}, 100, 1, 0, 1e300, 0), Inside);
}

TEST(ArcOutside, JudgesTheCurveByItsSeventyTwoChords) {
    const TRect a4 = TestFrame(4);
    using enum TFrameTest;
    struct Case {
        const char* Name;
        int32_t Full;
        TPoint Center;
        double Radius, Start, Sweep;
        TFrameTest Expected;
    } cases[] = {
        // A circle reaching 0.05 into the paper between the samples at 177.5
        // and 182.5 degrees, where its chord stays 0.045 outside; 71 chords
        // would put a sample at 179.96 degrees, inside the paper.
        {"bulge between two samples", 1, {a4.XMax + 100 - 0.05, 0}, 100, Pi / 72, 0, Outside},
        // Only the last chord, ending 0.6 inside the paper, crosses the edge.
        {"end inside after the last chord", 0, {a4.XMax + 50, 0}, 60, 0, 147.5 / 180 * Pi, Inside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArcOutside(a4, c.Full, c.Center, c.Radius, 1, c.Start, c.Sweep, 0), c.Expected)
            << c.Name;
}

TEST(ArcOutside, NearlyEmptyOrFullSweepsAreTheWholeEllipse) {
    const TRect a4 = TestFrame(4);
    using enum TFrameTest;
    struct Case {
        const char* Name;
        TPoint Center;
        double Radius, Start, Sweep;
        TFrameTest Expected;
    } cases[] = {
        // Whole circles crossing the right edge, starting at (300, 0) outside.
        {"empty sweep", {200, 0}, 100, 0, 0, Inside},
        {"sweep of 1e-15", {200, 0}, 100, 0, 1e-15, Inside},
        // A circle of radius 1000 passing the paper's upper right corner
        // within 1e-12. A sweep one unit in the last place short of
        // 2*pi would put the later samples a little earlier, and the chord
        // from the 56th sample would cut the corner; as the whole ellipse,
        // every chord stays outside.
        {"sweep 1e-15 short of a turn",
         {883.3646389803929, 783.21380287080297},
         1000,
         -1,
         2 * Pi - 1e-15,
         Outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArcOutside(a4, 0, c.Center, c.Radius, 1, c.Start, c.Sweep, 0), c.Expected)
            << c.Name;
        EXPECT_EQ(ArcOutside(a4, 1, c.Center, c.Radius, 1, c.Start, 0, 0), c.Expected) << c.Name;
    }
}

TEST(ArcOutside, EllipsePointsTurnExactlyAsRotateDoes) {
    // The shape tests take the tilt's sine and cosine once per ellipse; the
    // points must stay bit for bit those of RotateX and RotateY.
    const double tilts[] = {0, 0.3, Pi / 2, 2.5, -1.1, 6.2, 1e5};
    const double params[] = {0, 0.1, 1, Pi, 4.4, -2};
    for (double tilt : tilts) {
        const TEllipse e(TPoint{12.25, -7.5}, 123.4, 0.37, tilt);
        for (double t : params) {
            const double x = 123.4 * std::cos(t), y = 123.4 * 0.37 * std::sin(t);
            const TPoint p = e.At(t);
            EXPECT_EQ(p.X, RotateX(x, y, 0, 0, tilt) + 12.25) << tilt << " " << t;
            EXPECT_EQ(p.Y, RotateY(x, y, 0, 0, tilt) - 7.5) << tilt << " " << t;
        }
    }
}

} // namespace
} // namespace vellimor
