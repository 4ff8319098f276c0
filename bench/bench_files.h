// The file half of the benchmark: the folder scan and the file removal of
// categories 1 to 6 against the bare system calls on the same tree.
#pragma once

// Builds a 100,000-file tree under C:\vlbench\tree, times ScanFolder against a
// bare FindFirstFileW/FindNextFileW walk and RemoveFiles against a bare
// DeleteFileW loop over the same files, prints times, ratios and peak memory,
// and removes the tree. Run it only in a throw-away prefix. Returns 0 when
// the tree could be built and every file the scan found was deleted.
int BenchFiles();
