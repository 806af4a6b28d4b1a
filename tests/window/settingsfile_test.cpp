#include <gtest/gtest.h>

#include <filesystem>

#include "batch/pathname.h"
#include "window/settingsfile.h"
#include "platform/folder.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

using test::TempDir;

// Defaults as the window sets them before reading, with a recognisable folder.
TWindowSettings Defaults() {
    TWindowSettings s;
    s.OpenFolder = "/home/user/";
    return s;
}

TEST(SettingsFile, ReadsOddFilesByTheReadRules) {
    struct Case {
        const char* Name;
        const char* Text;
        int Left, Top;
        const char* OpenFolder;
        int DestMode;
        const char* DestFolder;
        int CollisionMode;
        const char* MoveFolder;
        int Width = 463, Height = 364;
    };
    const Case cases[] = {
        {"all seven, modes out of range", "100\r\n50\r\n/in/\r\n7\r\n/out/\r\n-2\r\n/old/\r\n", 100,
         50, "/in/", 0, "/out/", 1, "/old/"},
        {"two lines only", "10\r\n20\r\n", 10, 20, "", 0, "", 0, ""},
        {"no line break at the end", "1\r\n2\r\n/i/\r\n2\r\n/o\r\n3\r\n/m", 1, 2, "/i/", 2, "/o", 3,
         "/m"},
        {"numbers that are not numbers", "x\r\n$10\r\n\r\n1e3\r\n\r\n 2\r\n", 0, 16, "", 0, "", 2,
         ""},
        {"LF and lone CR line ends, extra lines", "5\n6\r/a/\n1\n/b/\n0\n/c/\nmore\n", 5, 6, "/a/",
         1, "/b/", 0, "/c/"},
        {"empty file", "", 0, 0, "", 0, "", 0, ""},
        {"UTF-8 folders", "0\r\n0\r\n/図面/\r\n1\r\n/出力 先/\r\n3\r\n/旧/\r\n", 0, 0, "/図面/", 1,
         "/出力 先/", 3, "/旧/"},
        {"the window's size", "1\r\n2\r\n\r\n0\r\n\r\n1\r\n\r\n1024\r\n768\r\nmore\r\n", 1, 2, "",
         0, "", 1, "", 1024, 768},
        {"a size below the least, a width only", "1\r\n2\r\n\r\n0\r\n\r\n1\r\n\r\n462\r\n", 1, 2,
         "", 0, "", 1, "", 463, 364},
        {"a width not a number, a height beyond any screen",
         "1\r\n2\r\n\r\n0\r\n\r\n1\r\n\r\nx\r\n40000", 1, 2, "", 0, "", 1, "", 463, 364},
        {"the least size", "1\r\n2\r\n\r\n0\r\n\r\n1\r\n\r\n463\r\n364\r\n", 1, 2, "", 0, "", 1, "",
         463, 364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindowSettings s = Defaults();
        ReadSettingsText(c.Text, s);
        EXPECT_EQ(s.Left, c.Left);
        EXPECT_EQ(s.Top, c.Top);
        EXPECT_EQ(s.OpenFolder, c.OpenFolder);
        EXPECT_EQ(s.DestMode, c.DestMode);
        EXPECT_EQ(s.DestFolder, c.DestFolder);
        EXPECT_EQ(s.CollisionMode, c.CollisionMode);
        EXPECT_EQ(s.MoveFolder, c.MoveFolder);
        // Seven lines, as older versions wrote: the default size.
        EXPECT_EQ(s.Width, c.Width);
        EXPECT_EQ(s.Height, c.Height);
    }
}

TEST(SettingsFile, WritesNineCrLfLinesWithTrailingSeparators) {
    TWindowSettings s;
    s.Left = -300;
    s.Top = 20;
    s.OpenFolder = "/in/";
    s.DestMode = 2;
    s.DestFolder = "/out";
    s.CollisionMode = 3;
    s.MoveFolder = "";
    s.Width = 1280;
    const std::string sep(1, platform::PathSeparator);
    EXPECT_EQ(SettingsText(s),
              "-300\r\n20\r\n/in/\r\n2\r\n/out" + sep + "\r\n3\r\n\r\n1280\r\n364\r\n");

    // A line break inside a folder name would move every later line.
    s.DestFolder = "/a\nb/";
    TWindowSettings back;
    ReadSettingsText(SettingsText(s), back);
    EXPECT_EQ(back.DestFolder, "");
    EXPECT_EQ(back.CollisionMode, 3);
    EXPECT_EQ(back.MoveFolder, "");
}

TEST(SettingsFile, RoundTripsThroughAFileAndKeepsDefaultsWithoutOne) {
    TempDir dir;
    const std::string path = (dir / "vellimor.dat").string();

    TWindowSettings s = Defaults();
    EXPECT_FALSE(LoadSettings(path, s));
    EXPECT_EQ(s.OpenFolder, "/home/user/");
    EXPECT_EQ(s.Left, 192);
    EXPECT_EQ(s.Top, 107);
    EXPECT_EQ(s.CollisionMode, 1);

    s.Left = 30;
    s.DestMode = 1;
    s.DestFolder = "/出力/";
    s.MoveFolder = "/old";
    s.Height = 900;
    ASSERT_TRUE(SaveSettings(path, s));
    TWindowSettings back = Defaults();
    ASSERT_TRUE(LoadSettings(path, back));
    EXPECT_EQ(back.Left, 30);
    EXPECT_EQ(back.Top, 107);
    EXPECT_EQ(back.OpenFolder, "/home/user/");
    EXPECT_EQ(back.DestMode, 1);
    EXPECT_EQ(back.DestFolder, "/出力/");
    EXPECT_EQ(back.MoveFolder, "/old" + std::string(1, platform::PathSeparator));
    EXPECT_EQ(back.Width, 463);
    EXPECT_EQ(back.Height, 900);
    EXPECT_EQ(test::Names(dir.Path()), std::vector<std::string>{"vellimor.dat"});
}

TEST(SettingsFile, AFailedWriteLeavesThePreviousFile) {
    TempDir dir;
    const std::string path = (dir / "vellimor.dat").string();
    const std::string previous = "1\r\n2\r\n/a/\r\n0\r\n\r\n1\r\n\r\n";
    test::WriteText(path, previous);
    TWindowSettings s;
    s.OpenFolder = std::string(100000, 'x');
#ifdef _WIN32
    // Cut short by no size limit there: refused, as a read-only file.
    std::filesystem::permissions(test::U8(path), std::filesystem::perms::owner_read);
    EXPECT_FALSE(SaveSettings(path, s));
#else
    {
        test::TFileSizeLimit limit(1000);
        EXPECT_FALSE(SaveSettings(path, s));
    }
#endif
    EXPECT_EQ(test::ReadText(path), previous);
    EXPECT_EQ(test::Names(dir.Path()), std::vector<std::string>{"vellimor.dat"});
}

// A settings file kept elsewhere through a symbolic link is written there.
TEST(SettingsFile, ALinkedFileIsWrittenThroughAndTheLinkStays) {
    VELLIMOR_SKIP_ON_WINDOWS("no symbolic links under Wine (Windows needs a privilege)");
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    test::WriteText(dir / "dotfiles" / "vellimor.dat", "1\r\n2\r\n");
    std::filesystem::create_symlink("dotfiles/vellimor.dat", dir / "vellimor.dat");
    std::filesystem::create_symlink("dotfiles/new.dat", dir / "dangling.dat");
    TWindowSettings s;
    s.Left = 30;
    for (const char* link : {"vellimor.dat", "dangling.dat"}) {
        SCOPED_TRACE(link);
        const std::string path = (dir / link).string();
        ASSERT_TRUE(SaveSettings(path, s));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
        TWindowSettings back;
        ASSERT_TRUE(LoadSettings(path, back));
        EXPECT_EQ(back.Left, 30);
    }
    EXPECT_EQ(test::Names(dir / "dotfiles"), (std::vector<std::string>{"new.dat", "vellimor.dat"}));
}

TEST(SettingsFile, SitsBesideTheProgramOnWindowsWhenItsFolderIsWritable) {
    const std::string program = platform::ProgramFile();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(NamePart(program).rfind("window_tests", 0), 0u) << program;
    TempDir dir;
    EXPECT_TRUE(platform::FolderIsWritable(dir.Path().string()));
    EXPECT_FALSE(platform::FolderIsWritable((dir / "missing").string()));
    EXPECT_TRUE(test::Names(dir.Path()).empty()) << "the probe is removed";
    const std::string user = (dir / "user.dat").string();
#ifdef _WIN32
    ASSERT_TRUE(platform::FolderIsWritable(FolderPart(program)));
    EXPECT_EQ(SettingsFileLocation(user), ChangeExtension(program, ".dat"));
#else
    EXPECT_EQ(SettingsFileLocation(user), user);
#endif
}

} // namespace
} // namespace vellimor
