#include "window/settingsfile.h"

#include "batch/pathname.h"
#include "platform/atomicfile.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/process.h"
#include "text/sjis.h"

namespace vellimor {

namespace {

constexpr int SettingsLineCount = 9;
// A settings file is a few hundred bytes; anything past this is not read.
constexpr std::size_t MaxSettingsBytes = 1 << 20;
// The least client size the window takes, and a bound no screen reaches.
constexpr int MinimumWidth = 463;
constexpr int MinimumHeight = 364;
constexpr int MaximumSize = 32767;

// The next line of text from pos (which moves past its line break).
std::string_view NextLine(std::string_view text, std::size_t& pos) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    return line;
}

std::string FolderLine(const std::string& folder) {
    if (folder.find_first_of("\r\n") != std::string::npos)
        return std::string();
    return folder;
}

} // namespace

void ReadSettingsText(std::string_view text, TWindowSettings& s) {
    std::string_view lines[SettingsLineCount];
    std::size_t pos = 0;
    for (std::string_view& line : lines) {
        if (pos >= text.size())
            break;
        line = NextLine(text, pos);
    }
    s.Left = ToInt(lines[0]);
    s.Top = ToInt(lines[1]);
    s.OpenFolder = std::string(lines[2]);
    s.DestMode = ToInt(lines[3]);
    s.DestFolder = std::string(lines[4]);
    s.CollisionMode = ToInt(lines[5]);
    s.MoveFolder = std::string(lines[6]);
    // The size came later: a file without its lines keeps the default size.
    const int width = lines[7].empty() ? 0 : ToInt(lines[7]);
    const int height = lines[8].empty() ? 0 : ToInt(lines[8]);
    if (width >= MinimumWidth && width <= MaximumSize)
        s.Width = width;
    if (height >= MinimumHeight && height <= MaximumSize)
        s.Height = height;
    if (s.DestMode < 0 || s.DestMode > 2)
        s.DestMode = 0;
    if (s.CollisionMode < 0 || s.CollisionMode > 3)
        s.CollisionMode = 1;
}

std::string SettingsText(const TWindowSettings& s) {
    const std::string lines[SettingsLineCount] = {
        std::to_string(s.Left),
        std::to_string(s.Top),
        FolderLine(s.OpenFolder),
        std::to_string(s.DestMode),
        NormaliseFolder(FolderLine(s.DestFolder)),
        std::to_string(s.CollisionMode),
        NormaliseFolder(FolderLine(s.MoveFolder)),
        std::to_string(s.Width),
        std::to_string(s.Height),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool LoadSettings(const std::string& path, TWindowSettings& settings) {
    platform::TFile file;
    if (!platform::FileExists(path) || !file.OpenRead(path))
        return false;
    std::string text;
    char buffer[4096];
    while (text.size() < MaxSettingsBytes) {
        int64_t n = file.Read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ReadSettingsText(text, settings);
    return true;
}

bool SaveSettings(const std::string& path, const TWindowSettings& settings) {
    const std::string text = SettingsText(settings);
    // A settings file kept elsewhere through a symbolic link (a dotfiles
    // folder) stays there: the link's target is replaced, the link stays.
    platform::TAtomicFile file;
    return file.Create(platform::ResolveLinks(path), true) &&
           file.Write(text.data(), text.size()) && file.Commit(true);
}

std::string SettingsFileLocation(const std::string& userFile) {
#ifdef _WIN32
    // Windows users keep the program in a folder of their own; a program
    // installed under Program Files cannot write beside itself.
    const std::string program = platform::ProgramFile();
    if (!program.empty() && platform::FolderIsWritable(FolderPart(program)))
        return ChangeExtension(program, ".dat");
#endif
    return userFile;
}

} // namespace vellimor
