#include "batch/entrycheck.h"

#include "batch/pathname.h"
#include "jww/jwwfile.h"

namespace vellimor {

TEntryProblem CheckSourceEntry(const std::string& e) {
    // Every test after the first uses the entry itself, not the text
    // without blanks.
    if (DeleteSpacesUtf8(e).empty())
        return TEntryProblem::NoName;
    if (!FileExists(e))
        return TEntryProblem::Missing;
    if (UpperAscii(ExtensionPart(e)) != ".JWW")
        return TEntryProblem::NotJwwExtension;
    if (!IsJwwFile(e))
        return TEntryProblem::NotJwwFile;
    return TEntryProblem::None;
}

} // namespace vellimor
