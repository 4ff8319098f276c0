#include "win32/FsRedirection.h"

#include <windows.h>

namespace win32 {

namespace {

using DisableCall = BOOL(WINAPI*)(PVOID*);
using RevertCall = BOOL(WINAPI*)(PVOID);

template <typename Call>
Call KernelCall(const char* name) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

}  // namespace

FsRedirectionOff::FsRedirectionOff(bool wanted) {
    if (!wanted) return;
    const auto disable = KernelCall<DisableCall>("Wow64DisableWow64FsRedirection");
    off_ = disable && disable(&previous_);
}

FsRedirectionOff::~FsRedirectionOff() {
    if (!off_) return;
    if (const auto revert = KernelCall<RevertCall>("Wow64RevertWow64FsRedirection")) revert(previous_);
}

}  // namespace win32
