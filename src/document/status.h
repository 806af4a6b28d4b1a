// The one way the core reports that something could not be done: a status
// that says whether it worked and, when not, what was being done, where in
// the file and why. It cannot be ignored by accident.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "messages/phrase.h"

namespace vellimor {

// How far a load got before it stopped.
enum class TLoadStage {
    NotStarted, // the file could not be opened
    Header,     // inside the header section
    Entities,   // inside the drawing's entity list
    BlockDefs,  // inside the block definition list
    Images,     // inside the bound-image section
    BlockTree,  // building the block tree
    Complete,   // everything was read
};

// Plain English name of a stage ("header", "entity list", ...), for reports.
std::string LoadStageName(TLoadStage stage);
// The catalogue's name of a stage, for messages in the user's language.
TMessage LoadStageText(TLoadStage stage);

// The answer of every core operation that can fail.
struct [[nodiscard]] TStatus {
    bool Ok = true;
    // For loads: where the reading stopped (Complete when it did not).
    TLoadStage Stage = TLoadStage::Complete;
    int64_t Offset = -1; // byte offset in the file, -1 when unknown
    // Why, in plain English (the reports' text), e.g. "cut off inside entity
    // 1,234 at offset 0x1F2A0".
    std::string Message;
    // The same as a phrase of the catalogue, to be shown in the user's language.
    TPhrase Why;
    bool OutOfMemory = false;
    // For loads: the system failed to read the file (an I/O error): what was
    // read is no drawing cut off, and nothing of it may be saved.
    bool ReadFailed = false;

    explicit operator bool() const { return Ok; }
    // Why, in the current language.
    std::string Text() const { return PhraseText(Why); }

    static TStatus Success() { return TStatus(); }
    static TStatus Failure(TPhrase why, TLoadStage stage = TLoadStage::Complete,
                           int64_t offset = -1) {
        TStatus s;
        s.Ok = false;
        s.Stage = stage;
        s.Offset = offset;
        s.Message = PhraseIn(TLanguage::English, why);
        s.Why = std::move(why);
        return s;
    }
    static TStatus NoMemory(TLoadStage stage = TLoadStage::Complete) {
        TStatus s = Failure(TMessage::OutOfMemory, stage);
        s.OutOfMemory = true;
        return s;
    }
};

} // namespace vellimor
