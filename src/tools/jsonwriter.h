// A small writer of one-line JSON objects for jwwtool's output.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vellimor {

class TJsonObject {
  public:
    void Str(const char* key, const std::string& utf8);
    void Int(const char* key, int64_t v);
    void Bool(const char* key, bool v);
    void StrArray(const char* key, const std::vector<std::string>& items);
    void RealArray(const char* key, std::initializer_list<double> items);
    // The object as text, "{...}".
    std::string Text() const { return "{" + Body + "}"; }

  private:
    void Key(const char* key);
    std::string Body;
};

// A JSON string literal of UTF-8 text.
std::string JsonQuote(const std::string& utf8);
// A JSON number that reads back to the same double (null for NaN or infinity).
std::string JsonReal(double v);

} // namespace vellimor
