// The extended-length form of Windows paths, as text (the same on every
// system).
#include <gtest/gtest.h>
#include <string>

#include "platform/longpaths.h"

namespace vellimor::platform {
namespace {

TEST(ExtendedLengthPath, TakesPathsPastMaxPathInTheFormThatHasNoLimit) {
    // Five folders of 60 characters: 305 with a drive, longer than MAX_PATH.
    std::string deep;
    for (char c : std::string("abcde"))
        deep += "\\" + std::string(60, c);
    // 90 Japanese characters are 270 bytes of UTF-8 but 90 units of UTF-16,
    // which is what the system counts.
    std::string japanese;
    for (int i = 0; i < 90; ++i)
        japanese += "図";
    const std::string deepSlashes = [&] {
        std::string s = deep;
        for (char& c : s)
            c = c == '\\' ? '/' : c;
        return s;
    }();
    struct Case {
        const char* What;
        std::string Path, Current, Expected;
    };
    const Case cases[] = {
        {"a drive path", "C:" + deep + "\\plan.jww", "", "\\\\?\\C:" + deep + "\\plan.jww"},
        {"a UNC path", "\\\\server\\share" + deep + "\\plan.jww", "",
         "\\\\?\\UNC\\server\\share" + deep + "\\plan.jww"},
        {"forward slashes", "c:" + deepSlashes + "/plan.jww", "",
         "\\\\?\\c:" + deep + "\\plan.jww"},
        {"forward slashes of a UNC path", "//server/share" + deepSlashes + "/plan.jww", "",
         "\\\\?\\UNC\\server\\share" + deep + "\\plan.jww"},
        {"steps . and .. and doubled separators", "C:" + deep + "\\x\\..\\.\\y\\\\z\\..\\plan.jww",
         "", "\\\\?\\C:" + deep + "\\y\\plan.jww"},
        {"no step above the root", "C:\\..\\..\\" + deep.substr(1) + "\\plan.jww", "",
         "\\\\?\\C:" + deep + "\\plan.jww"},
        {"no step above a share", "\\\\server\\share\\..\\..\\" + deep.substr(1), "",
         "\\\\?\\UNC\\server\\share" + deep},
        {"the dots and blanks the system drops", "C:" + deep + "\\folder.\\plan.jww. .", "",
         "\\\\?\\C:" + deep + "\\folder\\plan.jww"},
        {"a trailing separator is kept", "C:" + deep + "\\", "", "\\\\?\\C:" + deep + "\\"},
        {"already extended: as it is", "\\\\?\\C:" + deep + "\\a/..\\b", "",
         "\\\\?\\C:" + deep + "\\a/..\\b"},
        {"a device path: as it is", "\\\\.\\pipe\\" + deep.substr(1), "",
         "\\\\.\\pipe\\" + deep.substr(1)},
        {"a device path with slashes", "//./pipe" + deepSlashes, "", "\\\\.\\pipe" + deep},
        {"relative, from the current folder", "in/plan.jww", "C:" + deep,
         "\\\\?\\C:" + deep + "\\in\\plan.jww"},
        {"relative, above the current folder", "..\\in\\plan.jww", "C:" + deep + "\\x",
         "\\\\?\\C:" + deep + "\\in\\plan.jww"},
        {"relative, from an extended current folder", "plan.jww", "\\\\?\\C:" + deep,
         "\\\\?\\C:" + deep + "\\plan.jww"},
        {"relative, from a UNC current folder", "plan.jww", "\\\\server\\share" + deep,
         "\\\\?\\UNC\\server\\share" + deep + "\\plan.jww"},
        {"relative to the current folder's root", deep + "\\plan.jww", "D:\\work",
         "\\\\?\\D:" + deep + "\\plan.jww"},
        {"relative to the current drive's folder", "d:plan.jww", "D:" + deep,
         "\\\\?\\D:" + deep + "\\plan.jww"},
        // Short enough: the system takes the path as it is.
        {"a short drive path", "C:/work/x/../plan.jww", "", "C:\\work\\x\\..\\plan.jww"},
        {"a short relative path", "in/plan.jww", "C:\\work", "in\\plan.jww"},
        {"a device name", "NUL", "C:\\work", "NUL"},
        {"Japanese names within the limit", "C:\\" + japanese + "\\" + japanese + ".jww", "",
         "C:\\" + japanese + "\\" + japanese + ".jww"},
        {"Japanese names past it", "C:\\" + japanese + "\\" + japanese + "\\" + japanese, "",
         "\\\\?\\C:\\" + japanese + "\\" + japanese + "\\" + japanese},
        // Relative to what the current folder does not tell.
        {"another drive's current folder", "E:plan.jww", "D:" + deep, "E:plan.jww"},
        {"no current folder", "in/plan.jww", "", "in\\plan.jww"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedLengthPath(c.Path, c.Current), c.Expected) << c.What;
}

} // namespace
} // namespace vellimor::platform
