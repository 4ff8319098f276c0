/*
 * Waits for a named mutex at construction or in later calls, records in held_ whether it came, and
 * releases it only then.
 */
#include "cleaning/RunLocks.h"

NamedLock::NamedLock(const wchar_t* name, DWORD timeoutMs) : mutex_(CreateMutexW(nullptr, FALSE, name)) {
    if (!mutex_) return;
    const DWORD wait = WaitForSingleObject(mutex_.get(), timeoutMs);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

bool NamedLock::WaitUnlessMessage(DWORD timeoutMs) {
    if (held_ || !mutex_) return held_;
    HANDLE mutex = mutex_.get();
    // With one handle, an arriving message returns WAIT_OBJECT_0 + 1, which leaves held_ false.
    const DWORD wait = MsgWaitForMultipleObjects(1, &mutex, FALSE, timeoutMs, QS_ALLINPUT);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED_0;
    return held_;
}

NamedLock::~NamedLock() {
    if (held_) ReleaseMutex(mutex_.get());
}
