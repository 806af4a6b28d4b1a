// The command line as a user types it: bundled flags, "=" values, every usage
// error with its exit status and message, in English and in Japanese.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "platform/displaylanguage.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::RunVellimor;
using test::TChildOptions;
using test::TempDir;
using test::TRunResult;

const std::vector<std::string> Japanese = {"LANG=ja_JP.UTF-8"};

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

struct TCommandLine : ::testing::Test {
    TempDir Dir;
    void SetUp() override {
        for (const char* d : {"in/sub", "out", "old", "empty", "deep/a/b"})
            fs::create_directories(Dir / d);
        test::CopyDrawing(test::SmallDrawing(), Dir / "in/a.jww");
        test::CopyDrawing(test::SmallDrawing(), Dir / "in/sub/b.jww");
        test::CopyDrawing(test::SmallDrawing(), Dir / "deep/a/b/c.jww");
        test::CopyDrawing(test::SmallDrawing(), Dir / "deep/a/d.JWW");
        test::CopyDrawing(test::SmallDrawing(), Dir / "-odd.jww");
    }
    TRunResult Run(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}) const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.Lang.clear(); // only what the test sets
        o.Environment = environment;
        return RunVellimor(args, o);
    }
};

TEST_F(TCommandLine, UsageErrorsExitWithTwoAndSayWhatWasMeant) {
    struct Case {
        std::vector<std::string> Args;
        const char* English;
        const char* Japanese;
    };
    const Case cases[] = {
        {{"--frobnicate", "in"},
         "unknown option '--frobnicate'\n",
         "'--frobnicate' というオプションはありません\n"},
        {{"--dest-mod=1", "in"},
         "unknown option '--dest-mod'; did you mean '--dest-mode'?",
         "'--dest-mod' というオプションはありません。'--dest-mode' のことですか？"},
        {{"--dest", "x", "in"},
         "did you mean one of --dest-mode, --dest-folder?",
         "。--dest-mode, --dest-folder のどれかのことですか？"},
        {{"-v"}, "unknown option '-v'; did you mean '-V'?", "'-V' のことですか？"},
        {{"-rR", "in"}, "unknown option '-R'; did you mean '-r'?", "'-r' のことですか？"},
        {{"--recursiv", "in"}, "did you mean '--recursive'?", "'--recursive' のことですか？"},
        {{"--dest-mode", "sideways", "in"},
         "--dest-mode must be same, numbered or prefixed (or 0, 1, 2), not 'sideways'\n",
         "（'sideways' は使えません）\n"},
        {{"--dest-mode=prefix", "--dest-folder=out", "in"},
         "not 'prefix'; did you mean 'prefixed'?",
         "（'prefix' は使えません）。'prefixed' のことですか？"},
        {{"--on-existing", "7", "in"},
         "--on-existing must be overwrite, bak, bk or move",
         "--on-existing には overwrite、bak、bk、move"},
        {{"in", "--dest-mode"},
         "option '--dest-mode' needs a value",
         "オプション '--dest-mode' には値が必要です"},
        {{"--yes=1", "in"}, "option '--yes' takes no value", "オプション '--yes' は値を取りません"},
        {{"--yes=", "in"}, "option '--yes' takes no value", "オプション '--yes' は値を取りません"},
        {{"--dest-folder", "out", "in"},
         "--dest-folder needs --dest-mode numbered or prefixed",
         "--dest-folder には --dest-mode numbered か prefixed が必要です"},
        {{"--dest-mode=same", "--dest-folder=out", "in"},
         "--dest-folder is not used with --dest-mode same",
         "--dest-folder は --dest-mode same では使いません"},
        {{"--move-folder", "old", "in"},
         "--move-folder is only used with --on-existing move",
         "--move-folder は --on-existing move のときだけ使います"},
    };
    for (const Case& c : cases) {
        for (bool japanese : {false, true}) {
            SCOPED_TRACE(c.Args[0] + (japanese ? " (ja)" : " (en)"));
            TRunResult r = Run(c.Args, japanese ? Japanese : std::vector<std::string>{});
            EXPECT_EQ(r.Status, 2);
            EXPECT_EQ(r.Out, "");
            EXPECT_EQ(r.Err.rfind("vellimor: ", 0), 0u) << r.Err;
            EXPECT_TRUE(Contains(r.Err, japanese ? c.Japanese : c.English)) << r.Err;
            EXPECT_TRUE(Contains(r.Err, japanese ? "詳しくは 'vellimor --help' を実行してください。"
                                                 : "Try 'vellimor --help' for more information."))
                << r.Err;
        }
    }
    EXPECT_TRUE(fs::is_empty(Dir / "out"));
}

