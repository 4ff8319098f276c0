// The autostart entry across an uninstall that keeps the settings. The
// program's uninstall switch removes the entry with the program, as it must:
// a Run value naming a deleted file would fail at every logon. The
// uninstaller, when it found the entry there and keeps the settings, leaves a
// mark under the settings key; the first start of a copy installed again
// reads the mark and puts the entry back, so that "Start with Windows" is as
// the user left it. An entry that the user removed by other means carries no
// mark and is never put back.
#pragma once

namespace autostart {

enum class OnStart {
    Nothing,     // no mark: the entry is as the user left it
    WriteEntry,  // the mark asks for the entry and there is none: write it, then drop the mark
    DropMark,    // the entry is there already: the mark has nothing left to do
};

// A mark is dropped only once the entry exists, so that a Run key that
// refused the write is tried again at the next start.
OnStart AutostartOnStart(bool marked, bool entryExists);

}  // namespace autostart
