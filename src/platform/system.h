// The system the program is built for: which kind it is, where a text the
// user reads must name what only that system has, and the number format the
// arithmetic demands of it.
#pragma once

#include <limits>

// Results are compared bit for bit with those of the original program, whose
// intermediate arithmetic runs in the x87 80-bit extended format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace vellimor::platform {

// The kind of system the program is built for, where a text the user reads
// must name what only that system has (its stop keys, its display language).
enum class TSystem { Posix, Windows };
#ifdef _WIN32
constexpr TSystem ThisSystem = TSystem::Windows;
#else
constexpr TSystem ThisSystem = TSystem::Posix;
#endif

} // namespace vellimor::platform
