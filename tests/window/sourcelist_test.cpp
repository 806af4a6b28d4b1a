#include <gtest/gtest.h>

#include "batch/sourcefiles.h"
#include "window/sourcelist.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

using test::TempDir;

// Makes empty files of the given names in dir; answers their paths.
std::vector<std::string> Touch(const TempDir& dir, std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) {
        test::WriteText(dir / name, "");
        paths.push_back((dir / name).lexically_normal().string());
    }
    return paths;
}

TEST(SourceList, TakesOnlyExistingJwwFilesNotListedYetAndKeepsThemSorted) {
    TempDir dir;
    const auto p = Touch(dir, {"b.jww", "A.JWW", "c.txt", "d.Jww"});
    TSourceList list;
    EXPECT_TRUE(list.Offer(p[0]));
    EXPECT_TRUE(list.Offer(p[1]));
    // Three dropped: a .txt, one already listed and a new drawing.
    int taken = 0;
    for (const std::string& path : {p[2], p[0], p[3]})
        taken += list.Offer(path) ? 1 : 0;
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(list.Offer((dir / "missing.jww").string()));
    EXPECT_FALSE(list.Offer((dir / "noext").string()));
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{p[1], p[0], p[3]}));
}

#ifndef _WIN32
TEST(SourceList, NamesDifferingInCaseAreTwoDrawingsOnLinux) {
    TempDir dir;
    const auto p = Touch(dir, {"x.jww", "X.JWW"});
    TSourceList list;
    EXPECT_TRUE(list.Offer(p[0]));
    EXPECT_TRUE(list.Offer(p[1]));
    EXPECT_FALSE(list.Offer(p[1]));
    // Equal without regard to case: ordered by their bytes.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{p[1], p[0]}));
}
#endif

TEST(SourceList, AFolderOffersTheDrawingsDirectlyInsideIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(dir / "folder.jww");
    const auto p = Touch(dir, {"b.jww", "a.JWW", "n.dxf", "sub/deep.jww"});
    TSourceList list;
    EXPECT_EQ(list.OfferPath(dir.Path().string()), 2);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{p[1], p[0]}));
    EXPECT_EQ(JwwFilesInFolder(dir.Path().string(), true),
              (std::vector<std::string>{p[1], p[0], p[3]}));
    EXPECT_EQ(list.OfferPath(p[3]), 1);
    EXPECT_EQ(list.OfferPath(dir.Path().string()), 0);
}

TEST(SourceList, RemovesPositionsAndMeasuresTheWidestEntry) {
    TempDir dir;
    const auto p = Touch(dir, {"a.jww", "b.jww", "c.jww", "d.jww"});
    TSourceList list;
    for (const std::string& path : p)
        list.Offer(path);
    list.RemoveAt({3, 1, 3, 7});
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{p[0], p[2]}));

    EXPECT_EQ(TextColumns(std::string(40, 'a')), 40);
    EXPECT_EQ(TextColumns("図面ｱ1"), 6);
    list.Clear();
    EXPECT_EQ(list.ScrollWidth(-13), 7);
    const std::string longest = (dir / "0123456789.jww").string();
    test::WriteText(longest, "");
    list.Offer(longest);
    list.Offer(p[0]);
    EXPECT_EQ(list.ScrollWidth(-13), 7 * (int(longest.size()) + 1));
}

} // namespace
} // namespace vellimor
