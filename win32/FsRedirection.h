// The file-system redirection of a 32-bit process on 64-bit Windows, which
// shows the 32-bit system folder in place of the 64-bit one.
#pragma once

namespace win32 {

// Switches the redirection off for this thread while it lives and puts back
// the state it found at its end, so that owners may nest and a state set by
// someone else survives. Does nothing when not asked to, or where the system
// has no such redirection (its calls are looked up: 32-bit Windows XP lacks
// them). UI-thread object: it must end on the thread that made it.
class FsRedirectionOff {
public:
    explicit FsRedirectionOff(bool wanted);
    ~FsRedirectionOff();
    FsRedirectionOff(const FsRedirectionOff&) = delete;
    FsRedirectionOff& operator=(const FsRedirectionOff&) = delete;

    // True when the system switched it off.
    bool Off() const { return off_; }

private:
    void* previous_ = nullptr;  // the state to put back, as the system handed it
    bool off_ = false;
};

}  // namespace win32
