// The window's run with every fallible call of the platform layer failing
// in turn, through the window model on a recording view as a window drives
// it: the whole life of a window (start-up reading its settings file and
// making its work folder, the run on its worker threads, shut-down writing
// the settings file and removing the work folder) under the matrix the
// batch run meets (batch/faultmatrix.h), and the settings file's save on
// its own for every call: a save that fails never loses the previous file.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "batch/faultmatrix.h"
#include "batch/pathname.h"
#include "window/recordingview.h"
#include "window/windowmodel.h"

namespace vellimor::test {
namespace {

// The settings file a window finds when it starts: other settings than any
// run of the matrix leaves.
const std::string PreviousSettings = "10\r\n20\r\n\r\n1\r\n/previous/\r\n3\r\n\r\n700\r\n500\r\n";

// Whether the settings file is the previous one or a whole new one holding
// settings (what the window's controls held when it closed).
void ExpectSettingsKept(const fs::path& file, const TBatchSettings& settings) {
    ASSERT_TRUE(fs::exists(file)) << "the settings file is gone";
    const std::string text = ReadText(file);
    if (text == PreviousSettings)
        return;
    TWindowSettings read;
    ReadSettingsText(text, read);
    EXPECT_EQ(SettingsText(read), text) << "a settings file cut short";
    EXPECT_EQ(read.DestMode, settings.DestMode);
    EXPECT_EQ(read.CollisionMode, settings.CollisionMode);
    EXPECT_EQ(read.DestFolder, NormaliseFolder(settings.DestFolder));
}

// Nothing but the settings file in its folder, unless a removal that
// itself failed left the one temporary file it was to remove.
void ExpectOnlySettingsFile(const fs::path& folder, const platform::TFaultRecord& record) {
    const bool removalFailed = record.Injected && record.CallAt == platform::TFaultCall::Remove;
    int left = 0;
    for (const std::string& name : Names(folder)) {
        if (name == "vellimor.dat" || (removalFailed && ++left == 1))
            continue;
        ADD_FAILURE() << "left beside the settings file: " << name;
    }
}

// A window's whole life with the n-th call failing: the settings file is
// looked after here, the drawings by the matrix.
class TWindowLife {
  public:
    TRunTold operator()(const TBatchSettings& settings, const std::vector<std::string>& entries,
                        long n, TFaultKind kind, platform::TFaultRecord& record) {
        const fs::path folder = Config / "config";
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteText(folder / "vellimor.dat", PreviousSettings);
        TRecordingView view;
        TWindowSetup setup;
        setup.SettingsPath = (folder / "vellimor.dat").string();
        setup.Arguments = entries;
        setup.HomeFolder = Config.Path().string();

        TRunTold told;
        platform::ArmFault(n, kind);
        {
            TWindowModel model(view, setup);
            view.Model = &model;
            model.FormShow();
            view.Controls = {settings.DestMode, settings.CollisionMode, settings.DestFolder,
                             settings.MoveFolder};
            told.WorkFolder = model.ImageFolder();
            model.Button3Click();
            EXPECT_TRUE(view.RunToEnd()) << "the run did not end";
            told.WorkFilesLeft = !told.WorkFolder.empty() && fs::exists(told.WorkFolder) &&
                                 !fs::is_empty(told.WorkFolder);
            EXPECT_TRUE(model.CloseRequested());
            told.Reports = model.EntryReports();
        }
        record = platform::DisarmFaults();
        told.Message = !view.Messages.empty();
        if (told.Reports.empty() && told.Message)
            told.Outcome = TBatchOutcome::Invalid;
        // The log's lines but the detail lines under the entries, which
        // start with a space: the run's start, one line per entry, its end.
        std::vector<TRecordedLine> lines;
        for (const TShownLine& line : view.Log) {
            if (line.Text.rfind(" ", 0) != 0)
                lines.push_back({line.Text, line.Colour});
        }
        for (std::size_t i = 0; i < told.Reports.size() && i + 1 < lines.size(); ++i)
            told.Lines.push_back(lines[i + 1]);
        ExpectSettingsKept(folder / "vellimor.dat", settings);
        ExpectOnlySettingsFile(folder, record);
        return told;
    }

  private:
    // Shared by the copies the matrix keeps.
    std::shared_ptr<TempDir> Folder = std::make_shared<TempDir>();
    TempDir& Config = *Folder;
};

TEST(WindowFaultInjection, EveryCallOfTheWindowsLifeFailingInTurnLosesNothing) {
    const auto started = std::chrono::steady_clock::now();
    TFaultMatrix matrix(TWindowLife{});
    int runs = 0;
    // Every seventh call of each setting (under Wine, where a run takes some
    // 40 ms, every 28th), each with every failure it can meet: the window
    // converts a drawing per processor at a time, so the run's calls are
    // those of the batch side by side, and the start-up and shut-down
    // around them.
#ifdef _WIN32
    const long stride = 28;
#else
    const long stride = 7;
#endif
    for (int mode : {DestSameFolder, DestNumbered, DestPrefixed}) {
        for (int policy : {CollisionOverwrite, CollisionBak, CollisionBk, CollisionMove}) {
            runs += EveryCallInTurn(matrix, {mode, policy, 0}, AllKinds(), stride);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("window fault injection: %d (call, failure) pairs tried in %d runs, %.1f s\n",
                matrix.Pairs, runs, seconds);
    EXPECT_GT(matrix.Pairs, 0);
    EXPECT_GT(matrix.WorkFolders, 0);
}

// The settings file's save at shut-down with each of its calls failing in
// turn, with every failure: the previous file stays whole, or the new one
// takes its place whole; nothing else is left beside it.
TEST(WindowFaultInjection, ASettingsSaveThatFailsNeverLosesThePreviousFile) {
    TempDir dir;
    const fs::path file = dir / "config" / "vellimor.dat";
    const TBatchSettings shown{DestNumbered, CollisionBk, (dir / "out").string() + "/", ""};
    int pairs = 0;
    for (int k = 0; k < platform::FaultKindCount; ++k) {
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(n) + " " + platform::FaultKindName(TFaultKind(k)));
            fs::remove_all(dir / "config");
            fs::create_directories(dir / "config");
            WriteText(file, PreviousSettings);
            TRecordingView view;
            TWindowSetup setup;
            setup.SettingsPath = file.string();
            setup.HomeFolder = dir.Path().string();
            platform::TFaultRecord record;
            {
                TWindowModel model(view, setup);
                view.Model = &model;
                model.FormShow();
                view.Controls = {shown.DestMode, shown.CollisionMode, shown.DestFolder, ""};
                platform::ArmFault(n, TFaultKind(k));
                EXPECT_TRUE(model.CloseRequested());
                record = platform::DisarmFaults();
            }
            pairs += record.Injected;
            ExpectSettingsKept(file, shown);
            ExpectOnlySettingsFile(dir / "config", record);
            if (!record.Reached || ::testing::Test::HasFailure())
                break;
        }
    }
    EXPECT_GT(pairs, 10);
}

} // namespace
} // namespace vellimor::test
