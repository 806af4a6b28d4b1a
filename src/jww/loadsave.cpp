// Loading and saving whole drawings. A save is written to a temporary file in
// the destination folder and renamed over the destination only when it is
// complete, so the previous file is never lost to a failed save.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "jww/bytestream.h"
#include "jww/jwwdata.h"
#include "jww/jwwversion.h"
#include "jww/objectstream.h"

namespace vellimor {

namespace {

constexpr char JwwSignature[] = "JwwData.";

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

const char* LoadStageName(TLoadStage stage) {
    switch (stage) {
    case TLoadStage::NotStarted:
        return "opening";
    case TLoadStage::Header:
        return "header";
    case TLoadStage::Entities:
        return "entity list";
    case TLoadStage::BlockDefs:
        return "block definition list";
    case TLoadStage::Images:
        return "bound images";
    case TLoadStage::BlockTree:
        return "block tree";
    case TLoadStage::Complete:
        return "complete drawing";
    }
    return "";
}

bool TJwwData::IsJwwFile(const std::string& path) {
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
    return got == sizeof sig && std::memcmp(sig, JwwSignature, 8) == 0;
}

namespace {

// Reads a whole drawing from in into doc; answers true when everything was read.
bool LoadFrom(TJwwData& doc, ByteReader& in) {
    try {
        doc.LastError.Stage = TLoadStage::Header;
        doc.ReadHeader(in);
        if (doc.Header.Version < MinJwwVersion) {
            doc.LastError.Failed = true;
            doc.LastError.Offset = 8;
            doc.LastError.Message = "the drawing's version " + std::to_string(doc.Header.Version) +
                                    " is older than " + std::to_string(MinJwwVersion);
            return false;
        }
        doc.ReadObjectStream(in);
        doc.LastError.Stage = TLoadStage::Complete;
    } catch (TJwwReadError& e) {
        if (e.Context.empty())
            e.Context = std::string("the ") + LoadStageName(doc.LastError.Stage);
        doc.LastError.Failed = true;
        doc.LastError.Offset = e.Offset;
        doc.LastError.Message = e.Describe();
    }
    // The tree is built from whatever was read; it records its own failure.
    if (!doc.BuildBlockTree())
        return false;
    return !doc.LastError.Failed;
}

} // namespace

bool TJwwData::LoadFromFile(const std::string& path) {
    Reset();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LastError.Failed = true;
        LastError.Stage = TLoadStage::NotStarted;
        LastError.Message = "cannot open the file: " + ErrnoText();
        BuildBlockTree();
        return false;
    }
    bool ok;
    {
        ByteReader in(fd);
        ok = LoadFrom(*this, in);
    }
    ::close(fd);
    return ok;
}

bool TJwwData::LoadFromBytes(const void* data, std::size_t size) {
    Reset();
    ByteReader in(data, size);
    return LoadFrom(*this, in);
}

bool TJwwData::SaveToBytes(std::vector<unsigned char>& out, int32_t version) {
    Header.Signature = JwwSignature;
    LastError = TJwwError();
    try {
        ByteWriter w;
        WriteHeader(w, version);
        WriteObjectStream(w, version);
        out = std::move(w.Bytes());
        return true;
    } catch (const TJwwWriteError& e) {
        LastError.Failed = true;
        LastError.Message = e.what();
        return false;
    }
}

bool TJwwData::SaveToFile(const std::string& path, int32_t version) {
    Header.Signature = JwwSignature;
    LastError = TJwwError();
    // The temporary file lives beside the destination so that the rename
    // stays on one file system.
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = dir + "." + name + ".vellimor-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        LastError.Failed = true;
        LastError.Message = "cannot create a file in the destination folder: " + ErrnoText();
        return false;
    }
    try {
        // The new file takes the permission bits of the file it replaces, or
        // the usual ones for a new file.
        struct stat st {};
        const bool replaces = ::stat(path.c_str(), &st) == 0;
        mode_t mode = replaces ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        if (::fchmod(fd, mode) != 0)
            throw TJwwWriteError("cannot set the permissions of the new file: " + ErrnoText());
        ByteWriter w(fd);
        WriteHeader(w, version);
        WriteObjectStream(w, version);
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
        return true;
    } catch (const TJwwWriteError& e) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        LastError.Failed = true;
        LastError.Message = e.what();
        return false;
    }
}

} // namespace vellimor
