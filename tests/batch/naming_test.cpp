#include <gtest/gtest.h>

#include "batch/destname.h"
#include "batch/pathname.h"

namespace vellimor {
namespace {

TEST(PathName, SplitsFolderNameAndExtensionFromTheLastDot) {
    struct Case {
        const char* Path;
        const char* Folder;
        const char* Name;
        const char* Ext;
        const char* Bak;
    };
    const Case cases[] = {
        {"/a/b/plan.jww", "/a/b/", "plan.jww", ".jww", "/a/b/plan.BAK"},
        {"/a.d/plan", "/a.d/", "plan", "", "/a.d/plan.BAK"},
        {"/a/x.y.JWW", "/a/", "x.y.JWW", ".JWW", "/a/x.y.BAK"},
        {"図面 01.jww", "", "図面 01.jww", ".jww", "図面 01.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FolderPart(c.Path), c.Folder);
        EXPECT_EQ(NamePart(c.Path), c.Name);
        EXPECT_EQ(ExtensionPart(c.Path), c.Ext);
        EXPECT_EQ(ChangeExtension(c.Path, ".BAK"), c.Bak);
    }
}

TEST(PathName, NormalisesFoldersAndDropsBlanks) {
    EXPECT_EQ(NormaliseFolder(""), "");
    const std::string sep(1, PathSeparator);
    EXPECT_EQ(NormaliseFolder("/out"), "/out" + sep);
    EXPECT_EQ(NormaliseFolder("/out/"), "/out/");
    EXPECT_EQ(NormaliseFolder("/出力"), "/出力" + sep);
    EXPECT_EQ(DeleteSpacesUtf8(" \t\r\n　 \x7f"), "");
    EXPECT_EQ(DeleteSpacesUtf8(" a　b\x01"
                               "c "),
              "abc");
    // Other characters whose UTF-8 begins like U+3000 stay.
    EXPECT_EQ(DeleteSpacesUtf8("、"), "、");
    EXPECT_TRUE(SameTextAscii("/A/Plan.JWW", "/a/plan.jww"));
    EXPECT_FALSE(SameTextAscii("/a/plan.jww", "/a/plan.jw"));
}

TEST(DestinationPaths, NumberedModeCountsEarlierEntriesOfTheSameName) {
    // The name keeps its own spelling, extension included.
    const std::vector<std::string> list = {"/A/plan.jww", "/B/PLAN.JWW", "/C/other.jww",
                                           "/C/plan.jww", "/D/図面.jww", "/E/図面.jww",
                                           "/F/Plan.Jww", "/G/a.b.jWw"};
    const char* expected[] = {"/out/plan.jww",   "/out/PLAN~1.JWW", "/out/other.jww",
                              "/out/plan~2.jww", "/out/図面.jww",   "/out/図面~1.jww",
                              "/out/Plan~3.Jww", "/out/a.b.jWw"};
    EXPECT_EQ(DestinationPaths(DestNumbered, "/out/", list),
              std::vector<std::string>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(DestinationPaths(DestSameFolder, "/out/", list), list);
}

// A number is never one that a source of the list has as its own name,
// wherever in the list that source comes.
TEST(DestinationPaths, NumberedModeSkipsTheNamesTheSourcesBring) {
    struct Case {
        std::vector<std::string> List;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {{"/a/plan.jww", "/b/plan~1.jww", "/c/plan.jww"},
         {"/out/plan.jww", "/out/plan~1.jww", "/out/plan~2.jww"}},
        {{"/a/plan.jww", "/b/plan.jww", "/c/plan~1.jww"},
         {"/out/plan.jww", "/out/plan~2.jww", "/out/plan~1.jww"}},
        {{"/a/plan~1.jww", "/b/plan.jww", "/c/PLAN.JWW", "/d/Plan~2.Jww", "/e/plan.jww"},
         {"/out/plan~1.jww", "/out/plan.jww", "/out/PLAN~3.JWW", "/out/Plan~2.Jww",
          "/out/plan~4.jww"}},
        // A name that came twice is numbered too, the number after its own.
        {{"/a/x~1.jww", "/b/x~1.jww", "/c/x.jww", "/d/x.jww"},
         {"/out/x~1.jww", "/out/x~1~1.jww", "/out/x.jww", "/out/x~2.jww"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List[0] + " " + c.List[1]);
        EXPECT_EQ(DestinationPaths(DestNumbered, "/out/", c.List), c.Expected);
    }
}

TEST(DestinationPaths, PrefixedModePadsToTheDigitsOfTheListSize) {
    struct Case {
        std::size_t Size;
        std::size_t Index;
        const char* Expected;
    };
    const Case cases[] = {{9, 0, "/o/1_p.jww"},     {9, 8, "/o/9_p.jww"},
                          {12, 0, "/o/01_p.jww"},   {12, 11, "/o/12_p.jww"},
                          {100, 0, "/o/001_P.Jww"}, {100, 99, "/o/100_P.Jww"}};
    for (const Case& c : cases) {
        std::vector<std::string> list(c.Size, c.Size == 100 ? "/in/P.Jww" : "/in/p.jww");
        EXPECT_EQ("/o/" + PrefixedName(list, c.Index), c.Expected);
        EXPECT_EQ(DestinationPaths(DestPrefixed, "/o/", list)[c.Index], c.Expected);
    }
}

} // namespace
} // namespace vellimor
