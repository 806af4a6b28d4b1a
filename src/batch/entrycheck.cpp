#include "batch/entrycheck.h"

#include "batch/pathname.h"
#include "jww/jwwfile.h"

namespace vellimor {

TEntryProblem CheckSourceEntry(const std::string& e, std::string* error) {
    // Every test after the first uses the entry itself, not the text
    // without blanks.
    if (DeleteSpacesUtf8(e).empty())
        return TEntryProblem::NoName;
    if (!FileExists(e))
        return TEntryProblem::Missing;
    if (UpperAscii(ExtensionPart(e)) != ".JWW")
        return TEntryProblem::NotJwwExtension;
    switch (CheckJwwSignature(e, error)) {
    case TSignature::Jww:
        return TEntryProblem::None;
    case TSignature::NotJww:
        return TEntryProblem::NotJwwFile;
    case TSignature::Unreadable:
        break;
    }
    return TEntryProblem::Unreadable;
}

} // namespace vellimor
