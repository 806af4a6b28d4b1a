#include "batch/filecopy.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/pathname.h"

namespace vellimor {

namespace {

constexpr std::size_t CopyBlockSize = 2048;

// The permission bits a file created with mode 0666 gets.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Reads up to size bytes; -1 on error.
ssize_t ReadSome(int fd, char* data, std::size_t size) {
    for (;;) {
        ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool CopyContents(int in, int out) {
    char buffer[CopyBlockSize];
    for (;;) {
        ssize_t n = ReadSome(in, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(out, buffer, std::size_t(n)))
            return false;
    }
}

} // namespace

int CreateTempBeside(const std::string& path, std::string& tempPath) {
    std::string name = NamePart(path);
    tempPath = FolderPart(path) + "." + name + ".tmp-XXXXXX";
    int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fchmod(fd, NewFileMode()) != 0) {
        close(fd);
        unlink(tempPath.c_str());
        return -1;
    }
    return fd;
}

bool FileCopy(const std::string& source, const std::string& target) {
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string temp;
    int out = CreateTempBeside(target, temp);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = CopyContents(in, out);
    close(in);
    ok = ok && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

} // namespace vellimor
