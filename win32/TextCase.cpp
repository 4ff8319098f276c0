#include "base/TextCase.h"

#include <windows.h>

namespace base::platform {

namespace {

// ntdll's RtlUpcaseUnicodeChar: the system's upper-case table, the one that
// CompareStringOrdinal (Vista and later) compares with when told to ignore
// case and the one the system's own name look-ups use. Exported on every
// Windows NT, XP included, so one fold serves every system; looked up rather
// than imported because no import library of the toolchain lists it.
using UpcaseUnit = WCHAR(WINAPI*)(WCHAR);

UpcaseUnit SystemUpcase() {
    static const UpcaseUnit call = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll ? reinterpret_cast<UpcaseUnit>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlUpcaseUnicodeChar")))
                     : nullptr;
    }();
    return call;
}

}  // namespace

void UpperCaseUnits(wchar_t* units, std::size_t count) {
    if (const UpcaseUnit upcase = SystemUpcase()) {
        for (std::size_t i = 0; i < count; ++i) units[i] = upcase(units[i]);
        return;
    }
    // Without ntdll's export: the closest the documented calls come, one unit
    // at a time so that no unit ever turns into two.
    for (std::size_t i = 0; i < count; ++i) CharUpperBuffW(&units[i], 1);
}

}  // namespace base::platform
