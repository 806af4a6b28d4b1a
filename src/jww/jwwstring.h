// The length-prefixed string of the JWW format: a length byte 0..254 and the
// bytes, or the byte 255, a 16-bit length and the bytes. Texts stay Shift-JIS.
#pragma once

#include <string>
#include <string_view>

namespace vellimor {

class ByteReader;
class ByteWriter;

// Longest text the format can hold.
constexpr std::size_t MaxJwwStringBytes = 65535;

// Reads one string. The Unicode form written by some builds (255, then the
// marker 0xFFFE) is refused with a TJwwReadError that says so.
std::string ReadJwwString(ByteReader& in);
// ReadJwwString, then the read-side cleaning (control characters and a lead
// byte without trail byte are dropped).
std::string ReadJwwName(ByteReader& in);
// Writes one string; a text longer than 65535 bytes is refused (TJwwWriteError).
void WriteJwwString(ByteWriter& out, std::string_view text);

} // namespace vellimor
