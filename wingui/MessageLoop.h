// The application object: title, message loop, message hook and the call
// that processes pending messages. One per process, used on the UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace wingui {

// Sees every message any loop of the program takes from the queue, before
// it is dispatched. Setting handled to true keeps it from being dispatched.
using MessageHook = std::function<void(MSG& msg, bool& handled)>;

class MessageLoop {
public:
    void Initialize(HINSTANCE instance);
    HINSTANCE Instance() const { return instance_; }

    MessageHook OnMessage;
    // The windows' own look at a key press, after the hook and before the
    // message is dispatched: true when the key was used. wingui::Window
    // installs its PreviewKey here when it makes its first system window;
    // no key can be meant for one of its windows before that.
    using KeyPreview = bool (*)(const MSG& msg);
    void SetKeyPreview(KeyPreview preview) { keyPreview_ = preview; }

    // Runs the main loop until Terminate() has been called and its quit
    // message has been taken from the queue.
    void Run();
    // Processes every message waiting in the queue, then returns.
    void ProcessMessages();
    // Waits for one message (or idles) and processes it; modal loops use this.
    void HandleMessage();
    // Asks the main loop to end at its next turn.
    void Terminate();
    bool Terminated() const { return terminated_; }

private:
    bool ProcessMessage(MSG& msg);

    HINSTANCE instance_ = nullptr;
    KeyPreview keyPreview_ = nullptr;
    bool terminated_ = false;
};

// The program's one message loop, as a thread has one message queue.
// UI-thread only.
extern MessageLoop Application;

}  // namespace wingui
