// The batch run from the window: its settings checks, its questions, its log
// with a detail line under every entry, Esc and closing during a run, and a
// window that goes away while its run is still going.
#include "batch/detailtext.h"
#include "batch/jwwfixtures.h"
#include "batch/pathname.h"
#include "messages/messages.h"
#include "window/windowfixture.h"

namespace vellimor::test {
namespace {

using TWindowRun = TWindowFixture;

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The log lines that are no entry's detail line (those are indented).
std::vector<TShownLine> EntryLines(const std::vector<TShownLine>& log) {
    std::vector<TShownLine> lines;
    for (const TShownLine& line : log) {
        if (!StartsWith(line.Text, " "))
            lines.push_back(line);
    }
    return lines;
}

TEST_F(TWindowRun, SettingsProblemsShowTheirMessagePageAndField) {
    const std::vector<std::string> sources = CopyExamples("src");
    std::filesystem::create_directories(Dir / "out");
    struct Case {
        bool EmptyList;
        int DestMode, CollisionMode;
        std::string DestFolder, MoveFolder;
        std::string Message;
        TWindowPage Page;
        TWindowControl Focus;
    };
    using P = TWindowPage;
    using F = TWindowControl;
    const std::string out = Path("out"), missing = Path("missing");
    const Case cases[] = {
        {true, 0, 1, "", "", "変換元ファイル名の指定を行って下さい。", P::Sources, F::SourceList},
        {false, 1, 1, "", "", "変換先フォルダの入力・指定を行って下さい。", P::Destination,
         F::DestFolder},
        {false, 2, 1, missing, "", "変換先フォルダが存在しません。確認を行って下さい。",
         P::Destination, F::DestFolder},
        {false, 0, 3, "", "", "移動先フォルダの入力・指定を行って下さい。", P::Destination,
         F::MoveFolder},
        {false, 0, 3, "", missing, "移動先フォルダが存在しません。確認を行って下さい。",
         P::Destination, F::MoveFolder},
        {false, 0, 3, "", Path("src"),
         "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。",
         P::Destination, F::MoveFolder},
        {false, 1, 3, out, FolderText(Dir / "out"),
         "変換先フォルダと移動先フォルダを同じにしないで下さい。", P::Destination, F::MoveFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        Open(c.EmptyList ? std::vector<std::string>() : sources);
        View->Controls = {c.DestMode, c.CollisionMode, c.DestFolder, c.MoveFolder};
        RunBatch();
        EXPECT_EQ(View->Messages, std::vector<std::string>{c.Message});
        EXPECT_TRUE(View->Questions.empty());
        EXPECT_EQ(View->Page, c.Page);
        EXPECT_EQ(View->Focused, std::vector<TWindowControl>{c.Focus});
        EXPECT_EQ(View->Clears, 0);
        EXPECT_TRUE(View->Log.empty());
        EXPECT_EQ(View->BusyCalls, (std::vector<bool>{true, false}));
        // What the user typed stays as it was.
        EXPECT_EQ(View->Controls.DestFolder, c.DestFolder);
        EXPECT_TRUE(Names(Dir / "out").empty());
    }
}

TEST_F(TWindowRun, ConvertsEveryDrawingAndLogsEachInItsColourWithItsDetail) {
    const std::vector<std::string> sources = CopyExamples("src");
    const std::string bad = Touch("src/not-a-drawing.jww");
    const std::string gone = Touch("src/removed.jww");
    TWindowModel& m = Open({Path("src")});
    ASSERT_EQ(m.Sources().Count(), 6);
    std::filesystem::remove(gone);
    WriteInto(2);
    RunBatch();

    ASSERT_EQ(View->Questions.size(), 1u);
    EXPECT_EQ(View->Questions[0].Text, "変換開始します。よろしいですか？");
    EXPECT_EQ(View->Questions[0].Kind, TAskKind::Question);
    EXPECT_EQ(View->Questions[0].Default, TAskDefault::Yes);
    EXPECT_EQ(View->Page, TWindowPage::Log);
    EXPECT_EQ(View->Clears, 1);
    EXPECT_EQ(View->BusyCalls, (std::vector<bool>{true, false}));

    const std::vector<TShownLine> lines = EntryLines(View->Log);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(StartsWith(lines.front().Text, "変換開始："));
    EXPECT_EQ(lines.front().Colour, TLogColour::Navy);
    const std::string out = FolderText(Dir / "out");
    const std::vector<TShownLine> entries = {
        {sources[0] + " → " + out + "1_blocks-a3.jww", TLogColour::Black},
        {sources[1] + " → " + out + "2_images-v700.jww", TLogColour::Black},
        {bad + "...[Error]JWW形式ファイルではない", TLogColour::Red},
        {sources[2] + " → " + out + "4_old-v300.jww", TLogColour::Black},
        {sources[3] + " → " + out + "5_plan-a4.jww", TLogColour::Black},
        {gone + "...[Error]ファイルが存在しない", TLogColour::Red},
    };
    EXPECT_EQ(std::vector<TShownLine>(lines.begin() + 1, lines.end() - 1), entries);
    EXPECT_TRUE(StartsWith(lines.back().Text, "変換終了："));
    EXPECT_EQ(lines.back().Colour, TLogColour::Navy);

    // Under each entry's line its detail line, as the command line prints
    // it, when there is one: the converted drawings' figures.
    ASSERT_EQ(m.EntryReports().size(), 6u);
    std::vector<TShownLine> expected = {lines.front()};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        expected.push_back(entries[i]);
        const std::string detail = DetailLine(m.EntryReports()[i]);
        if (!detail.empty())
            expected.push_back({detail, TLogColour::Black});
        if (m.EntryReports()[i].Outcome == TEntryOutcome::Converted) {
            EXPECT_FALSE(detail.empty());
        }
    }
    expected.push_back(lines.back());
    EXPECT_EQ(View->Log, expected);

    EXPECT_EQ(View->Statuses.back(), "変換終了しました。(変換:4、欠落:0、未変換:2　／計:6)");
    EXPECT_EQ(Names(Dir / "out"), (std::vector<std::string>{"1_blocks-a3.jww", "2_images-v700.jww",
                                                            "4_old-v300.jww", "5_plan-a4.jww"}));
    const std::pair<const char*, const char*> written[] = {
        {"1_blocks-a3.jww", "blocks-a3.jww"},
        {"2_images-v700.jww", "images-v700.jww"},
        {"4_old-v300.jww", "old-v300.jww"},
        {"5_plan-a4.jww", "plan-a4.jww"},
    };
    for (const auto& [result, source] : written) {
        SCOPED_TRACE(result);
        EXPECT_EQ(ReadFileBytes(Dir / "out" / result),
                  Converted(SourceDir() / "examples" / source));
    }
    // The bound images went through the window's own work folder, which is
    // empty between runs and goes when the window closes.
    const std::string work = m.ImageFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_TRUE(Names(work).empty());
    EXPECT_TRUE(m.CloseRequested());
    EXPECT_FALSE(std::filesystem::exists(U8(work)));
}

// The window's run keeps to the explosion's memory limit it is given, the
// command line's default unless told otherwise: a drawing of a few kilobytes
// whose nested inserts would take gigabytes to dissolve is refused before
// anything of it is built, and a lower limit refuses a smaller one that the
// default lets through.
TEST_F(TWindowRun, TheExplosionsMemoryLimitRefusesADrawingThatWouldTakeMore) {
    struct Case {
        int Levels;
        int64_t Limit;
        bool Refused;
    };
    const Case cases[] = {
        {7, DefaultExplodeMemoryLimit, true},
        {5, int64_t(1) << 20, true},
        {5, DefaultExplodeMemoryLimit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Levels) + " levels, limit " + std::to_string(c.Limit));
        std::filesystem::remove_all(Dir / "src");
        std::filesystem::remove_all(Dir / "out");
        std::filesystem::create_directories(Dir / "src");
        WriteFileBytes(Dir / "src" / "nest.jww", NestedTextBytes(c.Levels, 12, 200));
        ExplodeMemoryLimit = c.Limit;
        Open({Path("src/nest.jww")});
        WriteInto(2);
        RunBatch();
        const std::vector<TShownLine> lines = EntryLines(View->Log);
        ASSERT_EQ(lines.size(), 3u);
        if (c.Refused) {
            EXPECT_EQ(lines[1], (TShownLine{Path("src/nest.jww") + " → " + FolderText(Dir / "out") +
                                                "1_nest.jww...[Error]ブロック分解のメモリ上限超過",
                                            TLogColour::Red}))
                << lines[1].Text;
            EXPECT_TRUE(Names(Dir / "out").empty());
        } else {
            EXPECT_EQ(lines[1].Colour, TLogColour::Black) << lines[1].Text;
            EXPECT_EQ(Names(Dir / "out"), std::vector<std::string>{"1_nest.jww"});
        }
        EXPECT_TRUE(Model->CloseRequested());
    }
}

TEST_F(TWindowRun, InPlaceOverwriteWarningDefaultsToNo) {
    const std::vector<std::string> sources = CopyExamples("src");
    const auto before = ReadFileBytes(sources[0]);
    TWindowModel& m = Open(sources);
    View->Controls.CollisionMode = 0;
    View->AnswerWarnings = false;
    RunBatch();
    ASSERT_EQ(View->Questions.size(), 2u);
    EXPECT_EQ(View->Questions[0].Default, TAskDefault::Yes);
    const TAsked& warning = View->Questions[1];
    EXPECT_EQ(warning.Text, "変換元と変換先が同じで上書き指定となっており、\r\n"
                            "変換元のファイルは上書変換されます。\r\n"
                            "本当によろしいですか？");
    EXPECT_EQ(warning.Kind, TAskKind::Warning);
    // Enter must not replace every source without a backup.
    EXPECT_EQ(warning.Default, TAskDefault::No);
    EXPECT_EQ(ReadFileBytes(sources[0]), before);
    EXPECT_TRUE(View->Log.empty());
    EXPECT_EQ(View->Page, TWindowPage::Sources);

    // Answered yes, the sources are replaced and no backup is kept.
    View->AnswerWarnings = true;
    RunBatch();
    EXPECT_EQ(ReadFileBytes(sources[0]), Converted(SourceDir() / "examples" / ExampleNames[0]));
    EXPECT_EQ(Names(Dir / "src").size(), 4u);
    EXPECT_EQ(m.EntryReports().size(), 4u);
}

TEST_F(TWindowRun, EscStopsTheRunBeforeTheNextFileAndOtherInputIsIgnored) {
    const std::vector<std::string> sources = CopyExamples("src");
    TWindowModel& m = Open(sources);
    WriteInto(1);
    const std::string extra = Touch("extra.jww");
    View->FilesToChoose = {extra};
    View->Selected = {0};
    bool pressed = false;
    View->OnLogLine = [&](const std::string& line) {
        if (pressed || line != sources[0])
            return;
        pressed = true;
        // Everything but Esc waits for the run to end: nothing is asked,
        // picked, listed or started.
        m.Drop({extra});
        m.ButtonAClick();
        m.ButtonRClick();
        m.ButtonCClick();
        m.Button1Click();
        m.Button3Click();
        m.EntryActivated(0);
        m.Escape();
    };
    RunBatch();
    ASSERT_TRUE(pressed);
    ASSERT_EQ(View->Questions.size(), 1u);
    EXPECT_TRUE(View->Dialogs.empty());
    EXPECT_TRUE(View->EntryViews.empty());
    EXPECT_EQ(m.Sources().Entries(), sources);
    EXPECT_EQ(View->Clears, 1);

    // Drawings are converted side by side: those in hand when Esc came (at
    // least the first, at most all four) finish and are logged in list
    // order; no other one starts.
    const std::vector<std::string> written = Names(Dir / "out");
    const std::size_t k = written.size();
    ASSERT_GE(k, 1u);
    ASSERT_LE(k, 4u);
    EXPECT_EQ(written, std::vector<std::string>(std::begin(ExampleNames),
                                                std::begin(ExampleNames) + long(k)));
    const std::vector<TShownLine> lines = EntryLines(View->Log);
    ASSERT_EQ(lines.size(), k + 2);
    for (std::size_t i = 0; i < k; ++i)
        EXPECT_EQ(lines[i + 1].Text, sources[i] + " → " + FolderText(Dir / "out") + written[i]);
    EXPECT_TRUE(StartsWith(lines[k + 1].Text, "変換中断："));
    EXPECT_EQ(lines[k + 1].Colour, TLogColour::Maroon);
    EXPECT_EQ(View->Statuses.back(),
              "変換中断しました。(変換:" + std::to_string(k) + "、欠落:0、未変換:0　／計:4)");

    // The window takes input again.
    View->AnswerQuestions = false;
    m.ButtonCClick();
    EXPECT_EQ(View->Questions.size(), 2u);
    m.Drop({extra});
    EXPECT_EQ(m.Sources().Count(), 5);
}

TEST_F(TWindowRun, ClosingDuringARunAsksAndClosesOnceTheFilesInHandAreDone) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "stop and close" : "go on");
        const std::vector<std::string> sources = CopyExamples("src" + std::to_string(answer));
        TWindowModel& m = Open(sources);
        std::filesystem::remove_all(Dir / "out");
        WriteInto(1);
        bool asked = false;
        View->OnLogLine = [&](const std::string& line) {
            if (asked || line != sources[0])
                return;
            asked = true;
            View->AnswerQuestions = answer;
            EXPECT_FALSE(m.CloseRequested()) << "the window stays while the run goes on";
            // A second close while the run winds down asks no more.
            if (answer) {
                EXPECT_FALSE(m.CloseRequested());
            }
        };
        RunBatch();
        ASSERT_TRUE(asked);
        ASSERT_EQ(View->Questions.size(), 2u);
        EXPECT_TRUE(StartsWith(View->Questions[1].Text, "変換中です。"));
        EXPECT_EQ(View->Questions[1].Default, TAskDefault::Yes);
        const std::vector<std::string> written = Names(Dir / "out");
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written[0], "blocks-a3.jww");
        if (!answer) {
            EXPECT_EQ(written.size(), 4u);
            EXPECT_EQ(View->Closes, 0);
            continue;
        }
        // The run stopped; the window closed as usual: the settings hold
        // the folder of the run.
        EXPECT_TRUE(StartsWith(EntryLines(View->Log).back().Text, "変換中断："));
        EXPECT_EQ(View->Closes, 1);
        EXPECT_TRUE(View->ClosedNow);
        TWindowSettings stored;
        ASSERT_TRUE(LoadSettings(SettingsPath(), stored));
        EXPECT_EQ(stored.DestMode, 1);
        EXPECT_EQ(stored.DestFolder, FolderText(Dir / "out"));
        EXPECT_FALSE(std::filesystem::exists(U8(m.ImageFolder())));
    }
}

