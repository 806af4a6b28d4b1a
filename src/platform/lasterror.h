// The system's account of the last failure of an operation of this layer.
#pragma once

#include <string>

namespace vellimor::platform {

// The system's text for the last failure of an operation of this layer on
// the calling thread ("No such file or directory").
std::string LastErrorText();

} // namespace vellimor::platform
