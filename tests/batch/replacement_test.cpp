// Replacing a previous file: the new drawing is complete before anything of
// the previous one is touched, and it takes the previous file's mode and
// owner.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::S;
using test::TFileSizeLimit;
using test::TRunFixture;
using test::TSmallFileSystem;
using test::WriteFileBytes;

// Name and a short digest of the bytes of every file of a folder.
using TFiles = std::map<std::string, std::string>;

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Maps each name to its size and a digest, so two folder states compare with one EXPECT_EQ and a
// mismatch prints short lines instead of whole drawings.
TFiles Contents(const fs::path& dir) {
    TFiles files;
    for (const std::string& name : test::Names(dir)) {
        std::vector<unsigned char> bytes = ReadFileBytes(dir / name);
        // Each byte is xored in and then multiplied, so the order of the bytes counts too. The
        // unsigned product wraps modulo 2^64, and only the last six decimal digits are kept.
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
        files[name] = std::to_string(bytes.size()) + " bytes #" + std::to_string(hash % 1000000);
    }
    return files;
}

// The destination p.jww in folder with a .BAK and five generations beside it.
void PutPreviousFiles(const fs::path& folder, const std::vector<unsigned char>& previous) {
    WriteFileBytes(folder / "p.jww", previous);
    // Each backup has text of its own, so a rotation that moved gen1 to p.BK2 changes the digests
    // even though the names stay the same.
    WriteFileBytes(folder / "p.BAK", Bytes("older backup"));
    for (int g = 1; g <= 5; ++g)
        WriteFileBytes(folder / ("p.BK" + std::to_string(g)), Bytes("gen" + std::to_string(g)));
}

TEST_F(TRunFixture, ASaveCutShortLeavesThePreviousFileAndEveryBackup) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit");
    const std::vector<unsigned char> large = ReadFileBytes(test::LargeDrawing());
    // The source has to be far above the 4096-byte limit set below, so that a converted copy of it
    // cannot be written whole.
    ASSERT_GT(large.size(), 3 * 4096u);
    for (int mode : {DestSameFolder, DestNumbered}) {
        for (int policy : {CollisionOverwrite, CollisionBak, CollisionBk, CollisionMove}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " policy " + std::to_string(policy));
            // Rebuilt for each combination, so nothing a previous round left can hide a change or
            // cause one.
            for (const char* d : {"in", "out", "old"}) {
                fs::remove_all(Dir / d);
                fs::create_directory(Dir / d);
            }
            WriteFileBytes(In("p.jww"), large);
            if (mode == DestNumbered)
                PutPreviousFiles(Dir / "out", large);
            else
                PutPreviousFiles(Dir / "in", large);
            WriteFileBytes(Dir / "old" / "p.jww", Bytes("older copy"));
            // Taken once all files are in place and before the run; the checks at the end compare
            // against these three.
            const TFiles in = Contents(Dir / "in"), out = Contents(Dir / "out"),
                         old = Contents(Dir / "old");
            FrontEnd = test::TRecordingFrontEnd();
            Run.Entries = {In("p.jww")};
            Run.Settings = {mode, policy, Folder("out"), Folder("old")};
            {
                // The limit ends with this block. The next round has to write the large source
                // again, which would fail under it.
                TFileSizeLimit limit(4096);
                ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
            }
            // A failed entry does not fail the run: the outcome is still Finished and the failure
            // shows only in the count and the entry's line.
            EXPECT_EQ(Run.FailedCount, 1);
            EXPECT_NE(Line(1).Text.find("...[Error]変換先ファイル作成失敗"), std::string::npos)
                << Line(1).Text;
            // Nothing was renamed, rotated, copied or left behind.
            EXPECT_EQ(Contents(Dir / "in"), in);
            EXPECT_EQ(Contents(Dir / "out"), out);
            EXPECT_EQ(Contents(Dir / "old"), old);
        }
    }
}

TEST_F(TRunFixture, AFullDiskLeavesTheSourceUnderItsOwnName) {
    // The disk gets one and a half times the source, rounded up to whole 4096-byte blocks: 10000
    // bytes give 15000, then 16384. The source fits, a second drawing of about its size beside it
    // does not.
    const std::vector<unsigned char> large = ReadFileBytes(test::LargeDrawing());
    // Room for the source and a little, not for a second copy of it.
    TSmallFileSystem disk((large.size() * 3 / 2 + 4095) / 4096 * 4096);
    VELLIMOR_REQUIRE_MOUNTED(disk);
    for (int policy : {CollisionBak, CollisionBk}) {
        SCOPED_TRACE(policy);
        // The disk is shared by both policies, so it is emptied first; leftovers would also take
        // up the little room there is.
        for (const std::string& name : Names(disk.Path()))
            fs::remove(disk / name);
        WriteFileBytes(disk / "p.jww", large);
        // The last generation is what a rotation pushes out, so one started before the new drawing
        // was complete would show here.
        WriteFileBytes(disk / "p.BK5", Bytes("oldest"));
        const TFiles before = Contents(disk.Path());
        FrontEnd = test::TRecordingFrontEnd();
        Run.Entries = {S(disk / "p.jww")};
        Run.Settings = {DestSameFolder, policy, "", ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.FailedCount, 1);
        EXPECT_EQ(Line(1).Colour, TLogColour::Red);
        // Covers the source under its own name, the old generation, and the absence of a
        // half-written file.
        EXPECT_EQ(Contents(disk.Path()), before);
    }
}

} // namespace
} // namespace vellimor
