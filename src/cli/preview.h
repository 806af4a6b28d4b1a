// The pictures of --preview: one SVG file per entry whose drawing was
// trimmed, named after its list position and source name.
#pragma once

#include <string>
#include <vector>

#include "batch/entryreport.h"
#include "document/status.h"

namespace vellimor {

// The picture's path in folder (ending in its separator) for the entry at
// position of entries: the position zero-padded to the width of the list's
// size, "_", the source's name with ".svg" for its extension.
std::string PreviewPath(const std::string& folder, const std::vector<std::string>& entries,
                        std::size_t position);

// Draws the trimmed drawing of the entry, its deleted entities in their own
// colour and the legend in the current language, into its picture file.
TStatus WritePreview(const std::string& folder, const std::vector<std::string>& entries,
                     const TEntryReport& report, const TTrimmedDrawing& trimmed);

} // namespace vellimor
