// What a person sees on a terminal: the progress line on stderr only, never
// in the log, shortened in the middle of a long path, never wrapped, redrawn
// only a few times a second; Ctrl-C at a question and a second Ctrl-C during
// the run.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "cli/textwidth.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::TChildOptions;
using test::TempDir;
using test::TVellimorProcess;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

const std::string Redraw = "\r\x1b[K";

// The texts drawn on the terminal after each "\r\x1b[K".
std::vector<std::string> DrawnLines(const std::string& shown) {
    std::vector<std::string> lines;
    for (std::size_t at = shown.find(Redraw); at != std::string::npos;) {
        const std::size_t start = at + Redraw.size();
        at = shown.find(Redraw, start);
        lines.push_back(shown.substr(start, at == std::string::npos ? at : at - start));
    }
    return lines;
}

struct TTerminal : ::testing::Test {
    TempDir Dir;
    fs::path Deep;
    void SetUp() override {
        Deep = Dir / "a-rather-long-folder" / "with-more-folders" / "inside-it";
        fs::create_directories(Deep);
        fs::create_directory(Dir / "out");
    }
    void Copies(const fs::path& drawing, int n) const {
        for (int i = 0; i < n; ++i)
            test::CopyDrawing(drawing, Deep / ("d0" + std::to_string(686 + i) + ".jww"));
    }
    TChildOptions Options() const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.Terminal = true;
        return o;
    }
    std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--dest-mode=numbered", "--dest-folder=out",
                                         Deep.string()};
        args.insert(args.begin(), extra.begin(), extra.end());
        return args;
    }
};

TEST_F(TTerminal, TheProgressLineStaysOnTheTerminalAndOutOfTheLog) {
    Copies(test::SmallDrawing(), 3);
    const fs::path log = Dir / "log.txt";
    TChildOptions toFile = Options();
    toFile.StdoutFile = log.string();
    toFile.Columns = 60;
    TVellimorProcess p(Args({"--yes"}), toFile);
    EXPECT_EQ(p.Finish(), 0) << p.Out;
    const std::string written = test::ReadText(log);
    // Six log lines and a detail line under each of the three entries.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 9) << written;
    EXPECT_FALSE(Contains(written, "\x1b")) << written;
    EXPECT_FALSE(Contains(written, "\r")) << written;
    // On the terminal: a progress line whose long path lost its middle, not
    // its end, and which is cleared before the program ends.
    EXPECT_TRUE(Contains(p.Out, "[#############.......] 3/3 ")) << p.Out;
    EXPECT_TRUE(Contains(p.Out, "…/inside-it/d0688.jww")) << p.Out;
    EXPECT_EQ(p.Out.substr(p.Out.size() - 4), "\r\x1b[K") << p.Out;

    // A pipe may bring the log onto the same terminal later: no progress then.
    fs::remove_all(Dir / "out");
    fs::create_directory(Dir / "out");
    TChildOptions toPipe = Options();
    toPipe.StdoutPipe = true;
    TVellimorProcess q(Args({"--yes"}), toPipe);
    EXPECT_EQ(q.Finish(), 0) << q.Out;
    EXPECT_EQ(q.Out, "");
    EXPECT_TRUE(Contains(q.Piped, "(変換:3、欠落:0、未変換:0　／計:3)")) << q.Piped;
}

TEST_F(TTerminal, ThePassOverEveryEntityRedrawsTheLineOnlyAFewTimesASecond) {
    // 3,000 status texts of the trimming pass for each.
    Copies(test::fixtures::Written("huge.jww", 600, 3, 300000, 0), 3);
    TChildOptions o = Options();
    o.StdoutFile = (Dir / "log.txt").string();
    const auto start = std::chrono::steady_clock::now();
    TVellimorProcess p(Args({"--yes", "--jobs=1"}), o);
    ASSERT_EQ(p.Finish(), 0) << p.Out;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // About ten a drawing (its steps and its log lines) at once, and ten a
    // second besides; not one for every status text.
    const std::vector<std::string> lines = DrawnLines(p.Out);
    EXPECT_LT(double(lines.size()), 60 + 15 * seconds) << lines.size() << " in " << seconds;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k) + "/3";
        EXPECT_TRUE(Contains(p.Out, "] " + n + " 読み込み中です：")) << p.Out;
        EXPECT_TRUE(Contains(p.Out, "] " + n + " ファイル変換中です（1／")) << p.Out;
        EXPECT_TRUE(Contains(p.Out, "] " + n + " ファイル保存中です：")) << p.Out;
    }
    EXPECT_EQ(p.Out.substr(p.Out.size() - Redraw.size()), Redraw) << p.Out;
}