// A stop signal or the session's end while the window waits in a dialog
// takes effect at once: the dialog is ended as cancelled, whatever the view
// would have answered, no further one is shown, a run it would have started
// does not start, and the window closes with its settings written.
TEST_F(TWindowRun, AStopWhileADialogIsOpenEndsItAsCancelledAndCloses) {
    struct Case {
        const char* Name;
        int DestMode, CollisionMode; // of the run; -1: no run, the clear-list question
        bool DestFolder;             // the destination folder is filled in
        std::string Dialog;          // the question or message the stop comes in
    };
    const Case cases[] = {
        {"start question", 1, 1, true, "変換開始します。よろしいですか？"},
        {"in-place warning", 0, 0, false, "変換元と変換先が同じで上書き指定となっており、"},
        {"settings message", 1, 1, false, "変換先フォルダの入力・指定を行って下さい。"},
        {"clear-list question", -1, 1, true, "変換元ファイル一覧を全て解除します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Dir / "config");
        std::filesystem::remove_all(Dir / "src");
        std::filesystem::remove_all(Dir / "out");
        const std::vector<std::string> sources = CopyExamples("src");
        TWindowModel& m = Open(sources);
        std::filesystem::create_directories(Dir / "out");
        View->Controls = {c.DestMode < 0 ? 1 : c.DestMode, c.CollisionMode,
                          c.DestFolder ? Path("out") : "", ""};
        const std::string work = m.ImageFolder();
        int stops = 0;
        auto stopIn = [&](const std::string& text) {
            if (!StartsWith(text, c.Dialog))
                return;
            ++stops;
            // As the stop signal's poll and the session's end do.
            if (m.StopWithoutAsking())
                View->Close();
        };
        View->OnAsk = [&](const TAsked& asked) { stopIn(asked.Text); };
        View->OnTell = stopIn;
        if (c.DestMode < 0) {
            m.ButtonCClick();
            EXPECT_EQ(m.Sources().Count(), 4) << "the list was cleared";
        } else {
            m.Button3Click();
            ASSERT_TRUE(View->RunToEnd());
        }
        ASSERT_EQ(stops, 1);
        EXPECT_EQ(View->Cancels, 1);
        // Nothing was asked after the stop, nothing converted or logged.
        EXPECT_EQ(View->Questions.size() + View->Messages.size(), c.DestMode == 0 ? 2u : 1u);
        EXPECT_TRUE(View->Log.empty());
        EXPECT_TRUE(Names(Dir / "out").empty());
        for (std::size_t i = 0; i < sources.size(); ++i)
            EXPECT_EQ(ReadFileBytes(U8(sources[i])),
                      ReadFileBytes(SourceDir() / "examples" / ExampleNames[i]));
        EXPECT_EQ(View->Closes, 1);
        EXPECT_TRUE(View->ClosedNow);
        EXPECT_TRUE(std::filesystem::exists(U8(SettingsPath())));
        EXPECT_FALSE(std::filesystem::exists(U8(work)));
    }
}

TEST_F(TWindowRun, AWindowDestroyedDuringARunAnswersItsQuestionsNoAndStopsIt) {
    const std::vector<std::string> sources = CopyExamples("src");
    // The start question is still waiting for the window's thread: it is
    // answered no, and nothing is converted.
    TWindowModel& first = Open(sources);
    WriteInto(1);
    const std::string work = first.ImageFolder();
    first.Button3Click();
    EXPECT_TRUE(first.Running());
    Model.reset();
    EXPECT_TRUE(View->Questions.empty());
    EXPECT_TRUE(View->Log.empty());
    EXPECT_TRUE(Names(Dir / "out").empty());
    EXPECT_FALSE(std::filesystem::exists(U8(work)));

    // Gone while converting: the drawings in hand are finished whole, no
    // other one starts, and nothing more reaches the window.
    TWindowModel& second = Open(sources);
    WriteInto(1);
    second.Button3Click();
    ASSERT_TRUE(View->DeliverUntil([&] { return View->Log.size() >= 2; }));
    const std::size_t shown = View->Log.size();
    Model.reset();
    // Nothing still queued was shown on the way out.
    EXPECT_EQ(View->Log.size(), shown);
    const std::vector<std::string> written = Names(Dir / "out");
    ASSERT_LE(written.size(), 4u);
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(Dir / "out" / name), Converted(SourceDir() / "examples" / name));
    }
}

