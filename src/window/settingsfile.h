// The settings file of the window: seven text lines ended by CR LF (window
// left and top, the open-dialog folder, the destination mode and folder, the
// same-name policy and the move-to folder), then the window's width and
// height, UTF-8. Reading never fails: what cannot be read keeps its default,
// and a file of only the first seven lines (as older versions wrote) keeps
// the default size.
#pragma once

#include <string>
#include <string_view>

namespace vellimor {

// The values the settings file keeps from one start of the window to the next.
struct TWindowSettings {
    int Left = 192; // window position in pixels, as stored (no range check)
    int Top = 107;
    std::string OpenFolder; // where the open dialog starts
    int DestMode = 0;       // 0..2
    std::string DestFolder; // ends in the separator when not empty
    int CollisionMode = 1;  // 0..3
    std::string MoveFolder; // ends in the separator when not empty
    // The client area's size in device-independent pixels; a size below the
    // least the window takes (or a missing line) gives the default.
    int Width = 463;
    int Height = 364;
};

// Reads the lines of text over settings, which holds the defaults: numbers
// through ToInt (0 when not a number), a line missing at the end as an empty
// text. A destination mode outside 0..2 becomes 0, a same-name policy outside
// 0..3 becomes 1; a width below 463 or a height below 364 (or one above
// 32767) keeps its default. Lines end in CR LF, LF or CR; lines after the
// ninth are ignored.
void ReadSettingsText(std::string_view text, TWindowSettings& settings);

// The nine lines of settings, each ended by CR LF. Folders get a trailing
// separator when not empty; a folder whose name holds a line break would
// shift every later line, so it is written as an empty line instead.
std::string SettingsText(const TWindowSettings& settings);

// Where the window keeps its settings file. On Windows: beside the program,
// the program's path with the extension ".dat", when the program's folder
// is writable; otherwise, and on every other system, userFile (the file in
// the user's own settings folder).
std::string SettingsFileLocation(const std::string& userFile);

// Reads the file at path over settings (which holds the defaults); answers
// false, leaving settings as they were, when no file can be read there.
bool LoadSettings(const std::string& path, TWindowSettings& settings);

// Writes the file at path through a temporary file renamed over it, so a
// failed write leaves the previous file intact (through a symbolic link at
// path its target is replaced and the link stays); answers whether it was
// written.
bool SaveSettings(const std::string& path, const TWindowSettings& settings);

} // namespace vellimor
