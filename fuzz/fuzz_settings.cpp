// Reads arbitrary bytes as a settings file: no input may crash the reader or
// let a mode outside its range through, and whatever was read must come back
// unchanged from the text the writer makes of it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "batch/pathname.h"
#include "window/settingsfile.h"

using namespace vellimor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TWindowSettings read;
    ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), read);
    if (read.DestMode < 0 || read.DestMode > 2 || read.CollisionMode < 0 || read.CollisionMode > 3)
        std::abort();
    if (read.Width < 463 || read.Height < 364)
        std::abort();
    TWindowSettings back;
    ReadSettingsText(SettingsText(read), back);
    // The writer gives the two folders their trailing separator.
    if (back.Left != read.Left || back.Top != read.Top || back.OpenFolder != read.OpenFolder ||
        back.DestMode != read.DestMode || back.CollisionMode != read.CollisionMode ||
        back.Width != read.Width || back.Height != read.Height ||
        back.DestFolder != NormaliseFolder(read.DestFolder) ||
        back.MoveFolder != NormaliseFolder(read.MoveFolder))
        std::abort();
    // A second round changes nothing more.
    if (SettingsText(back) != SettingsText(read))
        std::abort();
    return 0;
}
