// Running out of memory and drawings that would need too much of it: the real
// program under a real address-space limit (RLIMIT_AS). AddressSanitizer
// reserves far more address space than any such limit, so these tests only
// run in builds without it.
#include <filesystem>
#include <gtest/gtest.h>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::ReadFileBytes;
using test::TChildOptions;
using test::TempDir;
using test::TRunResult;

#if defined(__SANITIZE_ADDRESS__)
#define VELLIMOR_REQUIRE_ADDRESS_LIMIT() GTEST_SKIP() << "RLIMIT_AS does not work under ASan"
#else
#define VELLIMOR_REQUIRE_ADDRESS_LIMIT()                                                           \
    do {                                                                                           \
    } while (0)
#endif

constexpr long MiB = 1L << 20;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The texts of a drawing that loads cleanly, or -1.
int64_t CleanTextCount(const fs::path& p) {
    TJwwData doc;
    return LoadFromFile(doc, p.string()) ? doc.TextCount() : -1;
}

struct TMemoryFixture : ::testing::Test {
    TempDir Dir;
    TRunResult Vellimor(const std::vector<std::string>& args, long addressLimit) const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.MemoryLimit = addressLimit;
        return test::RunVellimor(args, o);
    }
};

// Under address-space limits from too small to load the big drawing up to
// enough for everything, every run ends normally with one line per entry; the
// big drawing is either untouched or replaced by all of it, never by the portion
// that fitted; the small one after it is always converted.
TEST_F(TMemoryFixture, RunningOutOfMemoryFailsTheEntryAndTheRunGoesOn) {
    VELLIMOR_REQUIRE_ADDRESS_LIMIT();
    const fs::path big = test::ManyTextsDrawing(20000);
    const std::vector<unsigned char> source = ReadFileBytes(big);
    int outOfMemory = 0, converted = 0;
    for (long limit : {14 * MiB, 16 * MiB, 18 * MiB, 20 * MiB, 24 * MiB, 28 * MiB, 64 * MiB}) {
        SCOPED_TRACE(limit / MiB);
        const fs::path a = Dir / "a.jww", b = Dir / "b.jww";
        test::CopyDrawing(big, a);
        test::CopyDrawing(test::SmallDrawing(), b);
        // One after the other: every drawing converted side by side needs
        // address space of its own (a thread's stack and malloc arena).
        TRunResult r = Vellimor(
            {"--yes", "--jobs", "1", "--on-existing", "overwrite", "a.jww", "b.jww"}, limit);
        ASSERT_TRUE(r.Status == 0 || r.Status == 1) << r.Status << "\n" << r.Err;
        EXPECT_TRUE(Contains(r.Out, "b.jww → " + b.string() + "\n")) << r.Out;
        if (ReadFileBytes(a) == source) {
            EXPECT_TRUE(Contains(r.Out, "a.jww...[Error]メモリ不足\n")) << r.Out;
            EXPECT_EQ(r.Status, 1);
            ++outOfMemory;
        } else {
            EXPECT_EQ(CleanTextCount(a), 20000) << "only a portion of the drawing was saved";
            EXPECT_TRUE(Contains(r.Out, "a.jww → " + a.string() + "\n")) << r.Out;
            ++converted;
        }
        EXPECT_EQ(test::Names(Dir.Path()), (std::vector<std::string>{"a.jww", "b.jww"}));
    }
    EXPECT_GT(outOfMemory, 0);
    EXPECT_GT(converted, 0);
}

// A drawing of a few kilobytes whose nested text inserts would take gigabytes
// to dissolve is refused before anything is built, by the default limit on
// the explosion's memory; raising the limit lets the run try it, and then the
// real memory runs out and fails the entry just as cleanly.
TEST_F(TMemoryFixture, AmplifyingInsertsAreRefusedByTheEstimateBeforeBuilding) {
    VELLIMOR_REQUIRE_ADDRESS_LIMIT();
    // 12^6 (about 3 million) copies of a 200-byte text: well over 1 GiB.
    test::WriteFileBytes(Dir / "nest.jww", test::NestedTextBytes(7, 12, 200));
    test::CopyDrawing(test::SmallDrawing(), Dir / "b.jww");
    const std::vector<unsigned char> nest = ReadFileBytes(Dir / "nest.jww");
    ASSERT_LT(nest.size(), 64u * 1024);
    const std::vector<std::string> files = {"--yes", "--on-existing", "overwrite", "nest.jww",
                                            "b.jww"};

    // The default limit: refused from the estimate, so 512 MiB of address
    // space are never approached.
    TRunResult r = Vellimor(files, 512 * MiB);
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "nest.jww...[Error]ブロック分解のメモリ上限超過\n")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "変換終了しました。(変換:1、欠落:0、未変換:1　／計:2)")) << r.Out;
    EXPECT_EQ(ReadFileBytes(Dir / "nest.jww"), nest);

    // A lower limit refuses smaller drawings too; a wrong value is a usage error.
    test::WriteFileBytes(Dir / "nest.jww", test::NestedTextBytes(5, 12, 200));
    const std::vector<unsigned char> small = ReadFileBytes(Dir / "nest.jww");
    r = Vellimor({"--yes", "--memory-limit", "1", "--on-existing", "overwrite", "nest.jww"},
                 512 * MiB);
    EXPECT_TRUE(Contains(r.Out, "nest.jww...[Error]ブロック分解のメモリ上限超過\n")) << r.Out;
    EXPECT_EQ(ReadFileBytes(Dir / "nest.jww"), small);
    r = Vellimor({"--yes", "--on-existing", "overwrite", "nest.jww"}, -1);
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    for (const char* wrong : {"0", "-5", "lots", ""})
        EXPECT_EQ(Vellimor({"--memory-limit", wrong, "b.jww"}, -1).Status, 2) << wrong;

    // Raised past what the machine allows: the real allocation fails, the
    // entry is refused, the next one is converted.
    test::WriteFileBytes(Dir / "nest.jww", nest);
    std::vector<std::string> raised = files;
    raised.insert(raised.begin(), {"--memory-limit", "65536"});
    r = Vellimor(raised, 512 * MiB);
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "nest.jww...[Error]メモリ不足\n")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "変換終了しました。(変換:1、欠落:0、未変換:1　／計:2)")) << r.Out;
    EXPECT_EQ(ReadFileBytes(Dir / "nest.jww"), nest);
}

