// A process locale switched for a test's time.
#pragma once

#include <clocale>
#include <string>

namespace vellimor::test {

// Switches the process to a locale for the lifetime of the object and back
// to the previous one afterwards.
class TLocaleSwitch {
  public:
    explicit TLocaleSwitch(const char* name) {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        Previous = previous != nullptr ? previous : "C";
        Active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~TLocaleSwitch() { std::setlocale(LC_ALL, Previous.c_str()); }
    TLocaleSwitch(const TLocaleSwitch&) = delete;
    TLocaleSwitch& operator=(const TLocaleSwitch&) = delete;
    bool IsActive() const { return Active; }

  private:
    std::string Previous;
    bool Active = false;
};

} // namespace vellimor::test
