// The real program with the N-th fallible call of its platform layer
// failing (the layer armed from the environment, VELLIMOR_TEST_FAULT), for
// every N until a run no longer reaches it: what only the program does is
// covered too (the report file, the folder locks, the work folder, the exit
// status). A small numbered run into a folder holding a previous result and
// its backup, with a previous report file. After each run: nothing is lost,
// nothing of the run is left behind, whatever was not done is reported (an
// exit status other than 0 or an [Error] line), and the report file is
// either the previous one or whole JSON lines, never a truncated file.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "platform/faultinjection.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using TBytes = std::vector<unsigned char>;
using platform::TFaultCall;
using platform::TFaultKind;

// The names VELLIMOR_TEST_FAULT gives the kinds, in their order.
constexpr const char* KindTokens[] = {"nospace",       "io",      "denied", "vanished",
                                      "renamerefused", "nomemory"};

TBytes Text(const std::string& text) {
    return TBytes(text.begin(), text.end());
}

// What the program's fault mode saw, from its record file.
struct TSeen {
    bool Written = false; // the program exited normally and wrote it
    long Calls = 0;
    bool Reached = false, Injected = false;
    std::string Call;
};

TSeen ReadSeen(const fs::path& path) {
    TSeen seen;
    if (!fs::exists(path))
        return seen;
    std::istringstream in(test::ReadText(path));
    int reached = 0, injected = 0;
    seen.Written = bool(in >> seen.Calls >> reached >> injected >> seen.Call);
    seen.Reached = reached != 0;
    seen.Injected = injected != 0;
    return seen;
}

