#include "batch/entrycheck.h"

#include "batch/pathname.h"
#include "jww/jwwfile.h"
#include "platform/filestatus.h"
#include "platform/lasterror.h"

namespace vellimor {

TEntryProblem CheckSourceEntry(const std::string& e, std::string* error) {
    // Every test after the first uses the entry itself, not the text
    // without blanks.
    if (DeleteSpacesUtf8(e).empty())
        return TEntryProblem::NoName;
    const platform::TPathKind kind = platform::KindOf(e);
    if (kind != platform::TPathKind::File) {
        // A look the system failed (an I/O error, a folder that may not be
        // searched) is no missing file: the entry says the system's reason.
        if (kind == platform::TPathKind::None) {
            const std::string why = platform::LastErrorText();
            if (!platform::IsMissing(e)) {
                if (error)
                    *error = why;
                return TEntryProblem::Unreadable;
            }
        }
        return TEntryProblem::Missing;
    }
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
