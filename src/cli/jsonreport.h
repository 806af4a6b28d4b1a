// The report of a run as JSON Lines: one object per entry with its source,
// destination, outcome and reason, the load's stop, the figures per kind
// before and after, sizes and time.
#pragma once

#include <cstdio>
#include <string>

#include "batch/entryreport.h"
#include "batch/runplan.h"
#include "platform/atomicfile.h"
#include "platform/file.h"

namespace vellimor {

// The entry's JSON object on one line, without the line feed; the figures
// are there only when the trimming pass ran. Texts that are not valid UTF-8
// have their bad bytes replaced.
std::string ReportLine(const TEntryReport& report);

// The report file. A file at its path (or nothing) is replaced in one step
// once the run is done, through any symbolic links, which stay: their last
// target is replaced. A run that ends early leaves an earlier report
// untouched. A device or a pipe there (/dev/null, a FIFO) is written
// through, a line as each entry is done, and a path that leads to what the
// standard output or error is connected to (/dev/stdout) is written into
// that stream.
class TReportFile {
  public:
    // Starts the file; false (with error set) when it cannot be made.
    bool Open(const std::string& path, std::string& error);
    // The standard stream the report goes into, or null.
    std::FILE* Stream() const { return StreamOut; }
    // Adds the entry's line (not into a Stream); false (with error set)
    // when it cannot be written.
    bool Add(const TEntryReport& report, std::string& error);
    // Moves the finished file into place, or closes the device; false (with
    // error set) on failure.
    bool Close(std::string& error);

  private:
    platform::TAtomicFile File; // the file that replaces the target
    platform::TFile Through;    // the device or pipe written through, when open
    std::FILE* StreamOut = nullptr;
    std::string Path;
};

// Why the report cannot go to path, a message in the current language: an
// existing file there holds a drawing. Empty when it can.
std::string ReportPathRefusal(const std::string& path);

// Why the report at path (after symbolic links) would destroy a file of the
// run: the source, the destination or a file kept by an entry of plan,
// compared as the file system compares them (one file under two names,
// names that differ only in letter case); a message in the current
// language, empty when it would destroy none.
std::string ReportPlanRefusal(const std::string& path, const TRunPlan& plan);

} // namespace vellimor
