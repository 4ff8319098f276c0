// RAII owners for the Win32 handles the program keeps for longer than a call.
#pragma once

#include <windows.h>

#include <utility>

namespace win32 {

// Owns one handle and closes it exactly once. Traits supplies the handle's type, the value that
// means "none" and the closing call; moves and release() leave that value behind, so the emptied
// owner's destructor closes nothing.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;
    UniqueHandle() = default;
    explicit UniqueHandle(Type handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Traits::Invalid()));
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Type get() const { return handle_; }
    // For calls that hand back a handle through a pointer. What is held is closed first, since the
    // call overwrites the field without closing it.
    Type* put() {
        reset();
        return &handle_;
    }
    // The old handle is closed before the new one is stored, so never pass the handle already
    // held: it would be kept closed.
    void reset(Type handle = Traits::Invalid()) {
        if (handle_ != Traits::Invalid()) Traits::Close(handle_);
        handle_ = handle;
    }
    // The caller must close the handle from here on.
    Type release() { return std::exchange(handle_, Traits::Invalid()); }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }

private:
    Type handle_ = Traits::Invalid();
};

struct FileHandleTraits {
    using Type = HANDLE;
    // CreateFileW fails with this value, not with null, so a failed open tests false.
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};
struct KernelHandleTraits {
    using Type = HANDLE;
    // Calls such as CreateEventW fail with null; a failed CreateFileW kept under these traits
    // would test true.
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    // A search handle must go to FindClose; CloseHandle does not fit it.
    static void Close(Type h) { FindClose(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { RegCloseKey(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyIcon(h); }
};
struct MenuTraits {
    using Type = HMENU;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyMenu(h); }
};

// A child window; one its parent took down already is not destroyed again.
struct WindowTraits {
    using Type = HWND;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) {
        // DestroyWindow works only on the thread that created the window, so the owner must end
        // there.
        if (IsWindow(h)) DestroyWindow(h);
    }
};

using FileHandle = UniqueHandle<FileHandleTraits>;
using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using RegKey = UniqueHandle<RegKeyTraits>;
using IconHandle = UniqueHandle<IconTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using WindowHandle = UniqueHandle<WindowTraits>;

// The device context of a window, or of the screen without one, for the
// length of a scope: GetDC on construction, ReleaseDC on destruction.
class WindowDc {
public:
    explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    // A copy would release the same context twice.
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    // Kept because ReleaseDC needs the window that GetDC was given.
    HWND window_;
    HDC dc_;
};

}  // namespace win32
