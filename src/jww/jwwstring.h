// The length-prefixed string of the JWW format, in either of its two forms.
// Shift-JIS: a length byte 0..254 and the bytes, or the byte 255, a 16-bit
// length and the bytes. Unicode (MFC archives of Unicode builds): the byte
// 255 and the 16-bit marker 0xFFFE, then a length in code units (a byte
// 0..254, or 255 and a 16-bit value below 0xFFFF, or 255, 0xFFFF and a 32-bit
// value) and that many UTF-16 code units, low byte first.
#pragma once

#include "text/jwwtext.h"

namespace vellimor {

class ByteReader;
class ByteWriter;

// Longest Shift-JIS text the format can hold.
constexpr std::size_t MaxJwwStringBytes = 65535;

// Reads one string in the form it is stored in. The bytes 255, 0xFE, 0xFF
// always announce the Unicode form. A string that runs past the end of the
// input fails like any other cut-off read, at the offset of its text.
TJwwText ReadJwwString(ByteReader& in);
// ReadJwwString, then the read-side cleaning (control characters and a lead
// byte without trail byte are dropped).
TJwwText ReadJwwName(ByteReader& in);
// Writes one string in its own form. Refused (TJwwWriteError): a Shift-JIS
// text longer than 65535 bytes, and one of exactly 65534 bytes, whose prefix
// would read back as the Unicode marker.
void WriteJwwString(ByteWriter& out, const TJwwText& text);

} // namespace vellimor
