/*
 * Gives the benchmarks a clock whose readings mean something only as differences, a median, a
 * recursive folder walk and one pass object that all callers share.
 */
#include "bench/bench_common.h"

#include <windows.h>

#include <algorithm>

#include "cleaning/PassControl.h"
#include "wingui/MessageLoop.h"

namespace bench {

double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // An even number of runs gives the upper of the middle two; the list must hold at least one
    // time.
    return times[times.size() / 2];
}

void BareWalk(const std::wstring& folder, long& files) {
    WIN32_FIND_DATAW entry;
    // The pattern is appended as it is, so folder must end with a backslash.
    HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::wstring name = entry.cFileName;
            // Entering these two would walk the same folders without end.
            if (name != L"." && name != L"..") BareWalk(folder + name + L"\\", files);
        } else {
            ++files;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

PassControl& Pass() {
    static PassControl pass([] { wingui::Application.ProcessMessages(); });
    return pass;
}

}  // namespace bench
