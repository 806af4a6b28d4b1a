// The view of an entry of the last run: its log line, its figures or why it
// failed, broken into lines between phrases only, and its picture.
#include "batch/detailtext.h"
#include "blocks/explode.h"
#include "messages/language.h"
#include "picture/svgpicture.h"
#include "window/entrycontent.h"
#include "window/windowfixture.h"

namespace vellimor::test {
namespace {

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Where a detail line may be broken: after these marks, or before the reason.
const char* const BreakMarks[] = {"、", "。", ",", ";"};
const char* const ReasonStarts[] = {"理由：", "reason: "};

bool EndsAPhrase(const std::string& line) {
    for (const char* m : BreakMarks)
        if (EndsWith(line, m))
            return true;
    return false;
}

bool StartsTheReason(const std::string& line) {
    for (const char* r : ReasonStarts)
        if (StartsWith(line, r))
            return true;
    return false;
}

// lines is detail broken between its phrases only, each at most columns
// wide unless it is one phrase, the reason on a line of its own.
void ExpectBrokenBetweenPhrases(const std::vector<std::string>& lines, const std::string& detail,
                                int columns) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE(line);
        joined += line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        const bool last = i + 1 == lines.size();
        if (!last) {
            EXPECT_TRUE(EndsAPhrase(line) || StartsTheReason(lines[i + 1]));
        }
        if (TextColumns(line) > columns) {
            // One phrase: no mark before its end.
            for (const std::string m : {"、", "。", ", ", "; "}) {
                const std::size_t at = line.find(m);
                EXPECT_TRUE(at == std::string::npos || at + m.size() == line.size()) << m;
            }
        }
        for (const char* r : ReasonStarts) {
            const std::size_t at = line.find(r);
            EXPECT_TRUE(at == std::string::npos || at == 0) << "the reason starts a line";
        }
    }
    EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(detail));
}

TEST(EntryDetailLines, BreakOnlyBetweenPhrases) {
    const TLanguage before = CurrentLanguage();
    TEntryReport figures;
    figures.Outcome = TEntryOutcome::Converted;
    figures.Trimmed = true;
    const int64_t deleted[] = {556, 12, 3, 6, 2, 1};
    for (int kind = KindSen; kind <= KindSolid; ++kind) {
        figures.Figures.Kinds[std::size_t(kind)].Deleted = deleted[kind - KindSen];
        figures.Figures.Kinds[std::size_t(kind)].Kept = 10;
    }
    figures.Figures.InsertsDissolved = 0;
    figures.Figures.ImagesBefore = 3;
    figures.Figures.ImagesKept = 1;
    TEntryReport partial = figures;
    partial.Outcome = TEntryOutcome::Partial;
    partial.Reason = "[注意]異常ファイル？変換続行";
    partial.Cause = "entity list cut off inside entity 104 of 2,539 at offset 0x4DEE";
    TEntryReport failed;
    failed.Reason = "[Error]JWW形式ファイルではない";

    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SetLanguage(language);
        for (const TEntryReport* report : {&figures, &partial, &failed}) {
            const std::string detail = DetailLine(*report);
            for (const int columns : {8, 24, 40, 64, 500}) {
                SCOPED_TRACE(detail + " in " + std::to_string(columns) + " columns");
                const std::vector<std::string> lines = DetailLines(*report, columns);
                ExpectBrokenBetweenPhrases(lines, detail, columns);
                // Wide enough, the figures take one line and the reason another.
                const bool reason =
                    report->Outcome != TEntryOutcome::Converted && !ReasonText(*report).empty();
                if (columns == 500) {
                    EXPECT_EQ(lines.size(), std::size_t(report->Trimmed) + std::size_t(reason));
                }
            }
        }
    }
    // The figures the window shows most: the count of dissolved blocks
    // stays on one line with its caption.
    SetLanguage(TLanguage::Japanese);
    TEntryReport plain;
    plain.Outcome = TEntryOutcome::Converted;
    plain.Trimmed = true;
    plain.Figures.Kinds[KindSen] = {600, 0, 556, 50};
    plain.Figures.Kinds[KindMoji] = {18, 0, 6, 12};
    const std::vector<std::string> lines = DetailLines(plain, 32);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "削除 562（線 556・文字 6）、");
    EXPECT_EQ(lines[1], "保持 62、分解したブロック 0");
    SetLanguage(before);
}

