// Windows paths of any length: the extended-length form ("\\?\C:\...",
// "\\?\UNC\server\share\...") in which the wide calls of Windows take paths
// past MAX_PATH on every version, whatever the system's long-path setting.
// Text only, the same on every system; the Windows layer hands every path it
// gives the system through ExtendedLengthPath.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellimor::platform {

// The longest absolute path, in UTF-16 units, handed to the system as it is:
// a folder's path must leave room within MAX_PATH (260) for a file name of
// the 8.3 form (12).
constexpr std::size_t PlainPathLimit = 247;

// The form of path (UTF-8, "/" or "\" between folders) the wide calls of
// Windows take: with "\" between folders and, when the absolute path is
// longer than PlainPathLimit, in the extended-length form. That form is taken
// as it stands, so the steps the system would take itself are taken first: a
// relative path is taken from currentFolder (a path beginning with "\" from
// its root), "." and ".." steps and repeated separators are resolved, a
// folder name's one trailing dot and the last name's trailing dots and blanks
// are dropped. A path already in the extended form ("\\?\") is answered as
// it is; a device path ("\\.\") and a relative path that currentFolder does
// not complete (another drive's "D:plan.jww") only with "\" between folders.
std::string ExtendedLengthPath(std::string_view path, std::string_view currentFolder);

} // namespace vellimor::platform
