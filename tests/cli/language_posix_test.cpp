// Everything both programs show, in one language: a whole run on a terminal
// (its question, progress line, log lines, detail lines with the reasons of
// failed loads, summary), usage errors, help, and jwwtool, under an English
// and under a Japanese locale.
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "support/localeswitch.h"
#include "support/scriptcheck.h"

namespace vellimor {
namespace {

namespace fs = std::filesystem;
using test::TChildOptions;

class TLanguageOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"in", "out", "empty"})
            fs::create_directory(Dir / d);
        test::CopyDrawing(test::SmallDrawing(), Dir / "in" / "good.jww");
        test::WriteFileBytes(Dir / "in" / "cut.jww", test::CutEntitiesBytes());
        test::WriteFileBytes(Dir / "in" / "head.jww", test::CutHeaderBytes());
        test::WriteText(Dir / "in" / "fake.jww", "nothing like a drawing");
        test::WriteText(Dir / "in" / "plan.dxf", "");
    }

    // All that the programs show under lang, with the test's paths and the
    // terminal's escape sequences left out.
    std::string Everything(const std::string& lang) const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.Lang = lang;
        std::string all;
        {
            TChildOptions terminal = o;
            terminal.Terminal = true;
            test::TVellimorProcess p({"--dest-mode", "numbered", "--dest-folder", Path("out"),
                                      Path("in"), Path("in/gone.jww"), Path("in/plan.dxf")},
                                     terminal);
            EXPECT_TRUE(p.WaitForOutput("[y")) << p.Out;
            p.Type("y\n");
            EXPECT_EQ(p.Finish(), 1) << p.Out;
            EXPECT_TRUE(fs::exists(Dir / "out" / "good.jww")) << p.Out;
            all += p.Out;
        }
        const std::vector<std::vector<std::string>> usageErrors = {
            {},
            {"--dest-mode", "numbered", Path("in")},
            {"--dest-mode", "numbered", "--dest-folder", Path("missing"), Path("in")},
            {"--on-existing", "move", Path("in")},
            {"--dest-mod=1", Path("in")},
            {"--jobs", "0", Path("in")},
            {Path("empty")},
        };
        for (const std::vector<std::string>& args : usageErrors) {
            const test::TRunResult r = test::RunVellimor(args, o);
            EXPECT_EQ(r.Status, 2) << r.Err;
            all += r.Out + r.Err;
        }
        all += test::RunVellimor({"--help"}, o).Out;
        std::string tool;
        const std::string jwwtool = test::ShellQuote(test::ProgramPath("jwwtool").string());
        const std::string command =
            "export LANG=" + lang + "; unset LC_ALL LC_MESSAGES; " + jwwtool + " trim " +
            Path("in/good.jww") + " " + Path("out/t.jww") + "; " + jwwtool + " trim " +
            Path("in/head.jww") + " " + Path("out/h.jww") + "; " + jwwtool + " resave " +
            Path("in/cut.jww") + " " + Path("out/c.jww") + "; " + jwwtool + " render " +
            Path("in/good.jww") + " " + Path("in") + "; " + jwwtool + " trim " +
            Path("in/good.jww") + "; " + jwwtool + " --help";
        EXPECT_EQ(test::RunCommand(command, tool, true), 0) << tool;
        all += tool;
        // Paths are file names, which are shown as they are.
        all = std::regex_replace(all, std::regex(Dir.Path().string() + "[A-Za-z0-9_./~-]*"), "");
        return std::regex_replace(all, std::regex("\x1b\\[[0-9;]*[A-Za-z]|\r"), "");
    }
    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    test::TempDir Dir;
};

TEST_F(TLanguageOutput, UnderAnEnglishLocaleNothingIsJapanese) {
    const std::string all = Everything("C.UTF-8");
    EXPECT_EQ(test::JapaneseCharacters(all), std::vector<std::string>()) << all;
    // What was checked: the run, its reasons, its summary and the tool.
    for (const char* seen : {"Start the conversion. Are you sure? [y/N]", "[Error]not a JWW file",
                             "reason: entity list cut off inside entity", "Conversion finished. (",
                             "Name the source files. [FILE|FOLDER]", ": 9 entities"})
        EXPECT_NE(all.find(seen), std::string::npos) << seen << "\n" << all;
}

TEST_F(TLanguageOutput, UnderAJapaneseLocaleNothingIsEnglish) {
    const test::TLocaleSwitch locale("ja_JP.UTF-8");
    if (!locale.IsActive())
        GTEST_SKIP() << "the locale ja_JP.UTF-8 is not installed (scripts/setup generates it)";
    const std::string all = Everything("ja_JP.UTF-8");
    EXPECT_EQ(test::EnglishWords(all), std::vector<std::string>()) << all;
    for (const char* seen :
         {"変換開始します。よろしいですか？ [y：はい／N：いいえ]", "[Error]JWW形式ファイルではない",
          "理由：図形一覧：図形 ", "変換終了しました。(",
          "変換元ファイル名の指定を行って下さい。 [ファイル|フォルダ]", ": 要素 9"})
        EXPECT_NE(all.find(seen), std::string::npos) << seen << "\n" << all;
}

} // namespace
} // namespace vellimor
