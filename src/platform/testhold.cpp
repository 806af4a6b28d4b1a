// The test-only hold point, the same on every system: built on the layer's
// own environment, files and stop signals.

#include "platform/testhold.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace vellimor::platform {

namespace {

struct THold {
    long At = 0;     // the save to hold at, 1-based; 0: none
    int Signals = 0; // the stop signals to wait for; 0: wait for good
    std::string Marker;
};

// "N:K:MARKER"; a text of any other form holds nothing.
THold ReadHold() {
    THold hold;
    const std::optional<std::string> text = EnvironmentVariable("VELLIMOR_TEST_HOLD");
    if (!text)
        return hold;
    const std::size_t first = text->find(':');
    const std::size_t second = first == std::string::npos ? first : text->find(':', first + 1);
    if (second == std::string::npos)
        return hold;
    try {
        hold.Signals = std::stoi(text->substr(first + 1, second - first - 1));
        hold.Marker = text->substr(second + 1);
        hold.At = std::stol(text->substr(0, first));
    } catch (...) {
        hold.At = 0;
    }
    return hold;
}

std::atomic<long> Saves{0};

} // namespace

void HoldForTest() {
    // Read once; in a normal run this is all the hold point does.
    static const THold hold = ReadHold();
    if (hold.At <= 0 || Saves.fetch_add(1) + 1 != hold.At)
        return;
    {
        TFile marker;
        marker.CreateNew(hold.Marker, 0666);
    }
    while (hold.Signals == 0 || InterruptCount() < hold.Signals)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace vellimor::platform
