// Keeping the window alive during a pass, and the flag that cancels it.
#pragma once

// True while a pass runs; clearing it (from a message handled during a pump)
// cancels the pass. Owned by the cleaner window (ui/CleanerPasses.cpp).
extern bool Working;

// Lets the application process its pending messages, but only when at least
// 10 ms have passed since the last time: a queue call costs far more than
// looking at one directory entry, and Working can change only inside a pump.
void PumpMessages();
