// A big drawing's file is written into room set aside ahead: what was set
// aside beyond its last byte goes back once the file is complete.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;

TEST(SaveToFile, ABigDrawingKeepsNoRoomBeyondItsLastByte) {
    TJwwData doc;
    MakeDrawing(doc, 700);
    for (int i = 0; i < 60000; ++i)
        doc.AppendSen(Line(i, 0, i + 1, 1));
    TempDir dir;
    const std::string path = (dir / "big.jww").string();
    ASSERT_TRUE(Ok(SaveToFile(doc, path, 700)));
    std::vector<unsigned char> inMemory;
    ASSERT_TRUE(Ok(SaveToBytes(doc, inMemory, 700)));
    EXPECT_TRUE(ReadFileBytes(path) == inMemory);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 2 << 20);
    EXPECT_LT(int64_t(st.st_blocks) * 512, int64_t(st.st_size) + (1 << 20));
}
