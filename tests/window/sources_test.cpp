// The source list of the window: the command line, drops, the open dialog,
// removing entries, and the folder pickers of the destination page.
#include "window/windowfixture.h"

namespace vellimor::test {
namespace {

using TWindowSources = TWindowFixture;

TEST_F(TWindowSources, CommandLineListsEveryNameAndTheRunReportsThoseThatAreNotDrawings) {
    const std::vector<std::string> examples = CopyExamples("in");
    const std::string plan = examples[3], dxf = Touch("c.dxf"), missing = Path("missing.jww");
    std::filesystem::create_directories(Dir / "folder");
    const std::string inside = Touch("folder/d.jww");
    Touch("folder/e.dxf");
    TWindowModel& m = Open({plan, "", dxf, missing, plan, Path("folder")});

    // Sorted without regard to letter case; each once; empty names passed
    // over; a folder brings the drawings directly inside it.
    const std::vector<std::string> listed = {dxf, inside, plan, missing};
    EXPECT_EQ(m.Sources().Entries(), listed);
    EXPECT_EQ(View->Entries, listed);
    EXPECT_EQ(View->CountText, "4 Files");

    // Names that are not drawings are reported in red, as on the command line.
    WriteInto(2);
    RunBatch();
    ASSERT_EQ(m.EntryReports().size(), 4u);
    std::vector<TShownLine> entries;
    for (const TShownLine& line : View->Log) {
        if (line.Text.rfind(Utf8(Dir.Path()), 0) == 0)
            entries.push_back(line);
    }
    const std::vector<TShownLine> expected = {
        {dxf + "...[Error]拡張子が.JWWではない", TLogColour::Red},
        {inside + "...[Error]JWW形式ファイルではない", TLogColour::Red},
        {plan + " → " + FolderText(Dir / "out") + "3_plan-a4.jww", TLogColour::Black},
        {missing + "...[Error]ファイルが存在しない", TLogColour::Red},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(TWindowSources, DropsTakeNewDrawingsAndTheDrawingsInsideAFolder) {
    const std::string a = Touch("a.jww"), b = Touch("b.jww");
    TWindowModel& m = Open({a});
    // A .txt and an already listed file among three: only the new drawing.
    m.Drop({Touch("notes.txt"), a, b});
    EXPECT_EQ(m.Sources().Entries(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(View->Entries, m.Sources().Entries());
    EXPECT_EQ(View->CountText, "2 Files");

    // X.JWW and x.jww are two drawings where names keep their letter case,
    // one on Windows.
    std::filesystem::create_directories(Dir / "in" / "deeper");
    const std::string upper = Touch("in/X.JWW"), lower = Touch("in/x.jww");
    Touch("in/deeper/d.jww");
    Touch("in/e.dxf");
    m.Drop({Path("in"), ""});
#ifdef _WIN32
    EXPECT_EQ(m.Sources().Count(), 3);
    EXPECT_EQ(View->CountText, "3 Files");
#else
    EXPECT_EQ(m.Sources().Entries(), (std::vector<std::string>{a, b, upper, lower}));
    EXPECT_EQ(View->CountText, "4 Files");
#endif
    EXPECT_EQ(View->Entries, m.Sources().Entries());
}

TEST_F(TWindowSources, ScrollWidthFollowsTheLongestEntry) {
    // (13 div 2 + 1) × (m + 1) pixels for an entry of m columns: 287 for 40.
    const std::string path = Touch("name-of-a-drawing.jww");
    Open({path, Touch("a.jww")});
    EXPECT_EQ(View->ScrollWidth, 7 * (int(path.size()) + 1));
    // A wide character takes two columns, as it takes two bytes in Shift-JIS.
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "図";
    Model->Drop({Touch(wide + ".jww")});
    EXPECT_EQ(View->ScrollWidth, 7 * (int(Path("").size()) + 30 * 2 + 4 + 1));
    View->Selected = {0, 1, 2};
    Model->ButtonRClick();
    EXPECT_EQ(View->ScrollWidth, 7);
}

TEST_F(TWindowSources, RemovesTheSelectedEntriesAndClearsOnlyOnYes) {
    const std::string a = Touch("a.jww"), b = Touch("b.jww"), c = Touch("c.jww");
    TWindowModel& m = Open({a, b, c});
    const int shows = View->SourceShows;
    m.ButtonRClick(); // nothing selected
    EXPECT_EQ(m.Sources().Count(), 3);
    EXPECT_EQ(View->SourceShows, shows);
    View->Selected = {2, 0};
    m.ButtonRClick();
    EXPECT_EQ(m.Sources().Entries(), std::vector<std::string>{b});
    EXPECT_EQ(View->CountText, "1 Files");

    View->AnswerQuestions = false;
    m.ButtonCClick();
    ASSERT_EQ(View->Questions.size(), 1u);
    EXPECT_EQ(View->Questions[0].Text, "変換元ファイル一覧を全て解除します。よろしいですか？");
    EXPECT_EQ(View->Questions[0].Kind, TAskKind::Question);
    EXPECT_EQ(View->Questions[0].Default, TAskDefault::Yes);
    EXPECT_EQ(m.Sources().Entries(), std::vector<std::string>{b});
    View->AnswerQuestions = true;
    m.ButtonCClick();
    EXPECT_EQ(m.Sources().Count(), 0);
    EXPECT_TRUE(View->Entries.empty());
    EXPECT_EQ(View->CountText, "0 Files");
    EXPECT_EQ(View->ScrollWidth, 7);
}

TEST_F(TWindowSources, OpenDialogAddsFilesAndRemembersItsFolder) {
    std::filesystem::create_directories(Dir / "in");
    const std::string a = Touch("in/a.jww"), txt = Touch("in/b.txt");
    TWindowModel& m = Open();
    const std::string home = FolderText(Dir / "home");
    EXPECT_EQ(m.Stored().OpenFolder, home);
    m.ButtonAClick(); // cancelled
    EXPECT_EQ(m.Sources().Count(), 0);
    EXPECT_EQ(m.Stored().OpenFolder, home);

    // Only the drawing is taken, and the dialog opens next in its folder.
    View->FilesToChoose = {txt, a};
    m.ButtonAClick();
    EXPECT_EQ(m.Sources().Entries(), std::vector<std::string>{a});
    EXPECT_EQ(View->CountText, "1 Files");
    EXPECT_EQ(m.Stored().OpenFolder, FolderText(Dir / "in"));
    View->FilesToChoose.clear();
    m.ButtonAClick();
    ASSERT_EQ(View->Dialogs.size(), 3u);
    for (const TDialogCall& call : View->Dialogs) {
        EXPECT_EQ(call.Title, "変換ファイル選択");
        EXPECT_EQ(call.FilterName, "Jw_cad図面ファイル(*.jww)");
        EXPECT_EQ(call.Pattern, ".jww");
    }
    EXPECT_EQ(View->Dialogs[0].Folder, home);
    EXPECT_EQ(View->Dialogs[1].Folder, home);
    EXPECT_EQ(View->Dialogs[2].Folder, FolderText(Dir / "in"));
}

TEST_F(TWindowSources, FolderPickersFillTheirEditBoxes) {
    Open();
    View->Controls.DestFolder = Path("start");
    View->Controls.DestMode = 2;
    View->FolderToChoose = Path("out");
    Model->Button1Click();
    EXPECT_EQ(View->Controls.DestFolder, FolderText(Dir / "out"));
    EXPECT_EQ(View->Controls.DestMode, 2) << "the other controls stay as they were";
    View->FolderToChoose.clear(); // cancelled
    Model->Button2Click();
    EXPECT_EQ(View->Controls.MoveFolder, "");
    EXPECT_EQ(View->Controls.DestFolder, FolderText(Dir / "out"));
    ASSERT_EQ(View->Dialogs.size(), 2u);
    EXPECT_EQ(View->Dialogs[0].Title, "変換先フォルダの指定");
    EXPECT_EQ(View->Dialogs[0].Folder, Path("start"));
    EXPECT_EQ(View->Dialogs[1].Title, "移動先フォルダの指定");
    EXPECT_EQ(View->Dialogs[1].Folder, "");
}

} // namespace
} // namespace vellimor::test