TEST_F(TTerminal, OnANarrowTerminalTheLineNeverWraps) {
    Copies(test::SmallDrawing(), 2);
    for (int columns : {6, 12, 20, 24, 27, 36, 50}) {
        SCOPED_TRACE(columns);
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        TChildOptions o = Options();
        o.StdoutFile = (Dir / "log.txt").string();
        o.Columns = columns;
        TVellimorProcess p(Args({"--yes"}), o);
        ASSERT_EQ(p.Finish(), 0) << p.Out;
        const std::vector<std::string> lines = DrawnLines(p.Out);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_LT(DisplayWidth(line), columns) << line;
        // The position stays while there is room for it, the bar while there
        // is room for a bar.
        if (columns >= 12) {
            EXPECT_TRUE(Contains(p.Out, columns >= 50 ? "] 2/2 /" : Redraw + "2/2 /")) << p.Out;
        }
    }
}

TEST_F(TTerminal, CtrlCAtAQuestionAnswersNoAndSaysSo) {
    Copies(test::SmallDrawing(), 1);
    for (bool japanese : {false, true}) {
        TChildOptions o = Options();
        o.Lang = japanese ? "ja_JP.UTF-8" : "C.UTF-8";
        TVellimorProcess p(Args(), o);
        ASSERT_TRUE(p.WaitForOutput(japanese ? "よろしいですか？ [y：はい／N：いいえ] "
                                             : "Are you sure? [y/N] "))
            << p.Out;
        p.Type("\x03");
        EXPECT_EQ(p.Finish(), 130);
        EXPECT_TRUE(Contains(p.Out, japanese ? "（中止：「いいえ」と答えました）\r\n"
                                             : "(stopped: answered no)\r\n"))
            << p.Out;
        EXPECT_FALSE(Contains(p.Out, "stopping")) << p.Out;
        EXPECT_FALSE(Contains(p.Out, japanese ? "変換開始：" : "Conversion started")) << p.Out;
        EXPECT_TRUE(fs::is_empty(Dir / "out"));
    }
}

// SIGTERM or SIGHUP while the terminal question waits (the terminal closed,
// the session ending) ends the program as an interrupt, the question
// answered No: nothing is converted or written, in place or into a folder.
TEST_F(TTerminal, AStopSignalAtAQuestionEndsTheRunWritingNothing) {
    Copies(test::SmallDrawing(), 1);
    const fs::path source = Deep / "d0686.jww";
    const auto before = test::ReadFileBytes(source);
    for (int sig : {SIGTERM, SIGHUP}) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(std::to_string(sig) + (inPlace ? " in place" : " into a folder"));
            TChildOptions o = Options();
            o.Lang = "ja_JP.UTF-8";
            TVellimorProcess p(
                inPlace ? std::vector<std::string>{"--on-existing=bak", Deep.string()} : Args(), o);
            ASSERT_TRUE(p.WaitForOutput("よろしいですか？ [y：はい／N：いいえ] ")) << p.Out;
            p.Signal(sig);
            EXPECT_EQ(p.Finish(), 130);
            EXPECT_FALSE(Contains(p.Out, "変換開始：")) << p.Out;
            EXPECT_TRUE(fs::is_empty(Dir / "out"));
            EXPECT_EQ(test::Names(Deep), std::vector<std::string>{"d0686.jww"});
            EXPECT_EQ(test::ReadFileBytes(source), before);
        }
    }
}

