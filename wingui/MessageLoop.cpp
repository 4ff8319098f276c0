/*
 * Takes messages from the thread's queue one at a time. Each but the quit message goes to the
 * hook, then to the key preview, and is dispatched if neither handled it.
 */
#include "wingui/MessageLoop.h"

namespace wingui {

MessageLoop Application;

void MessageLoop::Initialize(HINSTANCE instance) {
    instance_ = instance;
    terminated_ = false;
}

bool MessageLoop::ProcessMessage(MSG& msg) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        // Set whichever loop takes the quit message, so Run also ends after a nested loop took it.
        terminated_ = true;
        return true;
    }
    bool handled = false;
    if (OnMessage) OnMessage(msg, handled);
    if (!handled && keyPreview_) handled = keyPreview_(msg);
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void MessageLoop::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void MessageLoop::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) WaitMessage();
}

void MessageLoop::Run() {
    while (!terminated_) HandleMessage();
}

void MessageLoop::Terminate() {
    PostQuitMessage(0);
}

}  // namespace wingui
