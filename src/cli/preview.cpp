#include "cli/preview.h"

#include "batch/destname.h"
#include "batch/pathname.h"
#include "messages/messages.h"
#include "picture/svgpicture.h"

namespace vellimor {

std::string PreviewPath(const std::string& folder, const std::vector<std::string>& entries,
                        std::size_t position) {
    const std::string named = DestinationPath(DestPrefixed, folder, entries, position);
    return named.substr(0, named.size() - ExtensionPart(named).size()) + ".svg";
}

TStatus WritePreview(const std::string& folder, const std::vector<std::string>& entries,
                     const TEntryReport& report, const TTrimmedDrawing& trimmed) {
    const TPictureLegend legend{report.Source, Message(TMessage::PicturePaperFrame),
                                Message(TMessage::PictureDeleted)};
    return WritePictureFile(PreviewPath(folder, entries, report.Position),
                            DrawSvgPicture(trimmed.Doc, &trimmed.Deleted, legend));
}

} // namespace vellimor
