// What the view of one entry of the last run shows: its path, how it ended,
// its figures or why it failed, and the picture of the trimmed drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/entryreport.h"
#include "batch/frontend.h"
#include "picture/scene.h"

namespace vellimor {

struct TEntryContent {
    std::string Title;              // the source path
    std::string Outcome;            // the entry's log line text, e.g. "…→ plan.jww" or its reason
    TLogColour OutcomeColour = TLogColour::Black;
    std::vector<std::string> Lines; // the detail, broken between phrases, never inside one
    // The picture, as a scene any painter draws; null when none was drawn.
    std::shared_ptr<const TPictureScene> Picture;
};

// The detail line of report, without its indent, broken into lines of at
// most maxColumns half-width columns wherever it can break: after "、",
// "。", ", " or "; " between its figures; the reason ("理由：", "reason:")
// starts a line of its own. A phrase longer than maxColumns stands alone on
// its line.
std::vector<std::string> DetailLines(const TEntryReport& report, int maxColumns);

} // namespace vellimor
