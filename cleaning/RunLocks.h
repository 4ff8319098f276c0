// The named mutexes by which copies of the program keep out of each other's
// way, all in one place, and the locks built on them.
#pragma once

#include <windows.h>

#include "base/ExternalNames.h"
#include "win32/Handles.h"

// Held by the unattended run (/AUTO, /SHUTDOWN) from start to end: two
// unattended runs never overlap.
inline constexpr const wchar_t* kUnattendedMutexName = external::kUnattendedMutexName;
// Held for the duration of any analysis or removal pass, by the window and
// by the unattended run: the latter tells from it that a running copy is
// in the middle of a pass.
inline constexpr const wchar_t* kPassMutexName = external::kPassMutexName;

// How long an unattended run waits for another one to end.
inline constexpr DWORD kUnattendedWaitMs = 10 * 60 * 1000;

// Ownership of a named mutex by this thread, released on destruction.
class NamedLock {
public:
    // Waits at most timeoutMs for the mutex; Held() tells whether it came.
    // A mutex left behind by a process that ended counts as obtained.
    NamedLock(const wchar_t* name, DWORD timeoutMs);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool Held() const { return held_; }

private:
    win32::KernelHandle mutex_;
    bool held_ = false;
};
