/*
 * Runs the message loop: each message taken from the queue goes to OnMessage, then to the forms'
 * key preview, and is dispatched only if neither handled it. WM_QUIT sets the flag that ends Run.
 */
#include "ui/vcl/Application.h"

#include "ui/vcl/Form.h"

namespace vcl {

TApplication Application;

void TApplication::Initialize(HINSTANCE instance) {
    instance_ = instance;
    terminated_ = false;
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    if (OnMessage) OnMessage(msg, handled);
    if (!handled) handled = TForm::PreviewKey(msg);
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    // With an empty queue the thread sleeps here instead of spinning.
    if (!ProcessMessage(msg)) WaitMessage();
}

void TApplication::Run() {
    while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
    // This only posts WM_QUIT; Run ends once ProcessMessage takes it out.
    PostQuitMessage(0);
}

}  // namespace vcl