TEST_F(TTerminal, ASecondCtrlCClearsTheProgressLineAndEndsWithANewline) {
    // Held for good at the first save, its progress line on the terminal.
    Copies(test::SmallDrawing(), 3);
    TChildOptions o = Options();
    o.StdoutFile = (Dir / "log.txt").string();
    const std::string held = (Dir / "held").string();
    test::HoldAtSave(o, 1, 0, held);
    TVellimorProcess p(Args({"--yes", "--jobs", "1"}), o);
    ASSERT_TRUE(p.WaitForFile(held)) << p.Out;
    p.Signal(SIGINT);
    const std::string first = Redraw + "vellimor: 処理中のファイルを終えてから止めます";
    ASSERT_TRUE(p.WaitForOutput(first)) << p.Out;
    // The first note took the place of the progress line.
    const std::vector<std::string> before = DrawnLines(p.Out.substr(0, p.Out.find(first)));
    ASSERT_FALSE(before.empty()) << p.Out;
    EXPECT_TRUE(Contains(before.back(), "] 1/3 ファイル保存中です：")) << p.Out;
    p.Signal(SIGINT);
    EXPECT_EQ(p.Finish(), 130);
    const std::string tail = "\r\x1b[Kvellimor: すぐに止めました\r\n";
    ASSERT_GE(p.Out.size(), tail.size());
    EXPECT_EQ(p.Out.substr(p.Out.size() - tail.size()), tail) << p.Out;
}

TEST_F(TTerminal, APictureNotWrittenIsSaidOffTheProgressLine) {
    Copies(test::SmallDrawing(), 2);
    // A folder stands where the first picture goes.
    fs::create_directories(Dir / "pictures" / "1_d0686.svg");
    TChildOptions o = Options();
    o.StdoutFile = (Dir / "log.txt").string();
    TVellimorProcess p(Args({"--yes", "--preview=pictures"}), o);
    EXPECT_EQ(p.Finish(), 1) << p.Out;
    const std::size_t at = p.Out.find("vellimor: 図を書き込めません：");
    ASSERT_NE(at, std::string::npos) << p.Out;
    EXPECT_EQ(p.Out.rfind("\r\x1b[K", at), at - 4) << p.Out;
    const std::size_t end = p.Out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << p.Out;
    EXPECT_FALSE(Contains(p.Out.substr(at, end - at), "]")) << p.Out;
    EXPECT_TRUE(fs::exists(Dir / "pictures" / "2_d0687.svg"));
}

// A name may hold anything but "/" and NUL: an OSC sequence that would set
// the terminal's title, a line feed that would forge a log line of its own,
// a byte that is not UTF-8. The log, the progress line and the picture's
// error show them as escapes; the report keeps the name.
TEST_F(TTerminal, ControlBytesInANameAreShownAsEscapes) {
    const std::string osc = "a\x1b]0;pwned\x07"
                            "b\nforged.jww",
                      stray = "c\xff\x9b.jww";
    for (const std::string& name : {osc, stray})
        test::CopyDrawing(test::SmallDrawing(), Deep / name);
    // A folder stands where the picture of the first goes.
    fs::create_directories(Dir / "pictures" / ("1_" + osc.substr(0, osc.size() - 4) + ".svg"));
    TChildOptions o = Options();
    o.StdoutFile = (Dir / "log.txt").string();
    TVellimorProcess p(Args({"--yes", "--preview=pictures", "--report=report.jsonl"}), o);
    EXPECT_EQ(p.Finish(), 1) << p.Out;
    const std::string log = test::ReadText(Dir / "log.txt");
    const std::string shownOsc = "a\\x1b]0;pwned\\x07b\\nforged.jww",
                      shownStray = "c\\xff\\x9b.jww";
    for (const std::string* shown : {&log, static_cast<const std::string*>(&p.Out)}) {
        EXPECT_FALSE(Contains(*shown, "\x1b]")) << *shown;
        EXPECT_FALSE(Contains(*shown, "\x07")) << *shown;
        EXPECT_FALSE(Contains(*shown, "\xff")) << *shown;
        EXPECT_FALSE(Contains(*shown, "\nforged")) << *shown;
    }
    for (const std::string& shown : {shownOsc, shownStray})
        EXPECT_TRUE(Contains(log, (Deep / shown).string() + " → " + (Dir / "out" / shown).string()))
            << log;
    EXPECT_TRUE(Contains(p.Out, "] 1/2 読み込み中です：" + (Deep / shownOsc).string())) << p.Out;
    EXPECT_TRUE(Contains(p.Out, "図を書き込めません：" + (Dir / "pictures" / "1_").string() +
                                    "a\\x1b]0;pwned\\x07b\\nforged.svg：フォルダです"))
        << p.Out;
    // The report names the file itself.
    EXPECT_TRUE(
        Contains(test::ReadText(Dir / "report.jsonl"),
                 "\"source\":\"" + (Deep / "a\\u001b]0;pwned\\u0007b\\nforged.jww").string()))
        << test::ReadText(Dir / "report.jsonl");
}

} // namespace
} // namespace vellimor
