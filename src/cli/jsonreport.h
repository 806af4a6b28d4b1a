// The report of a run as JSON Lines: one object per entry with its source,
// destination, outcome and reason, the load's stop, the figures per kind
// before and after, sizes and time.
#pragma once

#include <string>

#include "batch/entryreport.h"
#include "platform/atomicfile.h"

namespace vellimor {

// The entry's JSON object on one line, without the line feed; the figures
// are there only when the trimming pass ran. Texts that are not valid UTF-8
// have their bad bytes replaced.
std::string ReportLine(const TEntryReport& report);

// The report file: written beside its path and moved into place by Close,
// so a run that ends early leaves any earlier report untouched.
class TReportFile {
  public:
    // Starts the file; false (with error set) when it cannot be made.
    bool Open(const std::string& path, std::string& error);
    // Adds the entry's line; false (with error set) when it cannot be written.
    bool Add(const TEntryReport& report, std::string& error);
    // Moves the finished file into place; false (with error set) on failure.
    bool Close(std::string& error);

  private:
    platform::TAtomicFile File;
    std::string Path;
};

} // namespace vellimor
