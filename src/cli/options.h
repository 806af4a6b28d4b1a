// The command line of vellimor: arguments into batch settings.
#pragma once

#include <string>
#include <vector>

#include "batch/batchrun.h"

namespace vellimor {

struct TCliOptions {
    TBatchSettings Settings;        // the window's defaults: same folder, ".BAK"
    std::vector<std::string> Paths; // files and folders, as given
    bool Recursive = false;         // folders add their subfolders' files too
    bool AssumeYes = false;         // both confirmations answered yes
    bool Quiet = false;             // no detail line under the entries' log lines
    bool DryRun = false;            // everything but writing (see TBatchRun::DryRun)
    std::string ReportPath;         // where the JSON Lines report goes; empty: none
    std::string PreviewFolder; // where the entries' pictures go, with its separator; empty: none
    bool Help = false;
    bool Version = false;
    std::string Error; // a usage problem in the current language; empty when none
};

// Parses the arguments after the program name the way GNU tools do: short
// flags bundle (-ry), a value follows its option after "=" or as the next
// argument, options and paths mix in any order, "--" ends the options, and
// the last of a repeated option counts. A mistyped option or mode word gets a
// suggestion in Error.
TCliOptions ParseOptions(const std::vector<std::string>& args);

// The exit status of a run: 0 every entry converted, 1 some entry failed or
// was only partly loaded, 2 a settings problem or a refused confirmation,
// 130 stopped by the user.
int ExitCodeFor(TBatchOutcome outcome, const TBatchRun& run, bool interrupted);

} // namespace vellimor
