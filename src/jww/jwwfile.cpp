// Loading and saving whole drawings. A save is written to a temporary file in
// the destination folder and renamed over the destination only when it is
// complete, so the previous file is never lost to a failed save.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwfile.h"
#include "jww/jwwreader.h"
#include "jww/jwwwriter.h"

namespace vellimor {

namespace {

mode_t CurrentUmask() {
    static const mode_t mask = [] {
        mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

} // namespace

bool IsJwwFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char sig[8];
    std::size_t got = 0;
    while (got < sizeof sig) {
        ssize_t n = ::read(fd, sig + got, sizeof sig - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    return got == sizeof sig && std::memcmp(sig, JwwSignature.data(), 8) == 0;
}

TStatus LoadFromFile(TJwwData& doc, const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        doc.Clear();
        return TStatus::Failure("cannot open the file: " + ErrnoText(), TLoadStage::NotStarted);
    }
    TStatus status;
    {
        ByteReader in(fd);
        status = ReadJww(in, doc);
    }
    ::close(fd);
    return status;
}

TStatus LoadFromBytes(TJwwData& doc, const void* data, std::size_t size) {
    ByteReader in(data, size);
    return ReadJww(in, doc);
}

TStatus SaveToBytes(const TJwwData& doc, std::vector<unsigned char>& out, int32_t version) {
    try {
        ByteWriter w;
        TStatus status = WriteJww(w, doc, version);
        if (status)
            out = std::move(w.Bytes());
        return status;
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory();
    }
}

TStatus SaveToFile(const TJwwData& doc, const std::string& path, int32_t version) {
    // The temporary file lives beside the destination so that the rename
    // stays on one file system.
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = dir + "." + name + ".vellimor-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return TStatus::Failure("cannot create a file in the destination folder: " + ErrnoText());
    try {
        // The new file takes the permission bits of the file it replaces, or
        // the usual ones for a new file.
        struct stat st {};
        const bool replaces = ::stat(path.c_str(), &st) == 0;
        mode_t mode = replaces ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        if (::fchmod(fd, mode) != 0)
            throw TJwwWriteError("cannot set the permissions of the new file: " + ErrnoText());
        ByteWriter w(fd);
        TStatus written = WriteJww(w, doc, version);
        if (!written) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return written;
        }
        w.Flush();
        // A file that replaces another reaches the disk before the rename, so
        // that a crash cannot leave an empty file where the old one was.
        if (replaces && ::fsync(fd) != 0)
            throw TJwwWriteError("cannot flush the new file: " + ErrnoText());
        int rc = ::close(fd);
        fd = -1;
        if (rc != 0)
            throw TJwwWriteError("cannot close the new file: " + ErrnoText());
        if (::rename(tmp.c_str(), path.c_str()) != 0)
            throw TJwwWriteError("cannot move the new file into place: " + ErrnoText());
        return TStatus::Success();
    } catch (const TJwwWriteError& e) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        return TStatus::Failure(e.what());
    } catch (const std::bad_alloc&) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        return TStatus::NoMemory();
    }
}

} // namespace vellimor
