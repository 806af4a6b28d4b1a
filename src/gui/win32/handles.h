// Small owners of the system's handles: each one gives its handle back to
// the system when it goes, so that no font, window, COM object or drop
// outlives the code that made it.
#pragma once

#include <utility>

#include "gui/win32/winapi.h"

namespace vellimor::win32 {

// Owns one handle of type T, released by Free when the owner goes or takes
// another; Empty is the value that holds nothing.
template <typename T, auto Free, T Empty = T()> class TOwned {
  public:
    TOwned() = default;
    explicit TOwned(T handle) : Handle(handle) {}
    ~TOwned() { Reset(); }
    TOwned(TOwned&& other) noexcept : Handle(other.Release()) {}
    TOwned& operator=(TOwned&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;

    T Get() const { return Handle; }
    explicit operator bool() const { return Handle != Empty; }
    // Frees the handle held and holds handle instead.
    void Reset(T handle = Empty) {
        if (Handle != Empty)
            Free(Handle);
        Handle = handle;
    }
    // Lets the handle go without freeing it.
    T Release() { return std::exchange(Handle, Empty); }

  private:
    T Handle = Empty;
};

namespace detail {
inline void DeleteFont(HFONT font) {
    ::DeleteObject(font);
}
inline void DeleteBrush(HBRUSH brush) {
    ::DeleteObject(brush);
}
inline void DeleteBitmap(HBITMAP bitmap) {
    ::DeleteObject(bitmap);
}
inline void DestroyWindowIfAlive(HWND window) {
    if (::IsWindow(window))
        ::DestroyWindow(window);
}
inline void FreeLibraryModule(HMODULE module) {
    ::FreeLibrary(module);
}
inline void FinishDrop(HDROP drop) {
    ::DragFinish(drop);
}
inline void FreeTaskMemory(wchar_t* text) {
    ::CoTaskMemFree(text);
}
inline void DeleteMemoryDc(HDC dc) {
    ::DeleteDC(dc);
}
} // namespace detail

using TFont = TOwned<HFONT, detail::DeleteFont>;
using TBrush = TOwned<HBRUSH, detail::DeleteBrush>;
using TBitmap = TOwned<HBITMAP, detail::DeleteBitmap>;
// A window destroyed with its owner, unless the system destroyed it first.
using TWindow = TOwned<HWND, detail::DestroyWindowIfAlive>;
using TLibrary = TOwned<HMODULE, detail::FreeLibraryModule>;
// A drop's data (WM_DROPFILES), given back to the system once read.
using TDrop = TOwned<HDROP, detail::FinishDrop>;
// A text the shell allocated (a path of SHGetKnownFolderPath or of a shell item).
using TTaskText = TOwned<wchar_t*, detail::FreeTaskMemory>;
using TMemoryDc = TOwned<HDC, detail::DeleteMemoryDc>;

// A COM interface pointer, released when it goes.
template <typename T> class TComPtr {
  public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }
    TComPtr(TComPtr&& other) noexcept : Pointer(std::exchange(other.Pointer, nullptr)) {}
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;

    T* operator->() const { return Pointer; }
    T* Get() const { return Pointer; }
    explicit operator bool() const { return Pointer != nullptr; }
    // Where a call that hands out an interface puts it (anything held goes first).
    T** Out() {
        Reset();
        return &Pointer;
    }
    void Reset() {
        if (Pointer)
            Pointer->Release();
        Pointer = nullptr;
    }

  private:
    T* Pointer = nullptr;
};

// The calling thread in a single-threaded COM apartment, as the shell's
// dialogs need, for as long as it lives.
class TComApartment {
  public:
    TComApartment()
        : Joined(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~TComApartment() {
        if (Joined)
            ::CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

  private:
    bool Joined;
};

// The device context of a window (the screen's for null), given back when it goes.
class TWindowDc {
  public:
    explicit TWindowDc(HWND window) : Window(window), Dc(::GetDC(window)) {}
    ~TWindowDc() {
        if (Dc)
            ::ReleaseDC(Window, Dc);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return Dc; }

  private:
    HWND Window;
    HDC Dc;
};

// An object selected into a device context until this goes.
class TSelected {
  public:
    TSelected(HDC dc, HGDIOBJ object) : Dc(dc), Previous(::SelectObject(dc, object)) {}
    ~TSelected() { ::SelectObject(Dc, Previous); }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

  private:
    HDC Dc;
    HGDIOBJ Previous;
};

} // namespace vellimor::win32
