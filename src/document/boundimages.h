// Bound images: the table entry a drawing keeps for each image, and the store
// that holds the image bytes in work files of a private work folder while the
// drawing is in memory. The store belongs to the program, not to a document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "text/jwwtext.h"

namespace vellimor {

// One image of the drawing's image section.
struct TBindImageType {
    TJwwText Name;        // as read (after the read-side cleaning)
    int32_t Size = 0;     // byte count as read
    std::string WorkFile; // the work file holding its bytes; empty when none was kept
};

class TBindImageStore {
  public:
    // A store without a work folder; one is made when the first image needs it.
    TBindImageStore() = default;
    // Deletes the work files and removes the work folder.
    ~TBindImageStore();
    TBindImageStore(const TBindImageStore&) = delete;
    TBindImageStore& operator=(const TBindImageStore&) = delete;

    // Makes the private work folder (mode 0700) under the system's temporary
    // folder, once. Answers false when it cannot be made.
    bool CreateWorkFolder();
    // Deletes the work files and removes the folder.
    void RemoveWorkFolder();
    // The work folder with its trailing separator, or empty before there is one.
    const std::string& WorkFolder() const { return Folder.Path(); }

    // The path a work file for an image called name gets (making the work
    // folder when needed), or empty when name cannot name a file there or
    // there is no folder. The path is remembered, so DeleteImageWorkFiles
    // removes whatever the caller creates there.
    std::string NewWorkFile(std::string_view name);
    // Deletes every work file made since the last call (and the decompressed
    // file beside a ".gz" one); failures are ignored.
    void DeleteImageWorkFiles();

    // True when name is a plain file name that may have a work file: not
    // empty, no "\", "/", ":" or zero byte, not "." or "..".
    static bool NamesWorkFile(std::string_view name);

  private:
    platform::TWorkFolder Folder;
    std::vector<std::string> WorkFiles;
};

} // namespace vellimor
