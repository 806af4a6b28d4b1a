// The project's version, as vellimor and jwwtool print it.
#pragma once

namespace vellimor {

// The project's version, from the build.
constexpr const char* VellimorVersion = VELLIMOR_VERSION;

} // namespace vellimor
