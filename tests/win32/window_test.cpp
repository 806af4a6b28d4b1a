// The Win32 window's wiring: drawings arrive by a drop, the command line
// and the open dialog; the start button runs the batch and its log, status
// and questions reach the controls; Esc, closing and the session's end reach
// a run in hand; the settings file fills the controls and takes them back.
#include <algorithm>
#include <thread>

#include "platform/utf8path.h"
#include "win32/windowfixture.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;
namespace fs = std::filesystem;

const COLORREF Navy = RGB(0, 0, 128), Red = RGB(255, 0, 0), Maroon = RGB(128, 0, 0);

std::string U(const fs::path& p) {
    return platform::Utf8FromPath(p);
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Lines of the settings file.
std::vector<std::string> FileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::string text = ReadText(path), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return lines;
}

// The middle of a tab of the tab control.
POINT TabCentre(HWND tabs, TWindowPage page) {
    RECT r{};
    ::SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(page), reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A click on a tab, through the thread's queue as the mouse sends it.
void PostTabClick(HWND tabs, TWindowPage page) {
    const POINT at = TabCentre(tabs, page);
    ::PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::PostMessageW(tabs, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

using TWin32Window = TWin32WindowTest;

TEST_F(TWin32Window, DropsAndTheCommandLineListTheirDrawings) {
    WriteText(Dir / "given.jww", "");
    TMainWindow& w = Open({Dir / "given.jww", Dir / "plan.dxf"});
    const HWND list = w.Control(TControlId::ListBox1);
    // The command line's names, drawings or not, so that the run reports them.
    EXPECT_EQ(ListEntries(list),
              (std::vector<std::string>{U(Dir / "given.jww"), U(Dir / "plan.dxf")}));
    EXPECT_EQ(TextOf(w.Control(TControlId::LabelA1)), "2 Files");

    WriteText(Dir / "b.JWW", "");
    WriteText(Dir / "note.txt", "");
    fs::create_directories(Dir / "図面");
    WriteText(Dir / "図面/平面図.jww", "");
    SendDrop(w.Handle(), {Dir / "b.JWW", Dir / "note.txt", Dir / "図面", Dir / "given.jww"});
    EXPECT_EQ(ListEntries(list),
              (std::vector<std::string>{U(Dir / "b.JWW"), U(Dir / "given.jww"), U(Dir / "plan.dxf"),
                                        U(Dir / "図面\\平面図.jww")}));
    EXPECT_EQ(TextOf(w.Control(TControlId::LabelA1)), "4 Files");
    // At 96 DPI the model's scroll width in pixels as it is.
    EXPECT_EQ(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0),
              w.Model().Sources().ScrollWidth(13));

    // The selected rows go with 解除.
    ::SendMessageW(list, LB_SETSEL, TRUE, 0);
    ::SendMessageW(list, LB_SETSEL, TRUE, 3);
    Press(TControlId::ButtonR);
    EXPECT_EQ(ListEntries(list),
              (std::vector<std::string>{U(Dir / "given.jww"), U(Dir / "plan.dxf")}));
}

TEST_F(TWin32Window, OpenDialogAndFolderPickersFillTheListAndTheFields) {
    WriteText(Dir / "a.jww", "");
    WriteText(Dir / "B.JWW", "");
    fs::create_directories(Dir / "out");
    TMainWindow& w = Open();
    Dialogs.FilesToOpen = {(Dir / "B.JWW").wstring(), (Dir / "a.jww").wstring()};
    Press(TControlId::ButtonA);
    EXPECT_EQ(ListEntries(w.Control(TControlId::ListBox1)),
              (std::vector<std::string>{U(Dir / "a.jww"), U(Dir / "B.JWW")}));
    ASSERT_EQ(Dialogs.Pickers.size(), 1u);
    EXPECT_EQ(Utf8FromWide(Dialogs.Pickers[0].Title), "変換ファイル選択");
    EXPECT_EQ(Utf8FromWide(Dialogs.Pickers[0].FilterName), "Jw_cad図面ファイル(*.jww)");
    EXPECT_EQ(Dialogs.Pickers[0].Pattern, L"*.jww");

    // Each folder picker starts in its field's folder and fills the field.
    Dialogs.FolderToPick = (Dir / "out").wstring();
    ::SetWindowTextW(w.Control(TControlId::Edit1), L"C:\\before");
    Press(TControlId::Button1);
    EXPECT_EQ(TextOf(w.Control(TControlId::Edit1)), U(Dir / "out") + "\\");
    ::SetWindowTextW(w.Control(TControlId::Edit2), L"D:\\old\\");
    Press(TControlId::Button2);
    EXPECT_EQ(TextOf(w.Control(TControlId::Edit2)), U(Dir / "out") + "\\");
    ASSERT_EQ(Dialogs.Pickers.size(), 3u);
    EXPECT_EQ(Utf8FromWide(Dialogs.Pickers[1].Title), "変換先フォルダの指定");
    EXPECT_EQ(Dialogs.Pickers[1].Folder, L"C:\\before");
    EXPECT_EQ(Utf8FromWide(Dialogs.Pickers[2].Title), "移動先フォルダの指定");
    EXPECT_EQ(Dialogs.Pickers[2].Folder, L"D:\\old\\");

    // 全解除 asks first; No keeps the list.
    Dialogs.Answer = false;
    Press(TControlId::ButtonC);
    EXPECT_EQ(ListEntries(w.Control(TControlId::ListBox1)).size(), 2u);
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_EQ(Dialogs.Questions[0].Kind, TAskKind::Question);
}

TEST_F(TWin32Window, StartButtonRunsTheBatchIntoTheLogAndTheStatusBar) {
    std::vector<fs::path> sources = CopyExamples("src");
    WriteText(Dir / "src/壊れた.jww", "not a drawing");
    sources.push_back(Dir / "src\\壊れた.jww");
    fs::create_directories(Dir / "out");
    TMainWindow& w = Open(sources);
    // Numbered copies into "out", chosen as a person would.
    ::SendMessageW(w.RadioItem(TControlId::RadioGroup1, 1), BM_CLICK, 0, 0);
    ::SetWindowTextW(w.Control(TControlId::Edit1), (Dir / "out").wstring().c_str());
    Press(TControlId::Button3);
    ASSERT_TRUE(PumpUntil([&] { return !w.Model().Running(); }));

    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_EQ(Dialogs.Questions[0].Text, "変換開始します。よろしいですか？");
    EXPECT_EQ(w.CurrentPage(), TWindowPage::Log);
    EXPECT_EQ(StatusText(w.StatusBar()), "変換終了しました。(変換:4、欠落:0、未変換:1　／計:5)");
    EXPECT_EQ(Names(Dir / "out"), (std::vector<std::string>{"blocks-a3.jww", "images-v700.jww",
                                                            "old-v300.jww", "plan-a4.jww"}));

    const std::vector<TLogLine> log = LogLines(w.Control(TControlId::RichEdit1));
    // The start and end lines, and a line per entry with a detail line
    // under it, but the one that is no drawing, whose line says it all.
    ASSERT_EQ(log.size(), 2u + 2 * sources.size() - 1);
    EXPECT_TRUE(StartsWith(log.front().Text, "変換開始：")) << log.front().Text;
    EXPECT_EQ(log.front().Colour, Navy);
    EXPECT_TRUE(StartsWith(log.back().Text, "変換終了：")) << log.back().Text;
    EXPECT_EQ(log.back().Colour, Navy);
    // Every entry's line names its source, and an indented detail line
    // follows the drawings'.
    for (const fs::path& source : sources) {
        const std::string name = U(source.filename());
        auto line = std::find_if(log.begin(), log.end(), [&](const TLogLine& l) {
            return l.Text.find(name) != std::string::npos;
        });
        ASSERT_NE(line, log.end()) << name;
        ASSERT_NE(line + 1, log.end());
        EXPECT_EQ(StartsWith((line + 1)->Text, "  "), name != "壊れた.jww") << (line + 1)->Text;
        EXPECT_EQ(line->Colour == Red, name == "壊れた.jww") << line->Text;
    }

    // The window takes input again: a click on a tab turns the page.
    PostTabClick(w.Tabs(), TWindowPage::Sources);
    Pump(100);
    EXPECT_EQ(w.CurrentPage(), TWindowPage::Sources);
}

TEST_F(TWin32Window, WhileARunGoesOnEscStopsItAndNoOtherInputArrives) {
    const std::vector<fs::path> sources = CopyExamples("src");
    fs::create_directories(Dir / "out");
    TMainWindow& w = Open(sources);
    ::SendMessageW(w.RadioItem(TControlId::RadioGroup1, 1), BM_CLICK, 0, 0);
    ::SetWindowTextW(w.Control(TControlId::Edit1), (Dir / "out").wstring().c_str());
    // While the start is asked the run is in hand: the keys and clicks of
    // that moment go through the window's queue.
    Dialogs.OnQuestion = [&](const TAsked&) {
        PostTabClick(w.Tabs(), TWindowPage::Destination);
        ::PostMessageW(w.Control(TControlId::ListBox1), WM_KEYDOWN, VK_ESCAPE, 0);
        Pump(100);
        EXPECT_EQ(w.CurrentPage(), TWindowPage::Sources);
    };
    Press(TControlId::Button3);
    ASSERT_TRUE(PumpUntil([&] { return !w.Model().Running(); }));
    EXPECT_EQ(StatusText(w.StatusBar()), "変換中断しました。(変換:0、欠落:0、未変換:0　／計:4)");
    const std::vector<TLogLine> log = LogLines(w.Control(TControlId::RichEdit1));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(StartsWith(log.back().Text, "変換中断：")) << log.back().Text;
    EXPECT_EQ(log.back().Colour, Maroon);
    EXPECT_TRUE(Names(Dir / "out").empty());
}

TEST_F(TWin32Window, ClosingDuringARunAsksAndClosesOnceTheRunHasStopped) {
    const std::vector<fs::path> sources = CopyExamples("src");
    TMainWindow& w = Open(sources);
    const HWND window = w.Handle();
    Dialogs.OnQuestion = [&](const TAsked& asked) {
        if (asked.Text == "変換開始します。よろしいですか？") {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            Pump(100);
            // Not closed yet: the run ends first.
            EXPECT_TRUE(::IsWindow(window));
        }
    };
    Press(TControlId::Button3);
    ASSERT_TRUE(PumpUntil([&] { return w.Handle() == nullptr; }));
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_EQ(Dialogs.Questions.size(), 2u);
    EXPECT_EQ(Dialogs.Questions[1].Text,
              "変換中です。変換中のファイルを保存してから中断し、終了します。よろしいですか？");
    EXPECT_FALSE(w.Model().Running());
    // Shut down as after any close: the settings are written.
    EXPECT_TRUE(fs::exists(SettingsPath()));
}

// The session's end, as the system sends it to the real window. During a
// run the query holds the end back with a reason while the run stops, and
// the window closes once it has stopped; the end itself returns only once
// the run has stopped and the window has closed with its settings written,
// as the process may end at its return. Without a run the query lets the
// session end, and the end closes the window; a cancelled end leaves it.
TEST_F(TWin32Window, TheSessionsEndWaitsForTheRunToStopAndClosesTheWindow) {
    const std::vector<fs::path> sources = CopyExamples("src");
    struct Case {
        bool Run;
        bool Query, End;
    };
    const Case cases[] = {
        {true, true, false}, {true, true, true},   {true, false, true},
        {false, true, true}, {false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Run) + std::to_string(c.Query) + std::to_string(c.End));
        fs::remove_all(SettingsPath().parent_path());
        Dialogs.Questions.clear();
        TMainWindow& w = Open(sources);
        const HWND window = w.Handle();
        const std::string work = w.Model().ImageFolder();
        ASSERT_TRUE(fs::exists(platform::PathFromUtf8(work)));
        if (c.Run)
            Press(TControlId::Button3);
        if (c.Query) {
            EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, 0), c.Run ? FALSE : TRUE);
            // Not closed yet: a run ends first, and without one the end
            // may still be cancelled.
            EXPECT_TRUE(::IsWindow(window));
        }
        if (!c.Run && !c.End) {
            ::SendMessageW(window, WM_ENDSESSION, FALSE, 0);
            Pump(100);
            EXPECT_TRUE(::IsWindow(window));
            EXPECT_FALSE(fs::exists(SettingsPath()));
            continue;
        }
        if (c.End) {
            ::SendMessageW(window, WM_ENDSESSION, TRUE, 0);
            EXPECT_FALSE(::IsWindow(window));
        } else {
            ASSERT_TRUE(PumpUntil([&] { return w.Handle() == nullptr; }));
        }
        EXPECT_EQ(w.Handle(), nullptr);
        EXPECT_FALSE(w.Model().Running());
        // No question at all: the session's end came before the run's start
        // question was shown, and none is shown once a stop has come (nor
        // one about stopping).
        EXPECT_TRUE(Dialogs.Questions.empty());
        EXPECT_TRUE(fs::exists(SettingsPath()));
        EXPECT_FALSE(fs::exists(platform::PathFromUtf8(work)));
        // The run stopped before its first file: the sources are as they were.
        for (const fs::path& source : sources)
            EXPECT_EQ(ReadFileBytes(source),
                      ReadFileBytes(SourceDir() / "examples" / source.filename()));
        EXPECT_EQ(Names(Dir / "src").size(), sources.size());
    }
}

