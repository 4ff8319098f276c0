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

// Looked up once: the registry analysis switches the redirection for every
// value it judges, and under Wine finding the calls costs more than the
// switch itself.
struct RedirectionCalls {
    DisableCall disable = KernelCall<DisableCall>("Wow64DisableWow64FsRedirection");
    RevertCall revert = KernelCall<RevertCall>("Wow64RevertWow64FsRedirection");
};

const RedirectionCalls& Calls() {
    static const RedirectionCalls calls;
    return calls;
}

}  // namespace

FsRedirectionOff::FsRedirectionOff(bool wanted) {
    if (!wanted) return;
    const auto disable = Calls().disable;
    off_ = disable && disable(&previous_);
}

FsRedirectionOff::~FsRedirectionOff() {
    if (!off_) return;
    if (const auto revert = Calls().revert) revert(previous_);
}

}  // namespace win32
