// JWW drawings as files: the signature check, loading and saving by path, and
// the same in memory for tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/status.h"

namespace vellimor {

class TJwwData;
struct TBlockCosts;
namespace platform {
class TAtomicFile;
}

// What the first bytes of a file say.
enum class TSignature {
    Jww,        // it begins with the 8 bytes "JwwData."
    NotJww,     // it begins otherwise, or is shorter
    Unreadable, // it could not be opened or read (no more files can be
                // opened, an I/O error, no permission...)
};
// The signature of the file at path; when Unreadable, error (when given)
// receives the system's text.
TSignature CheckJwwSignature(const std::string& path, std::string* error = nullptr);
// True when the file opens and begins with the 8 bytes "JwwData.".
bool IsJwwFile(const std::string& path);

// Replaces doc by the drawing in the file (see ReadJww). An open failure
// answers the stage NotStarted. A string prefix 255, 0xFFFE is read as the
// Unicode marker; where a 65534-byte Shift-JIS text could follow it and that
// reading does not end cleanly at the file's last byte, the file is read once
// more with such prefixes as that text's length, and the second reading is
// kept when it ends cleanly there; otherwise the first one stands.
// blockCosts, when given, receives what dissolving the block inserts of the
// reading kept takes, for the explosion (ExplodeBlocks) of doc.
TStatus LoadFromFile(TJwwData& doc, const std::string& path, TBlockCosts* blockCosts = nullptr);
// The same from bytes in memory.
TStatus LoadFromBytes(TJwwData& doc, const void* data, std::size_t size,
                      TBlockCosts* blockCosts = nullptr);

// Writes doc as a JWW file of the given version (see WriteJww). The file is
// written to a temporary file beside path and renamed over it only when
// complete, so a failure leaves any previous file at path untouched. A file
// with a 65534-byte Shift-JIS text is refused when loading would not read it
// as written: when its first reading (see LoadFromFile) ends cleanly, or a
// Unicode marker stands where such a text could follow.
TStatus SaveToFile(const TJwwData& doc, const std::string& path, int32_t version);
// Writes doc as SaveToFile does, but leaves the complete file under its
// temporary name beside path: out holds it (with the permissions, and where
// the process may, the owner of the file at path), synced to disk when a file
// is at path. out.Commit puts it in place; dropping out removes it. Nothing
// at path is touched.
TStatus SaveToTemporary(const TJwwData& doc, platform::TAtomicFile& out, const std::string& path,
                        int32_t version);
// The failure of the step of out that failed (its creation, its writing,
// putting it in place...), with the system's reason.
TStatus SaveStepFailure(const platform::TAtomicFile& out);
// The same into memory; out is left alone on failure.
TStatus SaveToBytes(const TJwwData& doc, std::vector<unsigned char>& out, int32_t version);

} // namespace vellimor
