// The bound-image store: the images of the drawing last loaded, each copied
// byte for byte into a work file of a private work folder, and bound again on
// saving when a text still refers to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellimor {

struct TBindImageType {
    std::string Name;  // as read (after the read-side cleaning)
    int32_t Size = 0;  // byte count as read
    bool Used = false; // set by the writer when a text refers to the image
};

class TBindImageStore {
  public:
    // A store without a work folder; CreateWorkFolder makes one.
    TBindImageStore() = default;
    // Removes the work folder made by CreateWorkFolder (when empty of other files).
    ~TBindImageStore();
    TBindImageStore(const TBindImageStore&) = delete;
    TBindImageStore& operator=(const TBindImageStore&) = delete;

    // Makes a private work folder (mode 0700) under the system's temporary
    // folder for this store. Answers false when it cannot be made; images are
    // then lost on loading and not bound on saving.
    bool CreateWorkFolder();
    // Deletes the work files of the current entries and removes the folder.
    void RemoveWorkFolder();
    // Uses an existing folder (with its trailing "/") as the work folder.
    void SetWorkFolder(std::string folder) { ImageFolder = std::move(folder); }

    // Empties the table.
    void ClearBoundImages() { BoundImages.clear(); }
    // Deletes the work files of the current entries (and the decompressed
    // name beside a ".gz" one); failures are ignored.
    void DeleteImageWorkFiles();

    // True when name is a plain file name that may have a work file: not
    // empty, no "\", "/" or ":", not "." or "..".
    static bool NamesWorkFile(std::string_view name);
    // Path of the work file of name (only meaningful when NamesWorkFile).
    std::string WorkFilePath(std::string_view name) const {
        return ImageFolder + std::string(name);
    }

    int32_t BoundImageCount() const { return int32_t(BoundImages.size()); }

    std::string ImageFolder; // with trailing "/", or empty when there is none
    std::vector<TBindImageType> BoundImages;

  private:
    bool OwnsFolder = false;
};

// An image reference: a text longer than 10 bytes that begins with
// "^@BM%temp%" and contains ","; the name is what lies between.
bool ImageReferenceName(std::string_view text, std::string& name);

} // namespace vellimor
