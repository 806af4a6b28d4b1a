// The receiver of status texts: what a long step of the core is doing now,
// for a front end's status line. Every text is UTF-8.
#pragma once

#include <string>

namespace vellimor {

// Receives the status texts of the steps that report them (the block
// explosion and the trimming pass). The batch front ends are sinks; a step
// given a null sink shows nothing.
class TStatusSink {
  public:
    virtual ~TStatusSink() = default;
    virtual void SetStatus(const std::string& text) = 0;
};

} // namespace vellimor
