// The registry half of the benchmark: the stale-value walk of category 7
// against a bare enumeration of the same synthetic tree.
#pragma once

// Builds a 20,000-value tree under HKEY_CURRENT_USER\SOFTWARE\VesperlockBench,
// times both walks, prints times, the ratio and peak memory, and removes the
// tree. Run it only in a throw-away prefix. Returns 0 when the tree could be
// built and walked.
int BenchRegistry();
