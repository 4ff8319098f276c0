// Keeping the windows alive during a pass, and the flag that cancels it.
#pragma once

// True while a pass runs; clearing it (from a message handled during a pump)
// cancels the pass. Set and cleared by the passes (ui/CleanerPasses.cpp).
// UI-thread only.
extern bool Working;

// The program's message pump, installed once at start-up by whoever runs the
// message loop; without one, pumping does nothing.
using MessagePump = void (*)();
void SetMessagePump(MessagePump pump);

// Lets the program process its pending messages, but only when at least
// 10 ms have passed since the last time: a queue call costs far more than
// looking at one directory entry, and Working can change only inside a pump.
void PumpMessages();
