// The header section of a JWW file: signature, version, memo and the
// settings blocks with the tables. Internal to the JWW reader and writer.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellimor {

class ByteReader;
class ByteWriter;
class TJwwData;

// The 8 bytes every JWW file begins with.
constexpr std::string_view JwwSignature = "JwwData.";

// Reads the header section into doc. A version below the oldest one read
// stops after the version field.
void ReadHeader(ByteReader& in, TJwwData& doc);
// Writes the header section of doc for version (TJwwWriteError below the
// oldest version written).
void WriteHeader(ByteWriter& out, const TJwwData& doc, int32_t version);

} // namespace vellimor
