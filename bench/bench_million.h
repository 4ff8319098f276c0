// The million-file case of the benchmark: the folder scan's time and memory
// when one location holds a million collectable files, and the memory of
// removing and logging them.
#pragma once

// Builds 1,000,000 empty files under C:\vlbench\million (1,000 folders of
// 1,000), times ScanFolder against a bare FindFirstFileW/FindNextFileW walk
// (alternated runs) and prints the peak working set above the working set
// before the first scan; then records every file of the last scan as removed
// (no file is touched), writes the cleaning log of that, and prints the peak
// working set of the whole above the same working set. The tree is left for
// the prefix's removal: deleting a million files one by one under Wine costs
// minutes and measures nothing new. Run it only in a throw-away prefix, in a process of its own (the peak
// working set is the process's). Returns 0 when every file was found.
int BenchMillion();
