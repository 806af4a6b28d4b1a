// The command line of vellimor: options into batch settings, and the files
// and folders named into the run's list.
#pragma once

#include <string>
#include <vector>

#include "batch/batchrun.h"

namespace vellimor {

constexpr const char* VellimorVersion = "0.1.0";

struct TCliOptions {
    TBatchSettings Settings;        // the window's defaults: same folder, ".BAK"
    std::vector<std::string> Paths; // files and folders, as given
    bool Recursive = false;         // folders add their subfolders' files too
    bool AssumeYes = false;         // both confirmations answered yes
    bool Help = false;
    bool Version = false;
    std::string Error; // a usage problem; empty when none
};

// Parses the arguments after the program name.
TCliOptions ParseOptions(const std::vector<std::string>& args);

// The run's list from the paths given: a folder adds the ".jww" files in it
// (and in its subfolders when recursive); anything else is listed as given,
// so that the run reports a missing or foreign file. Paths are made absolute;
// the list is sorted without regard to letter case and holds each path once
// and each file once (the first of its names in that order).
std::vector<std::string> BuildEntryList(const std::vector<std::string>& paths, bool recursive);

// The usage text of --help.
std::string UsageText();

// The exit status of a run: 0 every entry converted, 1 some entry failed or
// was only partly loaded, 2 a settings problem or a refused confirmation,
// 130 stopped by the user.
int ExitCodeFor(TBatchOutcome outcome, const TBatchRun& run, bool interrupted);

} // namespace vellimor
