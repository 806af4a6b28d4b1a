// The bound-image store and the image section of the object stream. Image
// bytes are streamed through a 2048-byte buffer in both directions and never
// held in memory as a whole; nothing is decompressed.

#include "jww/bindimage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "jww/bytestream.h"
#include "jww/jwwdata.h"
#include "jww/jwwstring.h"
#include "text/sjis.h"

namespace vellimor {

namespace {

constexpr std::size_t ImageBlock = 2048;
constexpr char ImageTextPrefix[] = "^@BM%temp%";
// Must stay the length of the prefix without its terminating zero, since the image name is taken
// from this index on.
constexpr std::size_t ImageTextPrefixBytes = 10;

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// True when name begins with prefix, letters compared without regard to case.
// Only single-byte letters are folded: the second byte of a double-byte
// character is compared as it is.
bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto a = static_cast<unsigned char>(name[i]);
        auto b = static_cast<unsigned char>(prefix[i]);
        // A double-byte character has to match in both bytes and is stepped over as a pair. Its
        // second byte can fall in the range of ASCII letters, so folding it would make two
        // different characters equal. A prefix that ends in a lone lead byte matches nothing.
        // Reading name[i + 1] stays in range because prefix is no longer than name.
        if (IsLeadByte(a)) {
            if (a != b || i + 1 >= prefix.size() || name[i + 1] != prefix[i + 1])
                return false;
            ++i;
            continue;
        }
        if (FoldAscii(a) != FoldAscii(b))
            return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// In "^@BM%temp%a.bmp,100" the comma stands at 15, so the name is the 5 bytes from 10 on, "a.bmp".
// A comma right after the prefix gives an empty name and still answers true, so callers test for
// that. On false, name keeps its old value.
bool ImageReferenceName(std::string_view text, std::string& name) {
    if (text.size() <= ImageTextPrefixBytes ||
        text.substr(0, ImageTextPrefixBytes) != ImageTextPrefix)
        return false;
    std::size_t comma = text.find(',', ImageTextPrefixBytes);
    if (comma == std::string_view::npos)
        return false;
    name.assign(text.substr(ImageTextPrefixBytes, comma - ImageTextPrefixBytes));
    return true;
}

bool TBindImageStore::NamesWorkFile(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The name comes from the drawing and is simply joined to the folder, so a separator would
    // lead out of it. A zero byte would end the path early once it is passed on as a C string.
    return name.find_first_of("\\/:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

TBindImageStore::~TBindImageStore() {
    RemoveWorkFolder();
}

bool TBindImageStore::CreateWorkFolder() {
    if (OwnsFolder)
        return true;
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
        base = "/tmp";
    // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
    std::string tmpl = base + "/vellimor-images-XXXXXX";
    if (!::mkdtemp(tmpl.data())) // mkdtemp makes the folder with mode 0700
        return false;
    ImageFolder = tmpl + "/";
    OwnsFolder = true;
    return true;
}

// Acts only on a folder that CreateWorkFolder made. The files go first because rmdir takes only an
// empty folder, and they are found through BoundImages, so the table must still list them at this
// point.
void TBindImageStore::RemoveWorkFolder() {
    if (!OwnsFolder)
        return;
    DeleteImageWorkFiles();
    std::string folder = ImageFolder.substr(0, ImageFolder.size() - 1);
    ::rmdir(folder.c_str()); // only when empty; anything else is left alone
    ImageFolder.clear();
    OwnsFolder = false;
}

void TBindImageStore::DeleteImageWorkFiles() {
    if (ImageFolder.empty())
        return;
    for (const auto& e : BoundImages) {
        if (!NamesWorkFile(e.Name))
            continue;
        std::string path = WorkFilePath(e.Name);
        ::unlink(path.c_str());
        // For "a.bmp.gz" this also deletes "a.bmp". The test dot > 0 keeps a file named just ".gz"
        // from giving an empty name, which would stand for the folder itself.
        std::size_t dot = e.Name.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            std::string ext = e.Name.substr(dot);
            for (auto& c : ext)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".gz")
                ::unlink(WorkFilePath(e.Name.substr(0, dot)).c_str());
        }
    }
}

// The section is a count, then for each image its name, its size and that many bytes. An image
// that cannot be stored does not fail the load; only a stream that ends too soon does.
void TJwwData::ReadImageSection(ByteReader& in) {
    TBindImageStore& store = Images();
    store.ClearBoundImages();
    int32_t m = in.ReadInt32();
    if (m <= 0)
        return;
    unsigned char block[ImageBlock];
    for (int32_t i = 0; i < m; ++i) {
        TBindImageType entry;
        entry.Name = ReadJwwName(in);
        entry.Size = in.ReadInt32();
        // Entered before its bytes are read, so that DeleteImageWorkFiles also finds the file of
        // an image whose loading broke off.
        store.BoundImages.push_back(entry);
        if (entry.Size <= 0)
            continue;
        std::size_t left = std::size_t(entry.Size);
        // An entry that cannot have a work file keeps the stream readable by
        // skipping its bytes.
        if (!TBindImageStore::NamesWorkFile(entry.Name) ||
            (store.ImageFolder.empty() && !store.CreateWorkFolder())) {
            in.Skip(left);
            continue;
        }
        std::string path = store.WorkFilePath(entry.Name);
        // Of two entries with the same name the later one overwrites the file of the earlier.
        // O_NOFOLLOW makes the open fail when the path is a symbolic link.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        bool ok = fd >= 0;
        // Runs to the end of the image even when the file could not be opened or written, because
        // the next entry starts right after these bytes. A size of 5000 is taken as 2048, 2048 and
        // 904.
        while (left > 0) {
            std::size_t want = std::min(left, ImageBlock);
            std::size_t got = in.ReadSome(block, want);
            if (ok && got > 0 && ::write(fd, block, got) != ssize_t(got))
                ok = false;
            left -= got;
            if (got < want) {
                // The drawing ends inside the image: keep the bytes that were
                // there, then fail the load.
                if (fd >= 0)
                    ::close(fd);
                // No byte is left, so this Skip throws and the loop is not entered again.
                in.Skip(1);
            }
        }
        if (fd >= 0 && ::close(fd) != 0)
            ok = false;
        // An incomplete copy is dropped while its entry stays in the table; on saving, the missing
        // file takes the entry out of the count.
        if (!ok)
            ::unlink(path.c_str());
    }
}

// Works in three passes: mark the images that texts refer to, unmark those without a work file,
// then write. The count stands before the first entry, so it must be settled before any image is
// copied.
void TJwwData::WriteImageSection(ByteWriter& out) {
    TBindImageStore& store = Images();
    for (auto& e : store.BoundImages)
        e.Used = false;
    std::string ref;
    auto mark = [&](const TEntJwwLists& lists, std::size_t orderCount) {
        for (std::size_t i = 0; i < orderCount && i < lists.Orders.size(); ++i) {
            const TEntJwwOrder& o = lists.Orders[i];
            if (o.Kind != KindMoji || o.Index < 0 || std::size_t(o.Index) >= lists.Texts.size())
                continue;
            if (!ImageReferenceName(lists.Texts[std::size_t(o.Index)].Text, ref) || ref.empty())
                continue;
            // The reference need only be the beginning of the stored name, so "plan.bmp" finds
            // "PLAN.BMP.gz". Only the first match in table order is marked.
            for (auto& e : store.BoundImages)
                if (StartsWithNoCase(e.Name, ref)) {
                    e.Used = true;
                    break;
                }
        }
    };
    mark(*this, std::size_t(std::max(Header.ObjectCount, 0)));
    // Texts in block definitions count too, whether or not the definition is in use.
    for (int32_t d = 0; d < BlockDefCount && d < int32_t(BlockDefs.size()); ++d)
        mark(BlockDefs[std::size_t(d)], BlockDefs[std::size_t(d)].Orders.size());

    int32_t count = 0;
    for (auto& e : store.BoundImages) {
        if (e.Used && (!TBindImageStore::NamesWorkFile(e.Name) || store.ImageFolder.empty() ||
                       !FileExists(store.WorkFilePath(e.Name))))
            e.Used = false;
        if (e.Used)
            ++count;
    }
    out.WriteInt32(count);
    unsigned char block[ImageBlock];
    for (const auto& e : store.BoundImages) {
        if (!e.Used)
            continue;
        WriteJwwString(out, e.Name);
        std::string path = store.WorkFilePath(e.Name);
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // The size comes from the open file and not from entry.Size, so that the number written
        // agrees with the bytes that follow. It has to fit the signed 32-bit size field.
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size > INT32_MAX) {
            if (fd >= 0)
                ::close(fd);
            throw TJwwWriteError("cannot read the work file of the bound image " + path);
        }
        out.WriteInt32(int32_t(st.st_size));
        int64_t left = st.st_size;
        while (left > 0) {
            ssize_t got = ::read(fd, block, std::size_t(std::min<int64_t>(left, ImageBlock)));
            if (got < 0 && errno == EINTR)
                continue;
            // The size is already in the output, so a file that has become shorter cannot be made
            // good and the save fails. Bytes added to the file meanwhile are not copied, as left
            // started from the written size.
            if (got <= 0) {
                ::close(fd);
                throw TJwwWriteError("the work file of the bound image " + path + " ended early");
            }
            out.Write(block, std::size_t(got));
            left -= got;
        }
        ::close(fd);
    }
}

} // namespace vellimor
