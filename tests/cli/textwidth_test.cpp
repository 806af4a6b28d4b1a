#include <gtest/gtest.h>

#include "cli/suggest.h"
#include "cli/terminal.h"
#include "cli/textwidth.h"

namespace vellimor {
namespace {

TEST(TextWidth, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(DisplayWidth("abc"), 3);
    EXPECT_EQ(DisplayWidth("図面 01.jww"), 11);
    EXPECT_EQ(DisplayWidth("…"), 1);
    EXPECT_EQ(FitWidth("図面abc", 3), "図");
    EXPECT_EQ(FitWidth("図面abc", 5), "図面a");
}

TEST(TextWidth, LongPathsLoseTheirMiddleAndKeepTheName) {
    struct Case {
        const char* Path;
        int Columns;
        const char* Expected;
    };
    const Case cases[] = {
        {"/tmp/a/b/c/d0686.jww", 40, "/tmp/a/b/c/d0686.jww"},
        {"/tmp/aaaa/bbbb/cccc/d0686.jww", 20, "/tmp/…/d0686.jww"},
        {"/tmp/aaaa/bbbb/cccc/d0686.jww", 22, "/tmp/…/cccc/d0686.jww"},
        {"/tmp/aaaa/bbbb/cccc/d0686.jww", 28, "/tmp/…/bbbb/cccc/d0686.jww"},
        {"/tmp/aaaa/bbbb/cccc/d0686.jww", 13, "/…/d0686.jww"},
        {"rel/aaaa/bbbb/図面.jww", 16, "rel/…/図面.jww"},
        {"C:\\Users\\me\\Documents\\plan.jww", 20, "C:\\…\\plan.jww"},
        // A name too long for the room loses its own middle, ends kept.
        {"/tmp/a-very-long-drawing-name.jww", 16, "/tmp/…/…ame.jww"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string s = ShortenPath(c.Path, c.Columns);
        EXPECT_LE(DisplayWidth(s), c.Columns);
        if (std::string(c.Path).find("very-long") == std::string::npos)
            EXPECT_EQ(s, c.Expected);
        else
            EXPECT_EQ(s.substr(s.size() - 7), "ame.jww") << s;
    }
}

TEST(TextWidth, StatusTextsShortenTheirPathFirst) {
    const std::string status = "読み込み中です(3/10)：/tmp/aaaa/bbbb/cccc/d0686.jww";
    EXPECT_EQ(FitStatus(status, 80), status);
    EXPECT_EQ(FitStatus(status, 44), "読み込み中です(3/10)：/tmp/…/cccc/d0686.jww");
    EXPECT_EQ(FitStatus(status, 38), "読み込み中です(3/10)：/tmp/…/d0686.jww");
    // Too narrow for both: the path alone.
    EXPECT_EQ(FitStatus(status, 30), "/tmp/aaaa/bbbb/cccc/d0686.jww");
    EXPECT_EQ(FitStatus(status, 20), "/tmp/…/d0686.jww");
    const std::string plain = "ファイル変換中です（5301／6475）";
    std::string fitted = FitStatus(plain, 20);
    EXPECT_LE(DisplayWidth(fitted), 20);
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "）");
    EXPECT_NE(fitted.find("…"), std::string::npos);
}

TEST(ProgressLine, FitsEveryWidthAndGivesUpTheBarFirst) {
    const std::string statuses[] = {"", "ファイル変換中です（5301／6475）",
                                    "読み込み中です(118/250)：/tmp/aaaa/bbbb/cccc/図面-d0686.jww"};
    for (const std::string& status : statuses) {
        for (int columns = 1; columns <= 120; ++columns) {
            SCOPED_TRACE(status + " in " + std::to_string(columns));
            const std::string line = ProgressLine(118, 250, status, columns);
            // Room for the terminal's echo of "^C^C" after it.
            EXPECT_LE(DisplayWidth(line), std::max(0, columns - 5)) << line;
            const bool bar = line.rfind("[", 0) == 0,
                       position = line.find("118/250 ") != std::string::npos;
            EXPECT_EQ(bar, columns >= 5 + 3 + 10 + 8 + 24) << line;
            EXPECT_EQ(position, columns >= 5 + 8) << line;
            if (columns >= 80) {
                EXPECT_EQ(line.substr(0, 31), "[#########...........] 118/250 ");
            }
            // The count once: the status's own copy of it goes.
            EXPECT_EQ(line.find("(118/250)"), std::string::npos) << line;
        }
    }
}

TEST(Suggest, PrefixesCaseAndNearMisses) {
    const std::vector<std::string> options = {"--dest-mode", "--dest-folder", "--yes", "-y", "-r",
                                              "-V",          "--recursive"};
    using V = std::vector<std::string>;
    EXPECT_EQ(Suggest("--dest-mod", options), V{"--dest-mode"});
    EXPECT_EQ(Suggest("--dest", options), (V{"--dest-mode", "--dest-folder"}));
    EXPECT_EQ(Suggest("--recusrive", options), V{"--recursive"}); // a swap is one edit
    EXPECT_EQ(Suggest("-v", options), V{"-V"});
    EXPECT_EQ(Suggest("-q", options), V{}); // as near to -y, -r and -V
    EXPECT_EQ(Suggest("--frobnicate", options), V{});
}

} // namespace
} // namespace vellimor