TEST_F(TCommandLine, AnEmptyValueAfterTheEqualsSignIsAnErrorAndTakesNothingElse) {
    // Each option followed by arguments it could wrongly take for its value.
    for (const char* name : {"--dest-mode", "--on-existing", "--dest-folder", "--move-folder",
                             "--jobs", "--memory-limit", "--report", "--preview"}) {
        for (bool japanese : {false, true}) {
            SCOPED_TRACE(std::string(name) + (japanese ? " (ja)" : " (en)"));
            TRunResult r = Run({std::string(name) + "=", "-r", "--dry-run", "in"},
                               japanese ? Japanese : std::vector<std::string>{});
            EXPECT_EQ(r.Status, 2);
            EXPECT_EQ(r.Out, "");
            EXPECT_EQ(r.Err,
                      "vellimor: " +
                          (japanese ? "オプション '" + std::string(name) + "' には値が必要です\n" +
                                          "詳しくは 'vellimor --help' を実行してください。\n"
                                    : "option '" + std::string(name) + "' needs a value\n" +
                                          "Try 'vellimor --help' for more information.\n"));
            EXPECT_FALSE(fs::exists(Dir / "-r"));
        }
    }
    // Taken whole as the value of the option before it, or after "--", it is
    // the text it was.
    TRunResult r = Run({"--dest-mode=1", "--dest-folder", "--report=", "in"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(Contains(r.Err, "[--dest-folder]")) << r.Err;
    r = Run({"--dest-mode=1", "--dest-folder=out", "--", "--jobs="}, Japanese);
    EXPECT_TRUE(Contains(r.Out, (Dir / "--jobs=").string() + "...[Error]ファイルが存在しない"))
        << r.Out;
}

TEST_F(TCommandLine, NoArgumentsAtAllPointAtTheHelp) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        TRunResult r = Run({}, japanese ? Japanese : std::vector<std::string>{});
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err,
                  japanese
                      ? "vellimor: 変換元ファイル名の指定を行って下さい。 [ファイル|フォルダ]\n"
                        "詳しくは 'vellimor --help' を実行してください。\n"
                      : "vellimor: Name the source files. [FILE|FOLDER]\n"
                        "Try 'vellimor --help' for more information.\n");
    }
}

TEST_F(TCommandLine, FlagsBundleAndValuesComeEitherWay) {
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Written; // in out/, sorted
    };
    const Case cases[] = {
        // -y answers the in-place warning, which without a terminal needs it.
        {{"-ry", "--on-existing=overwrite", "--dest-mode=1", "--dest-folder=out", "in"},
         {"a.jww", "b.jww"}},
        {{"-yr", "--dest-mode", "prefixed", "--dest-folder", "out", "in"}, {"1_a.jww", "2_b.jww"}},
        // The last of a repeated option counts; "--" ends the options.
        {{"--dest-mode", "same", "--dest-mode", "NUMBERED", "--dest-folder", "out", "--",
          "-odd.jww"},
         {"-odd.jww"}},
        {{"--dest-mode=2", "--dest-folder=out", "-r", "deep"}, {"1_c.jww", "2_d.JWW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        TRunResult r = Run(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
        EXPECT_EQ(test::Names(Dir / "out"), c.Written);
    }
    // Without -y the in-place overwrite is refused off a terminal.
    TRunResult r = Run({"-r", "--on-existing=overwrite", "in"});
    EXPECT_EQ(r.Status, 2);
}

TEST_F(TCommandLine, AnArgumentBeginningWithASlashIsAPath) {
    // Rooted at the current drive on Windows ("/users/..."), at / elsewhere.
    std::string rooted = Dir.Path().string();
    if (rooted.size() > 1 && rooted[1] == ':')
        rooted.erase(0, 2);
    std::replace(rooted.begin(), rooted.end(), '\\', '/');
    ASSERT_EQ(rooted.front(), '/');
    TRunResult r = Run({"--dest-mode", "numbered", "--dest-folder", "out", rooted + "/in/a.jww"});
    // Listed, not refused as an unknown option. (Wine takes such a path for
    // one of the build machine, on its drive Z:, where it is missing.)
    EXPECT_NE(r.Status, 2) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "a.jww")) << r.Out;
#ifndef _WIN32
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_TRUE(fs::exists(Dir / "out" / "a.jww"));
#endif
}

