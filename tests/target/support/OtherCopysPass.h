// Another copy's pass, for the tests of the pass lock: the real named mutex
// held by another thread of the test.
#pragma once

#include <windows.h>

#include "base/ExternalNames.h"
#include "cleaning/RunLocks.h"
#include "win32/Handles.h"

namespace testsupport {

// Another copy in the middle of a pass: a thread that holds the pass lock
// until it is let go.
class OtherCopysPass {
public:
    OtherCopysPass()
        : held_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), letGo_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          thread_(CreateThread(nullptr, 0, &Hold, this, 0, nullptr)) {
        WaitForSingleObject(held_.get(), 5000);
    }
    ~OtherCopysPass() {
        LetGo();
        WaitForSingleObject(thread_.get(), 5000);
    }
    void LetGo() { SetEvent(letGo_.get()); }

private:
    static DWORD WINAPI Hold(void* param) {
        auto& self = *static_cast<OtherCopysPass*>(param);
        const NamedLock lock(external::kPassMutexName, INFINITE);
        SetEvent(self.held_.get());
        WaitForSingleObject(self.letGo_.get(), INFINITE);
        return 0;
    }
    win32::KernelHandle held_, letGo_, thread_;
};

}  // namespace testsupport
