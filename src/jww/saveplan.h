// What a save writes besides the live entities, derived from the document
// alone: the block definitions that the written inserts place (directly or
// through other definitions), the numbers they are written under, and the
// bound images that a text still refers to.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vellimor {

class TJwwData;

struct TSavePlan {
    // By definition index: written or not.
    std::vector<bool> DefWritten;
    // A block number as read to the number written: the written definitions
    // are numbered 0, 1, ... in list order; the number of a definition that
    // is not written stays; the first definition of a number decides.
    std::unordered_map<int32_t, int32_t> BlockNumbers;
    // By image index: written or not.
    std::vector<bool> ImageWritten;

    // The number written for a block number (0 for a number no definition has).
    int32_t WrittenNumber(int32_t number) const {
        auto it = BlockNumbers.find(number);
        return it == BlockNumbers.end() ? 0 : it->second;
    }
};

TSavePlan PlanSave(const TJwwData& doc);

} // namespace vellimor