// Whether text is whole JSON lines, each an object.
bool WholeJsonLines(const std::string& text) {
    if (text.empty() || text.back() != '\n')
        return false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        try {
            if (!nlohmann::json::parse(line).is_object())
                return false;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
    return true;
}

class TProgramFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        Originals = {test::ReadFileBytes(test::SmallDrawing()),
                     test::ReadFileBytes(test::ImageDrawing(1, 64))};
        // What a clean run writes for each drawing.
        Prepare();
        const test::TRunResult clean = test::RunVellimor(Args(), Options(""));
        ASSERT_EQ(clean.Status, 0) << clean.Out << clean.Err;
        for (const char* name : Names)
            Converted.push_back(test::ReadFileBytes(Dir / "out" / name));
        ASSERT_NE(Converted[0], Text("previous result"));
    }

    std::vector<std::string> Args() const {
        return {"--yes", "--jobs",        "1",   "--dest-mode", "numbered",     "--dest-folder",
                "out",   "--on-existing", "bak", "--report",    "report.jsonl", "in"};
    }
    test::TChildOptions Options(const std::string& fault) const {
        test::TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.TempFolder = (Dir / "tmp").string();
        if (!fault.empty())
            o.Environment = {"VELLIMOR_TEST_FAULT=" + fault + ":" + (Dir / "record").string()};
        return o;
    }

    // The sources in in/, a previous result of the first and its earlier
    // backup in out/, and a previous report.
    void Prepare() const {
        for (const char* d : {"in", "out", "tmp"}) {
            fs::remove_all(Dir / d);
            fs::create_directory(Dir / d);
        }
        fs::remove(Dir / "record");
        for (std::size_t i = 0; i < 2; ++i)
            test::WriteFileBytes(Dir / "in" / Names[i], Originals[i]);
        test::WriteFileBytes(Dir / "out" / "a.jww", Text("previous result"));
        test::WriteFileBytes(Dir / "out" / "a.BAK", Text("earlier backup"));
        test::WriteText(Dir / "report.jsonl", PreviousReport);
    }

    // Runs with call n failing as kind; answers what the program's mode saw.
    TSeen RunOnce(long n, int kind) {
        SCOPED_TRACE("call " + std::to_string(n) + " " + KindTokens[kind]);
        Prepare();
        const test::TRunResult r =
            test::RunVellimor(Args(), Options(std::to_string(n) + ":" + KindTokens[kind]));
        const TSeen seen = ReadSeen(Dir / "record");
        ++Runs;
        Pairs += seen.Injected;
        const std::string shown = r.Out + r.Err;
        SCOPED_TRACE(shown);
        // A failure never ends the program by a signal, and the mode's
        // record is written at every normal exit.
        EXPECT_LT(r.Status, 128);
        EXPECT_TRUE(seen.Written);
        const bool removalFailed = seen.Injected && seen.Call == "remove";

        // The sources are untouched; the previous result is under its own
        // name or its backup name.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(test::ReadFileBytes(Dir / "in" / Names[i]), Originals[i]);
        const TBytes previous = Text("previous result");
        bool previousFound = false;
        for (const char* name : {"a.jww", "a.BAK"})
            previousFound |= fs::exists(Dir / "out" / name) &&
                             test::ReadFileBytes(Dir / "out" / name) == previous;
        EXPECT_TRUE(previousFound) << "previous result lost";

        // Each destination holds the new drawing, or what it held before.
        bool done = true;
        for (std::size_t i = 0; i < 2; ++i) {
            const fs::path dest = Dir / "out" / Names[i];
            const bool converted = fs::exists(dest) && test::ReadFileBytes(dest) == Converted[i];
            done &= converted;
            if (!converted) {
                EXPECT_TRUE(i == 0 ? fs::exists(dest) && test::ReadFileBytes(dest) == previous
                                   : !fs::exists(dest))
                    << dest;
            }
        }

        // The report is the previous one or whole JSON lines.
        const bool reportThere = fs::exists(Dir / "report.jsonl");
        const std::string report = reportThere ? test::ReadText(Dir / "report.jsonl") : "";
        const bool reportNew = reportThere && report != PreviousReport;
        if (reportNew) {
            EXPECT_TRUE(WholeJsonLines(report)) << "report: " << report;
        }
        const bool reportWhole = reportNew && WholeJsonLines(report) &&
                                 std::count(report.begin(), report.end(), '\n') == 2;
        done &= reportWhole;

        // Whatever was not done is said.
        if (!done) {
            EXPECT_TRUE(r.Status != 0 || shown.find("[Error]") != std::string::npos)
                << "a failure went unreported";
        }
        if (r.Status == 0 && shown.find("[Error]") == std::string::npos) {
            EXPECT_TRUE(done) << "exit 0 without an [Error] line, but not everything was done";
        }

        // Nothing of the run is left: no temporary file beside the drawings
        // or the report, no work folder; a removal that itself fails leaves
        // the one thing it was to remove.
        const std::set<std::string> ours = {"a.jww", "a.BAK", "b.jww"};
        int left = 0;
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(Dir.Path())) {
            const std::string name = f.path().filename().string();
            const fs::path parent = f.path().parent_path();
            const bool known =
                parent == Dir.Path()
                    ? std::set<std::string>{"in", "out", "tmp", "record", "report.jsonl"}.count(
                          name)
                : parent == Dir / "out" ? ours.count(name)
                                        : parent == Dir / "in";
            if (known)
                continue;
            if (removalFailed && ++left == 1)
                continue;
            if (removalFailed && parent.parent_path() == Dir / "tmp")
                continue; // the files of the work folder its removal kept
            ADD_FAILURE() << "left behind: " << f.path();
        }
        return seen;
    }

    static constexpr const char* Names[] = {"a.jww", "b.jww"};
    const std::string PreviousReport = "{\"previous\":true}\n";
    test::TempDir Dir;
    std::vector<TBytes> Originals, Converted;
    int Runs = 0, Pairs = 0;
};

TEST_F(TProgramFaults, EveryCallOfTheRealProgramFailingInTurnLosesNothingAndSaysSo) {
    const auto started = std::chrono::steady_clock::now();
    // Every call, each with one of the failures it can meet, the kinds
    // taken in turn from one call to the next so that each call meets a
    // failure and every kind is tried throughout the run.
    int next = 0;
    for (long n = 1;; ++n) {
        TSeen seen = RunOnce(n, next % platform::FaultKindCount);
        if (!seen.Reached || HasFatalFailure())
            break;
        // The call did not meet that kind: the next kind it can meet.
        for (int k = 1; !seen.Injected && k < platform::FaultKindCount; ++k) {
            const int kind = (next + k) % platform::FaultKindCount;
            bool meets = false;
            for (int c = 0; c <= int(TFaultCall::Allocate); ++c)
                meets |= platform::FaultCallName(TFaultCall(c)) == seen.Call &&
                         platform::MayMeet(TFaultCall(c), TFaultKind(kind));
            if (meets)
                seen = RunOnce(n, kind);
        }
        ++next;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("program fault injection: %d (call, failure) pairs in %d runs, %.1f s\n", Pairs,
                Runs, seconds);
    EXPECT_GT(Pairs, 50);
}

} // namespace
} // namespace vellimor
