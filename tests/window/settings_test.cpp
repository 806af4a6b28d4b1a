// The window's settings from one start to the next: read into the controls
// and the window's place when it is shown, stored when it closes.
#include "window/windowfixture.h"

namespace vellimor::test {
namespace {

using TWindowSettingsFile = TWindowFixture;

const std::string Sep(1, platform::PathSeparator);

TEST_F(TWindowSettingsFile, ReadsItsSettingsAndStoresThemOnClose) {
    std::filesystem::create_directories(Dir / "config");
    WriteText(SettingsPath(), "100\r\n50\r\n/in/\r\n7\r\n/out/\r\n-2\r\n/old/\r\n");
    TWindowModel& m = Open();
    // Seven lines, as older versions wrote: the default size.
    EXPECT_EQ(View->Placed, (std::vector<TWindowPlace>{{100, 50, 463, 364}}));
    EXPECT_EQ(m.Stored().OpenFolder, "/in/");
    EXPECT_EQ(View->Controls.DestMode, 0);
    EXPECT_EQ(View->Controls.CollisionMode, 1);
    EXPECT_EQ(View->Controls.DestFolder, "/out/");
    EXPECT_EQ(View->Controls.MoveFolder, "/old/");

    // What the user left in the controls is stored, none chosen as the default.
    View->Controls = {2, -1, "/D/out", ""};
    View->WindowPlace = {120, 60, 800, 600};
    EXPECT_TRUE(m.CloseRequested());
    EXPECT_EQ(ReadText(SettingsPath()),
              "120\r\n60\r\n/in/\r\n2\r\n/D/out" + Sep + "\r\n1\r\n\r\n800\r\n600\r\n");

    // The size comes back the next time.
    Open();
    EXPECT_EQ(View->Placed, (std::vector<TWindowPlace>{{120, 60, 800, 600}}));
    EXPECT_EQ(View->Controls.DestMode, 2);
    EXPECT_EQ(View->Controls.CollisionMode, 1);
}

TEST_F(TWindowSettingsFile, SizeLinesBelowTheLeastSizeGiveTheDefault) {
    std::filesystem::create_directories(Dir / "config");
    const struct {
        const char* Size; // lines 8 and 9
        int Width, Height;
    } cases[] = {
        {"900\r\n700\r\n", 900, 700},     {"463\r\n364\r\n", 463, 364},
        {"462\r\n363\r\n", 463, 364},     {"300\r\n", 463, 364},
        {"1000\r\n", 1000, 364},          {"wide\r\ntall\r\n", 463, 364},
        {"40000\r\n40000\r\n", 463, 364},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        WriteText(SettingsPath(), std::string("10\r\n20\r\n\r\n0\r\n\r\n1\r\n\r\n") + c.Size);
        Open();
        ASSERT_EQ(View->Placed.size(), 1u);
        EXPECT_EQ(View->Placed[0], (TWindowPlace{10, 20, c.Width, c.Height}));
        // A window made smaller than the least size is stored at that size.
        View->WindowPlace = {10, 20, 100, 100};
        EXPECT_TRUE(Model->CloseRequested());
        TWindowSettings stored;
        ASSERT_TRUE(LoadSettings(SettingsPath(), stored));
        EXPECT_EQ(stored.Width, 463);
        EXPECT_EQ(stored.Height, 364);
    }
}

TEST_F(TWindowSettingsFile, WithoutAFileOpensAtTheDefaultPlaceAndMakesItsFolderOnClose) {
    TWindowModel& m = Open();
    EXPECT_EQ(View->Placed, (std::vector<TWindowPlace>{{192, 107, 463, 364}}));
    EXPECT_EQ(m.Stored().OpenFolder, FolderText(Dir / "home"));
    EXPECT_EQ(View->Controls.DestMode, 0);
    EXPECT_EQ(View->Controls.CollisionMode, 1);
    EXPECT_EQ(View->CountText, "0 Files");
    View->WindowPlace = View->Placed[0];
    EXPECT_TRUE(m.CloseRequested());
    TWindowSettings stored;
    ASSERT_TRUE(LoadSettings(SettingsPath(), stored));
    EXPECT_EQ(stored.Left, 192);
    EXPECT_EQ(stored.OpenFolder, FolderText(Dir / "home"));
    // A second close writes nothing more.
    std::filesystem::remove(SettingsPath());
    EXPECT_TRUE(m.CloseRequested());
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    // The English window opens wider, for its longer summary, unless its
    // settings give a size.
    SetLanguage(TLanguage::English);
    Open();
    EXPECT_EQ(View->Placed, (std::vector<TWindowPlace>{{192, 107, EnglishClientWidth, 364}}));
    WriteText(SettingsPath(), "10\r\n20\r\n\r\n0\r\n\r\n1\r\n\r\n500\r\n400\r\n");
    Open();
    EXPECT_EQ(View->Placed, (std::vector<TWindowPlace>{{10, 20, 500, 400}}));
}

TEST_F(TWindowSettingsFile, AWindowOffEveryScreenComesBackOnTheFirst) {
    std::filesystem::create_directories(Dir / "config");
    const std::vector<TScreenArea> two = {{100, 50, 1280, 1000}, {-1920, 0, 1920, 1080}};
    const struct {
        const char* Why;
        const char* Place; // lines 1 and 2
        std::vector<TScreenArea> Screens;
        TWindowPlace Expected;
    } cases[] = {
        {"off every screen", "-5000\r\n-5000\r\n", two, {292, 157, 463, 364}},
        {"on the second screen", "-1000\r\n200\r\n", two, {-1000, 200, 463, 364}},
        {"only its corner on a screen", "1350\r\n1010\r\n", two, {292, 157, 463, 364}},
        {"enough of it to grab", "1310\r\n1020\r\n", two, {1310, 1020, 463, 364}},
        {"at the integer limit", "2147483647\r\n2147483647\r\n", two, {292, 157, 463, 364}},
        {"at the other integer limit", "-2147483648\r\n-2147483648\r\n", two, {292, 157, 463, 364}},
        {"a screen too small for the default place",
         "5000\r\n0\r\n",
         {{0, 0, 600, 400}},
         {0, 0, 463, 364}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        WriteText(SettingsPath(), c.Place);
        TWindowModel& m = Create();
        View->ScreenAreas = c.Screens;
        m.FormShow();
        ASSERT_EQ(View->Placed.size(), 1u);
        EXPECT_EQ(View->Placed[0], c.Expected);
        // Two lines only: no open folder and both modes 0.
        EXPECT_EQ(m.Stored().OpenFolder, "");
        EXPECT_EQ(View->Controls.DestMode, 0);
        EXPECT_EQ(View->Controls.CollisionMode, 0);
    }
}

} // namespace
} // namespace vellimor::test
