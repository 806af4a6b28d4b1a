#include "batch/entryreport.h"

namespace vellimor {

const char* OutcomeName(TEntryOutcome outcome) {
    switch (outcome) {
    case TEntryOutcome::Converted:
        return "converted";
    case TEntryOutcome::Partial:
        return "partial";
    case TEntryOutcome::Failed:
        break;
    }
    return "failed";
}

} // namespace vellimor