TEST_F(TWindowRun, RealDrawingsAreConvertedInPlaceKeepingBakFiles) {
    VELLIMOR_REQUIRE_CORPUS();
    const std::vector<std::string> sources = CopyCorpus("src");
    TWindowModel& m = Open(sources);
    ASSERT_EQ(m.Sources().Count(), int(sources.size()));
    RunBatch();

    // Every real drawing converts, those of Unicode builds of Jw_cad too; a
    // drawing the reader refused would be red and untouched.
    const std::vector<TShownLine> lines = EntryLines(View->Log);
    ASSERT_EQ(lines.size(), sources.size() + 2);
    int black = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& entry = m.Sources().Entries()[i - 1];
        SCOPED_TRACE(lines[i].Text);
        black += lines[i].Colour == TLogColour::Black;
        const std::filesystem::path path = U8(entry);
        const std::filesystem::path bak = std::filesystem::path(path).replace_extension(".BAK");
        // A drawing with nothing to trim is left as it was, without a backup.
        const std::string unchanged = Message(TMessage::LogUnchanged);
        if (lines[i].Text == entry + " → " + entry + unchanged) {
            EXPECT_FALSE(std::filesystem::exists(bak));
            EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(CorpusDir() / path.filename()));
            continue;
        }
        EXPECT_EQ(lines[i].Text, entry + " → " + entry +
                                     Message(TMessage::LogPreviousFile, {NamePart(ChangeExtension(entry, ".BAK"))}));
        ASSERT_TRUE(std::filesystem::exists(bak));
        EXPECT_EQ(ReadFileBytes(bak), ReadFileBytes(CorpusDir() / path.filename()));
        EXPECT_EQ(ReadFileBytes(path), Converted(bak));
    }
    EXPECT_EQ(black, int(sources.size()));
    EXPECT_EQ(View->Statuses.back(),
              "変換終了しました。(変換:" + std::to_string(sources.size()) +
                  "、欠落:0、未変換:0　／計:" + std::to_string(sources.size()) + ")");
}

} // namespace
} // namespace vellimor::test
