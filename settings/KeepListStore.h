// The keep list as stored: one value per entry under the settings key's
// "Keep" sub-key, the value's name the path (or Key\Name of a registry
// value), its data the kind ("File", "Folder", "Value"). Registry value
// names compare without regard to case, as Windows compares paths, so an
// entry is stored once. Each call opens and closes its own key and never
// throws.
#pragma once

#include <vector>

#include "cleaning/KeepList.h"

// The stored entries, in the order the registry lists them; none when the
// key is missing. Values of another type or kind word, and file or folder
// entries that name no full path, are passed over (LoadUnusedKeepEntries).
std::vector<KeepEntry> LoadKeepEntries();

// A stored value that LoadKeepEntries passes over, so that the user sees it
// rather than trust an entry that keeps nothing.
struct UnusedKeepEntry {
    std::wstring Name;  // the value's name as stored
    std::wstring Why;   // "not text", "unknown kind \"Folders\"", "not a full path", "a device path", "a link"
};
std::vector<UnusedKeepEntry> LoadUnusedKeepEntries();
// True when a file or folder entry is itself a link (a symbolic link or a
// junction): no scan walks or removes through one, so it keeps nothing. One
// look at the entry's attributes by its bare name (KeepEntryNameToLookAt);
// an entry on the network or on a drive that is not fixed (a mapped share, a
// removable drive) is not looked at. For the Keep list window only: an
// analysis never asks.
bool IsKeepEntryALink(const KeepEntry& entry);
// The keep list of the stored entries, short names expanded by the system.
KeepList LoadKeepList();
// False when the entry could not be written.
bool AddKeepEntry(const KeepEntry& entry);
// True when no such entry is left.
bool RemoveKeepEntry(const KeepEntry& entry);
