// The real program killed outright (SIGKILL, which nothing can catch) just
// before each of its saves takes its place, and at random moments of a small
// batch, a few dozen times for each same-name policy in place, and once more
// into a folder of previous results: every
// source, previous result, backup and kept copy is at all times either a file
// as it was before or a complete result, no source or previous result is ever
// missing, and the next run finishes the batch and leaves no temporary file.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "batch/jwwfixtures.h"
#include "cli/process.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::TChildOptions;
using test::TempDir;
using test::TVellimorProcess;

using TBytes = std::vector<unsigned char>;

// The batch: drawings of three versions, one with bound images, one large.
const std::map<std::string, fs::path>& Drawings() {
    static const std::map<std::string, fs::path> drawings = {
        {"a.jww", test::SmallDrawing()},
        {"b.jww", test::OtherDrawing()},
        {"c.jww", test::LargeDrawing()},
        {"d.jww", test::ImageDrawing(20, 4096)},
    };
    return drawings;
}

struct TInterruptFixture : ::testing::Test {
    TempDir Dir;
    fs::path In = Dir / "in", Out = Dir / "out", Move = Dir / "move", Tmp = Dir / "tmp";
    std::set<TBytes> Allowed; // every original and every complete result

    void SetUp() override {
        for (const fs::path& d : {In, Out, Move, Tmp})
            fs::create_directory(d);
        // The results, from one run that is not interrupted.
        Reset();
        ASSERT_EQ(Run({"--on-existing", "overwrite"}).Status, 0);
        for (const auto& [name, from] : Drawings()) {
            Allowed.insert(ReadFileBytes(from));
            Allowed.insert(ReadFileBytes(In / name));
        }
    }
    // The sources, and a previous result of each in out/.
    void Reset() const {
        for (const fs::path& d : {In, Out, Move}) {
            fs::remove_all(d);
            fs::create_directory(d);
        }
        for (const auto& [name, from] : Drawings()) {
            fs::copy_file(from, In / name);
            fs::copy_file(from, Out / name);
        }
    }
    TChildOptions Options() const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.TempFolder = Tmp.string();
        return o;
    }
    std::vector<std::string> Arguments(std::vector<std::string> policy) const {
        policy.insert(policy.end(), {"--yes", "in"});
        return policy;
    }
    test::TRunResult Run(const std::vector<std::string>& policy) const {
        return test::RunVellimor(Arguments(policy), Options());
    }
    // Every source is there, and every file of ours (sources, backups, kept
    // copies) is complete; temporary files are reported as such.
    void ExpectNothingLost(bool temporariesAllowed) const {
        for (const auto& [name, from] : Drawings()) {
            ASSERT_TRUE(fs::exists(In / name)) << name << " is missing";
            ASSERT_TRUE(fs::exists(Out / name)) << "out/" << name << " is missing";
        }
        for (const fs::path& d : {In, Out, Move}) {
            for (const std::string& name : Names(d)) {
                SCOPED_TRACE((d / name).string());
                if (name[0] == '.') {
                    EXPECT_TRUE(temporariesAllowed) << "a temporary file is left";
                    continue;
                }
                EXPECT_TRUE(Allowed.count(ReadFileBytes(d / name)))
                    << "neither a file as it was nor a complete result";
            }
        }
    }
};

const std::vector<std::vector<std::string>> Policies = {
    {"--on-existing", "overwrite"},
    {"--on-existing", "bak"},
    {"--on-existing", "bk"},
    {"--on-existing", "move", "--move-folder", "move"},
    {"--on-existing", "bk", "--dest-mode", "numbered", "--dest-folder", "out"},
};

std::string Words(const std::vector<std::string>& words) {
    std::string given;
    for (const std::string& word : words)
        given += word + " ";
    return given;
}

// The moment that matters most, every time: killed with a save complete
// beside its destination and the previous file kept, just before the new
// file takes its place, at each save of the run in turn (the copies the
// move policy keeps are saves too).
TEST_F(TInterruptFixture, KilledJustBeforeEachSaveTakesItsPlaceLosesNothing) {
    const std::string held = (Dir / "held").string();
    for (const std::vector<std::string>& policy : Policies) {
        SCOPED_TRACE(Words(policy));
        int saves = 0;
        for (int save = 1;; ++save) {
            SCOPED_TRACE(save);
            Reset();
            fs::remove(held);
            TChildOptions o = Options();
            test::HoldAtSave(o, save, 0, held);
            {
                TVellimorProcess child(Arguments(policy), o);
                if (!child.WaitForFile(held)) {
                    // The run had fewer saves; it ended as it should.
                    EXPECT_EQ(child.Finish(), 0) << child.Out << child.Err;
                    break;
                }
                child.Signal(SIGKILL);
                child.Finish();
            }
            saves = save;
            ExpectNothingLost(true);
            if (HasFatalFailure())
                return;
            test::TRunResult r = Run(policy);
            EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
            ExpectNothingLost(false);
            EXPECT_TRUE(Names(Tmp).empty());
        }
        // One at least for each drawing the conversion changes: all but the
        // one with images, which has nothing outside its paper.
        EXPECT_GE(saves, int(Drawings().size()) - 1);
    }
}

TEST_F(TInterruptFixture, KilledAtAnyMomentLosesNothing) {
    const std::vector<std::vector<std::string>>& policies = Policies;
    // How long an uninterrupted run takes: the kills fall anywhere in it.
    Reset();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(policies[0]).Status, 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    std::mt19937 random(20261222);
    std::uniform_int_distribution<long> moment(0, span + span / 4);
    constexpr int KillsPerPolicy = 24;
    for (const std::vector<std::string>& policy : policies) {
        SCOPED_TRACE(Words(policy));
        Reset();
        for (int k = 0; k < KillsPerPolicy; ++k) {
            SCOPED_TRACE(k);
            {
                TVellimorProcess child(Arguments(policy), Options());
                std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
                child.Signal(SIGKILL);
                child.Finish();
            }
            ExpectNothingLost(true);
            if (HasFatalFailure())
                return;
            // Every other time the batch is finished before the next kill, so
            // that kills also meet sources that are results already and
            // backups that exist.
            if (k % 2 == 1) {
                test::TRunResult r = Run(policy);
                EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
                ExpectNothingLost(false);
                EXPECT_TRUE(Names(Tmp).empty());
            }
        }
    }
}

} // namespace
} // namespace vellimor
