#include "cli/preview.h"

#include "batch/destname.h"
#include "batch/pathname.h"
#include "picture/svgpicture.h"

namespace vellimor {

std::string PreviewPath(const std::string& folder, const std::vector<std::string>& entries,
                        std::size_t position) {
    return ChangeExtension(folder + PrefixedName(entries, position), ".svg");
}

TStatus WritePreview(const std::string& folder, const std::vector<std::string>& entries,
                     const TEntryReport& report, const TTrimmedDrawing& trimmed) {
    return WritePictureFile(
        PreviewPath(folder, entries, report.Position),
        DrawSvgPicture(trimmed.Doc, &trimmed.Deleted, CatalogueLegend(report.Source)));
}

} // namespace vellimor
