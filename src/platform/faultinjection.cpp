// The test-only fault injection mode, the same on every system; the error
// codes of each failure are set by the system's implementation.

#include "platform/faultinjection.h"

#include <mutex>

namespace vellimor::platform {

namespace detail {
std::atomic<bool> FaultsArmed{false};
} // namespace detail

namespace {

std::atomic<long> Calls{0};
std::atomic<long> At{0};
TFaultKind Kind = TFaultKind::NoSpace;
std::mutex RecordMutex;
TFaultRecord Record;

} // namespace

bool MayMeet(TFaultCall call, TFaultKind kind) {
    using K = TFaultKind;
    switch (call) {
    case TFaultCall::Open:
    case TFaultCall::Status:
        return kind == K::IoError || kind == K::PermissionDenied || kind == K::Vanished ||
               kind == K::NoMemory;
    case TFaultCall::Create:
        return kind != K::RenameRefused;
    case TFaultCall::Read:
        return kind == K::IoError || kind == K::NoMemory;
    case TFaultCall::Write:
    case TFaultCall::Sync:
    case TFaultCall::Close:
        return kind == K::NoSpace || kind == K::IoError;
    case TFaultCall::Mode:
        return kind == K::PermissionDenied || kind == K::IoError || kind == K::NoSpace;
    case TFaultCall::Rename:
        return true;
    case TFaultCall::Remove:
        return kind == K::IoError || kind == K::PermissionDenied || kind == K::RenameRefused;
    case TFaultCall::Lock:
        return kind == K::NoMemory || kind == K::IoError;
    case TFaultCall::Allocate:
        return kind == K::NoMemory;
    }
    return false;
}

const char* FaultCallName(TFaultCall call) {
    static const char* const names[] = {"open",   "create", "read",   "write",  "sync", "close",
                                        "status", "mode",   "rename", "remove", "lock", "allocate"};
    return names[int(call)];
}

const char* FaultKindName(TFaultKind kind) {
    static const char* const names[] = {"no space", "I/O error",      "permission denied",
                                        "vanished", "rename refused", "out of memory"};
    return names[int(kind)];
}

void ArmFault(long n, TFaultKind kind) {
    std::lock_guard lock(RecordMutex);
    Calls.store(0);
    At = n;
    Kind = kind;
    Record = TFaultRecord();
    detail::FaultsArmed.store(true);
}

TFaultRecord DisarmFaults() {
    detail::FaultsArmed.store(false);
    std::lock_guard lock(RecordMutex);
    Record.Calls = Calls.load();
    return Record;
}

bool detail::FaultAtThisCall(TFaultCall call, TFaultKind& kind) {
    if (Calls.fetch_add(1) + 1 != At)
        return false;
    std::lock_guard lock(RecordMutex);
    Record.Reached = true;
    Record.CallAt = call;
    Record.Injected = MayMeet(call, Kind);
    kind = Kind;
    return Record.Injected;
}

} // namespace vellimor::platform
