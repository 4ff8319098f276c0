// The Details half of the benchmark: opening the item-list window on a
// category of 100,000 found files.
#pragma once

// Creates the window on 100,000 found files (kept as an analysis keeps
// them), fills it and paints it once, several times; prints the median and
// the same for 100 files. Makes no files. Returns 0 when the window opened
// with every line.
int BenchDetails();
