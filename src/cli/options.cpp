#include "cli/options.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/pathname.h"
#include "batch/sourcelist.h"
#include "platform/platform.h"
#include "platform/utf8path.h"

namespace fs = std::filesystem;

namespace vellimor {

using platform::PathFromUtf8;
using platform::Utf8FromPath;

namespace {

struct TChoice {
    const char* Word;
    int Value;
};

const TChoice DestModeChoices[] = {
    {"same", DestSameFolder}, {"numbered", DestNumbered}, {"prefixed", DestPrefixed},
    {"0", DestSameFolder},    {"1", DestNumbered},        {"2", DestPrefixed},
};

const TChoice CollisionChoices[] = {
    {"overwrite", CollisionOverwrite},
    {"bak", CollisionBak},
    {"bk", CollisionBk},
    {"move", CollisionMove},
    {"0", CollisionOverwrite},
    {"1", CollisionBak},
    {"2", CollisionBk},
    {"3", CollisionMove},
};

template <std::size_t N>
std::optional<int> Choose(const TChoice (&choices)[N], const std::string& word) {
    for (const TChoice& c : choices) {
        if (SameTextAscii(word, c.Word))
            return c.Value;
    }
    return std::nullopt;
}

// An absolute, lexically normal form of a path the user typed; a text of
// blanks only stays as it is, so the run can report it.
std::string AbsolutePath(const std::string& path) {
    if (DeleteSpacesUtf8(path).empty())
        return path;
    std::error_code ec;
    fs::path p = fs::absolute(PathFromUtf8(path), ec);
    if (ec)
        return path;
    return Utf8FromPath(p.lexically_normal());
}

} // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
    TCliOptions o;
    bool destFolderGiven = false, moveFolderGiven = false, destModeGiven = false;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size() && o.Error.empty(); ++i) {
        std::string arg = args[i];
        if (onlyPaths || arg.size() < 2 || arg[0] != '-') {
            o.Paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPaths = true;
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                o.Error = "option '" + name + "' needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (hasValue)
                o.Error = "option '" + name + "' takes no value";
            return !hasValue;
        };
        if (name == "-h" || name == "--help") {
            o.Help = noValue();
        } else if (name == "-V" || name == "--version") {
            o.Version = noValue();
        } else if (name == "-y" || name == "--yes") {
            o.AssumeYes = noValue();
        } else if (name == "-r" || name == "--recursive") {
            o.Recursive = noValue();
        } else if (name == "--dest-mode") {
            if (!takeValue())
                break;
            if (auto v = Choose(DestModeChoices, value)) {
                o.Settings.DestMode = *v;
                destModeGiven = true;
            } else {
                o.Error = "--dest-mode must be same, numbered or prefixed (or 0, 1, 2), not '" +
                          value + "'";
            }
        } else if (name == "--on-existing") {
            if (!takeValue())
                break;
            if (auto v = Choose(CollisionChoices, value))
                o.Settings.CollisionMode = *v;
            else
                o.Error = "--on-existing must be overwrite, bak, bk or move (or 0 to 3), not '" +
                          value + "'";
        } else if (name == "--dest-folder") {
            if (!takeValue())
                break;
            o.Settings.DestFolder = value.empty() ? value : NormaliseFolder(AbsolutePath(value));
            destFolderGiven = true;
        } else if (name == "--move-folder") {
            if (!takeValue())
                break;
            o.Settings.MoveFolder = value.empty() ? value : NormaliseFolder(AbsolutePath(value));
            moveFolderGiven = true;
        } else {
            o.Error = "unknown option '" + name + "'";
        }
    }
    if (!o.Error.empty() || o.Help || o.Version)
        return o;
    // A folder that the chosen mode would not use is a mistake worth stopping
    // for: without it the sources would be converted in place.
    if (destFolderGiven && o.Settings.DestMode == DestSameFolder)
        o.Error = destModeGiven ? "--dest-folder is not used with --dest-mode same"
                                : "--dest-folder needs --dest-mode numbered or prefixed";
    else if (moveFolderGiven && o.Settings.CollisionMode != CollisionMove)
        o.Error = "--move-folder is only used with --on-existing move";
    return o;
}

std::vector<std::string> BuildEntryList(const std::vector<std::string>& paths, bool recursive) {
    std::vector<std::string> list;
    for (const std::string& given : paths) {
        std::string path = AbsolutePath(given);
        if (!DeleteSpacesUtf8(path).empty() && platform::FolderExists(path)) {
            std::vector<std::string> files = JwwFilesInFolder(path, recursive);
            list.insert(list.end(), files.begin(), files.end());
        } else {
            list.push_back(path);
        }
    }
    std::sort(list.begin(), list.end(), SourceOrder);
    // Two spellings of one path are one entry where the file system takes
    // them for one file.
    list.erase(std::unique(list.begin(), list.end(), SameEntryName), list.end());
    return list;
}

std::string UsageText() {
    return "Usage: vellimor [options] FILE|FOLDER...\n"
           "Deletes everything outside the paper frame of Jw_cad drawings (.jww).\n"
           "A folder adds the .jww files in it.\n"
           "\n"
           "Options:\n"
           "  --dest-mode MODE       where results go: same (over the source, default),\n"
           "                         numbered (into --dest-folder, a repeated name gets ~N),\n"
           "                         prefixed (into --dest-folder, every name gets N_);\n"
           "                         or 0, 1, 2\n"
           "  --dest-folder DIR      destination folder of numbered and prefixed\n"
           "  --on-existing POLICY   a file already at the destination is: overwrite,\n"
           "                         bak (renamed to .BAK, default), bk (rotated .BK1..BK5),\n"
           "                         move (copied into --move-folder first); or 0 to 3\n"
           "  --move-folder DIR      folder of --on-existing move\n"
           "  -r, --recursive        folders add the .jww files of their subfolders too\n"
           "  -y, --yes              answer yes to both confirmations\n"
           "  -h, --help             show this help and exit\n"
           "  -V, --version          show the version and exit\n"
           "  --                     every later argument is a FILE or FOLDER\n"
           "\n"
           "Ctrl-C stops after the file in hand; a second Ctrl-C stops at once.\n"
           "Exit status: 0 every file converted, 1 some file failed or was only partly\n"
           "read, 2 a settings problem or a refused confirmation, 130 stopped.\n";
}

int ExitCodeFor(TBatchOutcome outcome, const TBatchRun& run, bool interrupted) {
    switch (outcome) {
    case TBatchOutcome::Invalid:
        return 2;
    case TBatchOutcome::Cancelled:
        return interrupted ? 130 : 2;
    case TBatchOutcome::Aborted:
        return 130;
    case TBatchOutcome::Finished:
        break;
    }
    return run.ConvertedCount == int(run.Entries.size()) ? 0 : 1;
}

} // namespace vellimor
