// The clock: the current date and time in the local time zone.
#pragma once

namespace vellimor::platform {

// A moment in the local time zone.
struct TLocalTime {
    int Year = 0;   // 2025
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
    int Hour = 0;   // 0 to 23
    int Minute = 0; // 0 to 59
    int Second = 0; // 0 to 60
};

// The current local date and time.
TLocalTime LocalTimeNow();

} // namespace vellimor::platform
