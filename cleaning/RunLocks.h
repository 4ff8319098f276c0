// The locks by which copies of the program keep out of each other's way,
// built on the named mutexes of base/ExternalNames.h.
#pragma once

#include <windows.h>

#include "base/ExternalNames.h"
#include "win32/Handles.h"

// The unattended run holds external::kUnattendedMutexName from start to end
// (two never overlap); the window and the unattended run hold
// external::kPassMutexName for the duration of any pass (the unattended run
// tells from it that a running copy is in the middle of one).

// How long an unattended run waits for another one to end, and the window's
// "Shutdown" for another copy's pass.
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

    // Not held yet: waits at most timeoutMs more, but returns as soon as a
    // message arrives for this thread, so that a caller on the UI thread can
    // process it and wait again. Tells whether the mutex is held now.
    bool WaitUnlessMessage(DWORD timeoutMs);

private:
    win32::KernelHandle mutex_;
    bool held_ = false;
};
