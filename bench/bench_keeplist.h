// The keep list's half of the benchmark: an analysis of temporary files with
// a keep list of ten thousand entries against the same with an empty one.
#pragma once

// Builds 2,000 files under C:\vlbench\keep, scans them with ScanFolder and a
// keep list made as the program makes it (the system's short-name expansion
// handed in) of 10,000 entries, 50 of them on an unreachable server, and
// with an empty one, alternated; prints both medians and their ratio
// (target: at most 1.2x). Run it only in a throw-away prefix.
int BenchKeepList();