TEST_F(TCommandLine, AFolderWithoutDrawingsSaysWhetherRecursionWouldFindSome) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        TRunResult r = Run({"deep", "empty"}, japanese ? Japanese : std::vector<std::string>{});
        EXPECT_EQ(r.Status, 2);
        const std::string deep = (Dir / "deep").string(), empty = (Dir / "empty").string();
        if (japanese) {
            EXPECT_TRUE(Contains(r.Err, "vellimor: " + deep +
                                            ": このフォルダに .jww 図面はありませんが、サブフォル"
                                            "ダに 2 個あります。含めるには -r を付けてください\n"))
                << r.Err;
            EXPECT_TRUE(Contains(r.Err, "vellimor: " + empty +
                                            ": このフォルダにもサブフォルダにも .jww 図面がありま"
                                            "せん\n"))
                << r.Err;
        } else {
            EXPECT_TRUE(Contains(r.Err, "vellimor: " + deep +
                                            ": no .jww drawings in this folder, but 2 in its "
                                            "subfolders: give -r to take them\n"))
                << r.Err;
            EXPECT_TRUE(
                Contains(r.Err, "vellimor: " + empty +
                                    ": no .jww drawings in this folder or its subfolders\n"))
                << r.Err;
        }
        // The settings message is in the same language.
        EXPECT_TRUE(Contains(r.Err, japanese ? "変換元ファイル名の指定を行って下さい。"
                                             : "Name the source files."))
            << r.Err;
    }
    // A folder that brings drawings, beside one that does not, still runs.
    TRunResult r = Run({"--dest-mode=1", "--dest-folder=out", "in", "empty"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(Contains(r.Err, "empty: no .jww drawings")) << r.Err;
    EXPECT_EQ(test::Names(Dir / "out"), std::vector<std::string>{"a.jww"});
}

TEST_F(TCommandLine, TheLocaleChoosesOneLanguageForHelp) {
    struct Case {
        std::vector<std::string> Environment;
        bool Japanese;
    };
    // With none of the variables set the display language decides where the
    // system has one (Windows), which the child shares with this process.
    const bool displayJapanese =
        platform::InterfaceLanguage() == platform::TInterfaceLanguage::Japanese;
    const Case cases[] = {
        {{}, displayJapanese},
        {{"LANG=ja_JP.UTF-8"}, true},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=C"}, false},
        {{"LANG=C.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, true},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=ja"}, true},
        {{"LANG=de_DE.UTF-8"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Environment.empty() ? "none" : c.Environment.back());
        TRunResult r = Run({"--help"}, c.Environment);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Out.rfind(c.Japanese ? "使い方: vellimor" : "Usage: vellimor", 0), 0u);
    }
}

TEST_F(TCommandLine, HelpNamesTheStopKeysAndTheLanguageRuleOfThisSystem) {
    struct Case {
        std::vector<std::string> Environment;
        std::vector<const char*> Windows, Posix; // what the help says on each
    };
    const Case cases[] = {
        {{"LANG=C"},
         {"Ctrl-C (or Ctrl-Break, or closing the console window) stops after the file in\n"
          "hand; a second one stops at once.\n",
          "or when none of them is set and the display language of Windows is Japanese.\n"},
         {"Ctrl-C (or SIGTERM, SIGHUP) stops after the file in hand",
          "LANG begins with \"ja\".\n\nExit status"}},
        {Japanese,
         {"Ctrl-C（または Ctrl-Break、コンソールウィンドウを閉じる）で処理中のファイルを\n"
          "終えてから止まり、もう一度でただちに止まります。\n",
          "Windows の表示言語が日本語のとき、メッセージは日本語になります。\n"},
         {"Ctrl-C（または SIGTERM、SIGHUP）で処理中のファイルを終えてから止まり、",
          "\nLC_ALL、LC_MESSAGES、LANG が \"ja\" で始まるとき、メッセージは日本語になります。\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Environment.back());
        TRunResult r = Run({"--help"}, c.Environment);
        EXPECT_EQ(r.Status, 0);
        const bool windows = platform::ThisSystem == platform::TSystem::Windows;
        for (const char* said : windows ? c.Windows : c.Posix)
            EXPECT_TRUE(Contains(r.Out, said)) << said << "\n" << r.Out;
        for (const char* other : windows ? c.Posix : c.Windows)
            EXPECT_FALSE(Contains(r.Out, other)) << other;
        EXPECT_FALSE(Contains(r.Out, "SIGTERM") && windows);
        EXPECT_FALSE(Contains(r.Out, "{")) << "a placeholder left in the help";
    }
}

} // namespace
} // namespace vellimor
