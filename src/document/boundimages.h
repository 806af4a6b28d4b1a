// Bound images: the table entry a drawing keeps for each image, and the store
// that holds the image bytes in work files of a private work folder while the
// drawing is in memory. The store belongs to the program, not to a document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/workfolder.h"
#include "text/jwwtext.h"

namespace vellimor {

// One image of the drawing's image section.
struct TBindImageType {
    TJwwText Name;        // as read (after the read-side cleaning)
    int32_t Size = 0;     // byte count as read
    std::string WorkFile; // the work file holding its bytes; empty when none was kept
};

// True when every image whose bytes a save could write back (a name and a
// size above 0) has its bytes in a work file.
bool AllImagesKept(const std::vector<TBindImageType>& images);

class TBindImageStore {
  public:
    // A store without a work folder; one is made when the first image needs it.
    TBindImageStore() = default;
    // Deletes the work files and removes the work folder.
    ~TBindImageStore();
    TBindImageStore(const TBindImageStore&) = delete;
    TBindImageStore& operator=(const TBindImageStore&) = delete;

    // Makes the private work folder (mode 0700) under the system's temporary
    // folder, once, removing those that ended runs left behind. Answers false
    // when it cannot be made.
    bool CreateWorkFolder();
    // Deletes the work files and removes the folder.
    void RemoveWorkFolder();
    // The work folder with its trailing separator, or empty before there is one.
    const std::string& WorkFolder() const { return Folder.Path(); }

    // The path of a new work file (making the work folder when needed), or
    // empty when there is no folder. Work files are numbered whatever the
    // image is called, so every image of a drawing has one of its own and no
    // image name can lead outside the folder. DeleteImageWorkFiles removes
    // whatever the caller creates there.
    std::string NewWorkFile();
    // Deletes every work file handed out since the last call; failures are
    // ignored.
    void DeleteImageWorkFiles();

  private:
    platform::TWorkFolder Folder;
};

} // namespace vellimor
