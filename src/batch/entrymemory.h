// What the steps of an entry's conversion may take of memory at most, as
// bounds from what is known before each step, for the budget the entries of
// a run side by side share (TMemoryBudget): the load from the file's size,
// then, with the drawing in memory, the drawing itself and what dissolving,
// trimming, saving and drawing its picture add to it.
#pragma once

#include <cstdint>

namespace vellimor {

class TJwwData;
struct TBlockCosts;
class TBatchFrontEnd;

// The most loading a file of fileBytes bytes takes: its records, strings,
// definitions and lists as they are kept in memory, through both readings
// of a drawing whose string prefixes can be read two ways.
int64_t LoadMemoryBound(int64_t fileBytes);

// What the steps after the load need to know of the entry.
struct TConversionSteps {
    int64_t ExplodeMemoryLimit = 0; // the explosion's own limit (--memory-limit)
    bool DryRun = false;            // the save is made in memory
    // Asked what its picture of the trimmed drawing takes, if any.
    const TBatchFrontEnd* FrontEnd = nullptr;
};

// The most the loaded drawing doc (whose block costs the load found) takes
// from now until its entry ends: the drawing as it lies in memory, the
// tree and copies of its explosion when that stays within its limit, the
// trimming pass, the save and, when asked for, the picture.
int64_t ConversionMemoryBound(const TJwwData& doc, const TBlockCosts& costs,
                              const TConversionSteps& steps);

} // namespace vellimor
