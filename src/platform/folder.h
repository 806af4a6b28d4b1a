// Folders and their entries: renaming, linking and removing files, making
// and removing folders, listing the files in one, and the system's folder
// for temporary files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vellimor::platform {

// Renames from to to. A file already at to is replaced in one step: no
// moment exists in which neither the old nor the new file is there.
bool RenameFile(const std::string& from, const std::string& to);
// Gives the file at existing a second name, newPath, on the same file
// system (a hard link); fails when anything is at newPath or the file system
// has no such names.
bool LinkFile(const std::string& existing, const std::string& newPath);
// True when this process can create files in folder (tried by creating and
// removing a hidden temporary file there).
bool FolderIsWritable(const std::string& folder);
// Removes the file at path; true when nothing is there afterwards (also
// when nothing was there).
bool RemoveFile(const std::string& path);
// Makes a folder, permissions 0777 narrowed by the file-creation mask.
bool MakeFolder(const std::string& path);
// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const std::string& path);
// The system's folder for temporary files, without a trailing separator.
std::string TemporaryFolder();

// The regular files (after symbolic links) directly inside folder, or in its
// subfolders too when recursive, as lexically normal paths in the order the
// system lists them, taking those whose path take accepts: take is asked
// before the kind, so that only the entries it accepts can cost a look-up.
// A subfolder this process may not read is passed over, and one reached
// through a link is not entered; any other failure ends the listing with
// what was found before. On Windows at any length of path.
std::vector<std::string> FilesInFolder(const std::string& folder, bool recursive,
                                       const std::function<bool(const std::string&)>& take);

} // namespace vellimor::platform
