// The test-only fault injection mode, the same on every system; the error
// codes of each failure are set by the system's implementation.

#include "platform/faultinjection.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/process.h"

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

// The kinds as VELLIMOR_TEST_FAULT names them, in the order of TFaultKind.
constexpr const char* KindTokens[FaultKindCount] = {
    "nospace", "io", "denied", "vanished", "renamerefused", "nomemory"};

// Where the record of a mode armed from the environment goes at exit.
std::string& RecordPath() {
    static std::string path;
    return path;
}

void WriteRecordAtExit() {
    const TFaultRecord r = DisarmFaults();
    // Past the layer: the record itself must not meet a fault.
    if (std::FILE* file = std::fopen(RecordPath().c_str(), "w")) {
        std::fprintf(file, "%ld %d %d %s\n", r.Calls, int(r.Reached), int(r.Injected),
                     FaultCallName(r.CallAt));
        std::fclose(file);
    }
}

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

void ArmFaultFromEnvironment() {
    static bool read = false;
    if (read)
        return;
    read = true;
    const std::optional<std::string> text = EnvironmentVariable("VELLIMOR_TEST_FAULT");
    if (!text)
        return;
    const std::size_t first = text->find(':');
    const std::size_t second = first == std::string::npos ? first : text->find(':', first + 1);
    if (second == std::string::npos || second + 1 == text->size())
        return;
    const std::string token = text->substr(first + 1, second - first - 1);
    int kind = 0;
    while (kind < FaultKindCount && token != KindTokens[kind])
        ++kind;
    long n = 0;
    try {
        n = std::stol(text->substr(0, first));
    } catch (...) {
        return;
    }
    if (kind == FaultKindCount || n <= 0)
        return;
    RecordPath() = text->substr(second + 1);
    std::atexit(WriteRecordAtExit);
    ArmFault(n, TFaultKind(kind));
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
