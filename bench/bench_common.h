// What every benchmark half measures with: the clock, the median of runs and
// the bare folder walk that the scans are measured against.
#pragma once

#include <string>
#include <vector>

#include "cleaning/PassControl.h"

namespace bench {

// Seconds from the performance counter.
double Now();
double Median(std::vector<double> times);
// The same enumeration and recursion as the folder scan, with nothing tested
// and nothing kept; counts the files into files.
void BareWalk(const std::wstring& folder, long& files);
// The benchmark's pass: its pump runs the message loop, as the program's does.
PassControl& Pass();

}  // namespace bench