// A drawing of a few kilobytes whose definitions all place each other has
// far more placements, cut where a definition meets itself, than the tree
// may hold: the load counts them without building them, so that refusing it
// takes a few megabytes, alone and four side by side.
TEST_F(TMemoryFixture, CyclicFanIsRefusedWithoutBuildingItsTree) {
    VELLIMOR_REQUIRE_ADDRESS_LIMIT();
    const std::vector<unsigned char> fan = test::CycleFanBytes(12, 4);
    ASSERT_LT(fan.size(), 64u * 1024);
    std::vector<std::string> args = {"--yes", "--on-existing", "overwrite"};
    for (int k = 0; k < 4; ++k) {
        const std::string name = "fan" + std::to_string(k) + ".jww";
        test::WriteFileBytes(Dir / name, fan);
        args.push_back(name);
    }
    const std::string refused =
        "...[Error]図面データが読めない\n  理由：ブロックの構成：ブロックの入れ子の配置が 10000000 "
        "個を超えます\n";
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        std::vector<std::string> run = args;
        run.insert(run.begin(), {"--jobs", jobs});
        // Building the tree up to its ceiling would take gigabytes.
        const TRunResult r = Vellimor(run, 384 * MiB);
        EXPECT_EQ(r.Status, 1) << r.Err;
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(Contains(r.Out, "fan" + std::to_string(k) + ".jww" + refused)) << r.Out;
        EXPECT_TRUE(Contains(r.Out, "(変換:0、欠落:0、未変換:4　／計:4)")) << r.Out;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ReadFileBytes(Dir / ("fan" + std::to_string(k) + ".jww")), fan);
    }
}

// The log without its time stamps.
std::string Untimed(const std::string& log) {
    std::string out;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(at, end - at);
        if (line.rfind("変換開始：", 0) != 0 && line.rfind("変換終了：", 0) != 0)
            out += line;
        at = end;
    }
    return out;
}

// Runs args (dry-run conversions of count drawings) with each of jobs under
// addressLimit and expects every drawing converted and every log the log of
// the first run.
void ExpectEveryJobCountConvertsAll(const TMemoryFixture& run, const std::vector<std::string>& args,
                                    std::initializer_list<const char*> jobs, std::size_t count,
                                    long addressLimit) {
    const std::string all = "(変換:" + std::to_string(count) +
                            "、欠落:0、未変換:0　／計:" + std::to_string(count) + ")";
    std::string first;
    for (const char* j : jobs) {
        SCOPED_TRACE(j);
        std::vector<std::string> withJobs = {"--jobs", j};
        withJobs.insert(withJobs.end(), args.begin(), args.end());
        const TRunResult r = run.Vellimor(withJobs, addressLimit);
        EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
        EXPECT_TRUE(Contains(r.Out, all)) << r.Out;
        if (first.empty())
            first = Untimed(r.Out);
        else
            EXPECT_EQ(Untimed(r.Out), first);
    }
}

// Four drawings that each fit the address space alone, but not side by side
// (a dry run holds each result in memory): an entry that ran out of memory
// beside others is converted again alone, so that every job count gives the
// outcomes of a run one after the other.
TEST_F(TMemoryFixture, JobsDoNotChangeOutcomesUnderMemoryPressure) {
    VELLIMOR_REQUIRE_ADDRESS_LIMIT();
    // 12^5 copies of a 200-byte text: about 540 MB to dissolve each.
    const std::vector<unsigned char> nest = test::NestedTextBytes(6, 12, 200);
    std::vector<std::string> args = {"--dry-run"};
    for (int k = 0; k < 4; ++k) {
        args.push_back("n" + std::to_string(k) + ".jww");
        test::WriteFileBytes(Dir / args.back(), nest);
    }
    ExpectEveryJobCountConvertsAll(*this, args, {"1", "2", "4"}, 4, 1400 * MiB);
}

// Sixteen drawings of 11 MB, each converted alone within the address space,
// but not eight side by side (a dry run holds each result in memory): the
// loads wait for room in the memory the entries share, so that --jobs 8
// converts all of them, as --jobs 1 does, every time. Before the loads took
// their part, they ran out of memory side by side, and converted again
// alone they mostly did again.
TEST_F(TMemoryFixture, LoadsSideBySideWaitForRoomInTheSharedMemory) {
    VELLIMOR_REQUIRE_ADDRESS_LIMIT();
    const fs::path drawing = test::ManyPointsDrawing(300000);
    std::vector<std::string> args = {"--dry-run", "--dest-mode", "numbered", "--dest-folder",
                                     "out"};
    for (int k = 0; k < 16; ++k) {
        args.push_back("p" + std::to_string(k) + ".jww");
        test::CopyDrawing(drawing, Dir / args.back());
    }
    fs::create_directory(Dir / "out");
    ExpectEveryJobCountConvertsAll(*this, args, {"1", "8", "8"}, 16, 384 * MiB);
}

} // namespace
} // namespace vellimor
