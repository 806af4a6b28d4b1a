// Writing the entity list in pieces on several threads gives the bytes of
// writing it in turn, class tags included, and fails as writing in turn
// fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "parallel/parallelfor.h"

namespace vellimor {
namespace {

// 200,000 entities; every kind first appears late, in a later piece, and
// some entries are deleted. With tooLong, two texts in different pieces are
// longer than the format can hold.
void BuildDrawing(TJwwData& doc, bool tooLong = false) {
    doc.Header.Version = 700;
    for (int i = 0; i < 200'000; ++i) {
        TEntJwwSen l;
        l.Base.PenStyle = 1;
        l.StartX = i;
        l.EndY = -i;
        doc.AppendSen(l);
        if (i > 70'000 && i % 97 == 0) {
            TEntJwwEnko a;
            a.Radius = i;
            doc.AppendEnko(a);
        }
        if (i > 140'000 && i % 89 == 0) {
            TEntJwwMoji t;
            t.Text = "text " + std::to_string(i);
            if (tooLong && (doc.Texts().empty() || (i > 190'000 && doc.Texts().size() < 600)))
                t.Text = TJwwText(std::string(70'000 + doc.Texts().size(), 'x'));
            doc.AppendMoji(t);
        }
        if (i > 150'000 && i % 1001 == 0) {
            TEntJwwTen p;
            p.Base.PenStyle = PenStyleCodedPoint;
            p.Code = i;
            doc.AppendTen(p);
        }
        if (i % 13 == 0)
            doc.DeleteEntry(std::size_t(doc.ObjectCount() - 1));
    }
}

TStatus Save(const TJwwData& doc, unsigned threads, std::vector<unsigned char>& bytes) {
    SetWorkerThreads(threads);
    TStatus saved = SaveToBytes(doc, bytes, 700);
    SetWorkerThreads(0);
    return saved;
}

TEST(ThreadedSave, GivesTheBytesOfOneThread) {
    TJwwData doc;
    BuildDrawing(doc);
    std::vector<unsigned char> one, many;
    ASSERT_TRUE(Save(doc, 1, one));
    ASSERT_TRUE(Save(doc, 6, many));
    EXPECT_TRUE(one == many);
    TJwwData back;
    ASSERT_TRUE(LoadFromBytes(back, many.data(), many.size()));
    EXPECT_EQ(back.EntityCount(), doc.EntityCount());
}

TEST(ThreadedSave, FailsWithTheFirstFailingEntity) {
    TJwwData doc;
    BuildDrawing(doc, true);
    std::vector<unsigned char> bytes;
    const TStatus one = Save(doc, 1, bytes);
    const TStatus many = Save(doc, 6, bytes);
    ASSERT_FALSE(one);
    ASSERT_FALSE(many);
    EXPECT_EQ(many.Message, one.Message);
}

} // namespace
} // namespace vellimor
