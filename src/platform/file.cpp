// TFile's ownership of its handle, the same on every system; opening,
// reading and writing are in the system's implementation.

#include "platform/file.h"

#include <utility>

namespace vellimor::platform {

TFile::~TFile() {
    if (Owned && Handle != InvalidHandle)
        CloseNative(Handle);
}

TFile::TFile(TFile&& other) noexcept
    : Handle(std::exchange(other.Handle, InvalidHandle)), Owned(std::exchange(other.Owned, false)) {
}

TFile& TFile::operator=(TFile&& other) noexcept {
    if (this != &other) {
        if (Owned && Handle != InvalidHandle)
            CloseNative(Handle);
        Handle = std::exchange(other.Handle, InvalidHandle);
        Owned = std::exchange(other.Owned, false);
    }
    return *this;
}

TFile TFile::Borrow(TNativeHandle handle) {
    TFile f;
    f.Handle = handle;
    f.Owned = false;
    return f;
}

bool TFile::Close() {
    TNativeHandle h = std::exchange(Handle, InvalidHandle);
    bool owned = std::exchange(Owned, false);
    if (h == InvalidHandle || !owned)
        return true;
    return CloseNative(h);
}

} // namespace vellimor::platform
