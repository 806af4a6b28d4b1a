// A fault injection mode for the tests, test-only: it makes the N-th
// fallible call of the platform layer (counted over every thread from the
// moment it is armed) fail as the system would fail it, with one of the
// failures that call can meet, so that a test can run real batches with
// every call failing in turn. Nothing but a test arms it; unarmed, each
// fallible call costs one relaxed load of a flag.
#pragma once

#include <atomic>

namespace vellimor::platform {

// The fallible calls of the layer, by what they do.
enum class TFaultCall {
    Open,     // opening an existing file or folder
    Create,   // creating a file or folder
    Read,     // reading an open file
    Write,    // writing, reserving room or setting the size of an open file
    Sync,     // flushing an open file to disk
    Close,    // closing a file (it is closed all the same)
    Status,   // asking what a path names, or an open file's size
    Mode,     // setting permission bits or an owner
    Rename,   // renaming a file or giving it a second name
    Remove,   // removing a file or an empty folder
    Lock,     // taking a folder lock
    Allocate, // allocating a large block of memory
};

// The failures a call can meet.
enum class TFaultKind {
    NoSpace,          // the disk is full
    IoError,          // the device failed
    PermissionDenied, // the call is not allowed
    Vanished,         // the file or its folder is gone
    RenameRefused,    // the name is in use by another program
    NoMemory,         // the system has no memory left
};
constexpr int FaultKindCount = 6;

// True when call can meet the failure kind on a real system.
bool MayMeet(TFaultCall call, TFaultKind kind);
const char* FaultCallName(TFaultCall call);
const char* FaultKindName(TFaultKind kind);

// Arms the mode: the n-th fallible call from now (1-based) fails with kind
// if it can meet it (and else goes ahead); the calls are counted until
// DisarmFaults.
void ArmFault(long n, TFaultKind kind);
// What an armed run saw: how many fallible calls were made, and whether
// the n-th failed and which call it was.
struct TFaultRecord {
    long Calls = 0;
    bool Injected = false;
    bool Reached = false; // the n-th call was made
    TFaultCall CallAt = TFaultCall::Open;
};
// Disarms the mode and answers what it saw.
TFaultRecord DisarmFaults();

// For the tests that run the real programs, test-only: arms the mode from
// the environment variable VELLIMOR_TEST_FAULT=N:KIND:RECORD, which only
// tests set, read once at the program's start: the N-th fallible call from
// then on fails with KIND (nospace, io, denied, vanished, renamerefused or
// nomemory), and when the program exits normally (not at a forced exit) the
// file RECORD receives what the mode saw, one line "CALLS REACHED INJECTED
// CALL" (the counts, 0 or 1, and the call's name). Without the variable, or
// with a text of any other form, it does nothing.
void ArmFaultFromEnvironment();

namespace detail {
extern std::atomic<bool> FaultsArmed;
bool FaultAtThisCall(TFaultCall call, TFaultKind& kind);
} // namespace detail

// Passed by every fallible call of the layer before it does its work: true
// when the call is to fail now with kind (which the system's implementation
// turns into its error code).
inline bool FaultHere(TFaultCall call, TFaultKind& kind) {
    return detail::FaultsArmed.load(std::memory_order_relaxed) &&
           detail::FaultAtThisCall(call, kind);
}

} // namespace vellimor::platform