// The session's end while the window waits in one of the system's message
// boxes, sent from another thread as the system sends it: the box is ended
// as answered No at once, the run it would have started does not start and
// the window closes with its settings written. During a run the query holds
// the end back and the window closes once the run has stopped; the end
// alone (inside the box's loop) returns only once the window has closed.
// Without a run the query lets the session end, leaving the box to its end.
TEST_F(TWin32Window, TheSessionsEndInAQuestionEndsItAsNoAndCloses) {
    struct Case {
        const char* Question; // the start of the box's text
        bool InPlace, Clear;  // an in-place overwrite run; the clear-list question
        bool Query, End;      // the messages sent while it is open
    };
    const Case cases[] = {
        {"変換開始します。", false, false, true, false},
        {"変換元と変換先が同じで上書き指定", true, false, false, true},
        {"変換元と変換先が同じで上書き指定", true, false, true, true},
        {"変換元ファイル一覧を全て解除します。", false, true, true, true},
    };
    TSystemDialogs system;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Question) + std::to_string(c.Query) + std::to_string(c.End));
        fs::remove_all(SettingsPath().parent_path());
        fs::remove_all(Dir / "src");
        fs::remove_all(Dir / "out");
        fs::create_directories(Dir / "out");
        const std::vector<fs::path> sources = CopyExamples("src");
        TMainWindow& w = Open(sources, &system);
        const HWND window = w.Handle();
        const std::string work = w.Model().ImageFolder();
        w.ShowDestination(
            {c.InPlace ? 0 : 1, c.InPlace ? 0 : 1, c.InPlace ? "" : U(Dir / "out"), ""});
        const DWORD thread = ::GetCurrentThreadId();
        LRESULT query = -1;
        bool closedByEnd = false, stuck = false;
        std::string shown;
        std::thread session([&] {
            HWND box = WaitForMessageBox(thread);
            // The start question comes first and is answered Yes.
            if (box && c.InPlace) {
                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(box, IDYES)));
                box = WaitForMessageBox(thread, box);
            }
            if (!box)
                return;
            shown = MessageBoxText(box);
            if (c.Query)
                query = ::SendMessageW(window, WM_QUERYENDSESSION, 0, 0);
            if (c.End) {
                ::SendMessageW(window, WM_ENDSESSION, TRUE, 0);
                closedByEnd = !::IsWindow(window);
            }
            for (int i = 0; i < 1000 && ::IsWindow(box) && ::IsWindowVisible(box); ++i)
                ::Sleep(10);
            // Left open: answered No by hand, so that the test ends.
            if (::IsWindow(box) && ::IsWindowVisible(box)) {
                stuck = true;
                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(box, IDNO)));
            }
        });
        Press(c.Clear ? TControlId::ButtonC : TControlId::Button3);
        const bool closed = PumpUntil([&] { return w.Handle() == nullptr; }, 20000);
        session.join();
        EXPECT_NE(shown.find(c.Question), std::string::npos) << shown;
        EXPECT_FALSE(stuck) << "the box stayed open";
        ASSERT_TRUE(closed);
        if (c.Query) {
            EXPECT_EQ(query, c.Clear ? TRUE : FALSE);
        }
        if (c.End) {
            EXPECT_TRUE(closedByEnd);
        }
        EXPECT_FALSE(w.Model().Running());
        EXPECT_EQ(w.Model().Sources().Count(), 4);
        EXPECT_TRUE(fs::exists(SettingsPath()));
        EXPECT_FALSE(fs::exists(platform::PathFromUtf8(work)));
        EXPECT_TRUE(Names(Dir / "out").empty());
        for (const fs::path& source : sources)
            EXPECT_EQ(ReadFileBytes(source),
                      ReadFileBytes(SourceDir() / "examples" / source.filename()));
    }
}