class TWindowEntryView : public TWindowFixture {
  protected:
    // Opens the view of every list entry after a run, as the user does, and
    // checks it against the run's report and log and against what the
    // trimming pass does to the drawing; answers the entries that lost any
    // entity.
    int CheckEveryEntry() {
        int withDeletions = 0;
        const std::vector<TShownLine> log = EntryLog();
        for (int row = 0; row < Model->Sources().Count(); ++row) {
            const std::string source = Model->Sources().Entries()[std::size_t(row)];
            SCOPED_TRACE(source);
            const std::size_t shown = View->EntryViews.size();
            Model->EntryActivated(row);
            if (View->EntryViews.size() != shown + 1) {
                ADD_FAILURE() << "no view opened";
                continue;
            }
            const TEntryContent& view = View->EntryViews.back();
            EXPECT_EQ(view.Title, source);
            const TEntryReport& report = Model->EntryReports()[std::size_t(row)];
            EXPECT_EQ(report.Source, source);
            // How it ended: its line of the log, in its colour.
            EXPECT_EQ(view.Outcome, log[std::size_t(row) + 1].Text);
            EXPECT_EQ(view.OutcomeColour, log[std::size_t(row) + 1].Colour);
            // The detail line of the command line, broken between phrases.
            ExpectBrokenBetweenPhrases(view.Lines, DetailLine(report), 64);
            if (!report.Trimmed) {
                EXPECT_EQ(report.Outcome, TEntryOutcome::Failed);
                EXPECT_EQ(view.Picture, nullptr);
                EXPECT_EQ(view.OutcomeColour, TLogColour::Red);
                EXPECT_NE(view.Outcome.find("[Error]"), std::string::npos);
                continue;
            }
            // ... and they are what the trimming pass does to the drawing,
            // whose picture is the one shown.
            TBindImageStore images;
            TJwwData doc(images);
            (void)LoadFromFile(doc, source);
            const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
            EXPECT_EQ(report.Figures.Total(&TKindFigures::Deleted), cut.Deleted);
            EXPECT_EQ(report.Figures.Total(&TKindFigures::Kept), cut.Kept);
            const std::string picture =
                DrawSvgPicture(doc, &cut.DeletedEntries, CatalogueLegend(source));
            images.RemoveWorkFolder();
            if (view.Picture == nullptr) {
                ADD_FAILURE() << "no picture";
                continue;
            }
            EXPECT_TRUE(DrawSvgPicture(*view.Picture) == picture)
                << "not the picture of the trimmed drawing";
            withDeletions += cut.Deleted > 0;
        }
        return withDeletions;
    }
    // The log's lines without the detail lines.
    std::vector<TShownLine> EntryLog() const {
        std::vector<TShownLine> lines;
        for (const TShownLine& line : View->Log)
            if (!StartsWith(line.Text, " "))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(TWindowEntryView, ShowsTheRunsLineFiguresAndPictureOfTheEntry) {
    CopyExamples("src");
    const std::string bad = Touch("src/not-a-drawing.jww");
    TWindowModel& m = Open({Path("src"), Path("src/missing.jww")});
    ASSERT_EQ(m.Sources().Count(), 6);
    m.EntryActivated(0); // nothing ran yet
    m.EntryActivated(-1);
    EXPECT_TRUE(View->EntryViews.empty());
    WriteInto(2);
    RunBatch();
    ASSERT_EQ(m.EntryReports().size(), 6u);
    EXPECT_EQ(m.EntryReports()[2].Source, Path("src/missing.jww"));
    EXPECT_EQ(m.EntryReports()[3].Source, bad);

    // Every drawing but the two failed ones loses entities outside its paper.
    EXPECT_EQ(CheckEveryEntry(), 4);
    m.EntryActivated(6);
    EXPECT_EQ(View->EntryViews.size(), 6u);

    // An entry added after the run was not taken up by it.
    m.Drop({Touch("added.jww")});
    m.EntryActivated(0);
    EXPECT_EQ(View->EntryViews.size(), 6u);
}

TEST_F(TWindowEntryView, RealDrawingsShowTheirFiguresAndPicture) {
    VELLIMOR_REQUIRE_CORPUS();
    CopyCorpus("src");
    TWindowModel& m = Open({Path("src")});
    WriteInto(2);
    RunBatch();
    ASSERT_EQ(int(m.EntryReports().size()), m.Sources().Count());
    CheckEveryEntry();
}

TEST_F(TWindowEntryView, FiguresAreInTheWindowsLanguage) {
    const struct {
        TLanguage Language;
        const char* Figures; // the figures' start in that language
        const char* Outcome; // the failed entry's log line after its name
    } cases[] = {
        {TLanguage::Japanese, "削除 ", "...[Error]JWW形式ファイルではない"},
        {TLanguage::English, "deleted ", "...[Error]not a JWW file"},
    };
    const std::vector<std::string> sources = CopyExamples("src");
    const std::string bad = Touch("bad.jww");
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Language));
        SetLanguage(c.Language);
        Open({bad, sources[3]});
        WriteInto(2);
        RunBatch();
        Model->EntryActivated(1);
        Model->EntryActivated(0);
        ASSERT_EQ(View->EntryViews.size(), 2u);
        ASSERT_FALSE(View->EntryViews[0].Lines.empty());
        EXPECT_TRUE(StartsWith(View->EntryViews[0].Lines[0], c.Figures))
            << View->EntryViews[0].Lines[0];
        // The failed entry's log line says all there is.
        EXPECT_TRUE(View->EntryViews[1].Lines.empty());
        EXPECT_EQ(View->EntryViews[1].Outcome, bad + c.Outcome);
    }
}

} // namespace
} // namespace vellimor::test
