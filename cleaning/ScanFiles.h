// Which of the collectable files a scan takes: what a category's row says of
// its scan (cleaning/Categories.h) and what the folder scan is told
// (cleaning/files/FolderScan.h).
#pragma once

enum class ScanFiles {
    All,
    ShortcutsOnly,  // .lnk files (the history of opened documents)
};
