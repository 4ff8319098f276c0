#include "cleaning/RunLocks.h"

NamedLock::NamedLock(const wchar_t* name, DWORD timeoutMs) : mutex_(CreateMutexW(nullptr, FALSE, name)) {
    if (!mutex_) return;
    const DWORD wait = WaitForSingleObject(mutex_.get(), timeoutMs);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

NamedLock::~NamedLock() {
    if (held_) ReleaseMutex(mutex_.get());
}
