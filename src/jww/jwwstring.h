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
// The Shift-JIS text whose length prefix, 255 and 0xFFFE, is the Unicode
// marker.
constexpr std::size_t MarkerLikeStringBytes = 65534;

// Reads one string in the form it is stored in. The bytes 255, 0xFE, 0xFF
// announce the Unicode form; where 65534 bytes follow them they may also be
// the length of a Shift-JIS text of that many bytes, and in.Markers says
// which they are taken for and counts them. A string that runs past the end
// of the input fails like any other cut-off read, at the offset of its text.
TJwwText ReadJwwString(ByteReader& in);
// ReadJwwString, then the read-side cleaning (control characters and a lead
// byte without trail byte are dropped).
TJwwText ReadJwwName(ByteReader& in);
// Writes one string in its own form. Refused (TJwwWriteError): a Shift-JIS
// text longer than 65535 bytes. One of exactly 65534 bytes is written with
// the prefix of the Unicode marker and counted in out.Markers, so that the
// save can check that the file reads back as written.
void WriteJwwString(ByteWriter& out, const TJwwText& text);

} // namespace vellimor