TEST_F(TWin32Window, SettingsFileFillsTheControlsAndTakesThemBackOnClosing) {
    fs::create_directories(SettingsPath().parent_path());
    const std::string dest = U(Dir / "dest") + "\\", move = U(Dir / "move") + "\\";
    WriteText(SettingsPath(), "150\r\n90\r\n" + U(Dir.Path()) + "\\\r\n2\r\n" + dest + "\r\n3\r\n" +
                                  move + "\r\n600\r\n450\r\n");
    TMainWindow& w = Open();
    EXPECT_EQ(::SendMessageW(w.RadioItem(TControlId::RadioGroup1, 2), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    EXPECT_EQ(::SendMessageW(w.RadioItem(TControlId::RadioGroup2, 3), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    EXPECT_EQ(TextOf(w.Control(TControlId::Edit1)), dest);
    EXPECT_EQ(TextOf(w.Control(TControlId::Edit2)), move);
    RECT outer, client;
    ::GetWindowRect(w.Handle(), &outer);
    ::GetClientRect(w.Handle(), &client);
    EXPECT_EQ(outer.left, 150);
    EXPECT_EQ(outer.top, 90);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 450);

    ::SendMessageW(w.RadioItem(TControlId::RadioGroup1, 0), BM_CLICK, 0, 0);
    ::SendMessageW(w.RadioItem(TControlId::RadioGroup2, 1), BM_CLICK, 0, 0);
    ::SetWindowTextW(w.Control(TControlId::Edit1), (Dir / "other").wstring().c_str());
    ::SetWindowPos(w.Handle(), nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageW(w.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(w.Handle(), nullptr);
    EXPECT_EQ(FileLines(SettingsPath()),
              (std::vector<std::string>{"120", "80", U(Dir.Path()) + "\\", "0",
                                        U(Dir / "other") + "\\", "1", move, "600", "450"}));
}

} // namespace
} // namespace vellimor::test
