/*
 * Times how long the item-list window takes to open on a made-up list of files, first 100 and then
 * 100,000. Fill only composes names and sizes, OpenOnce makes, paints and hides one window, and
 * MedianOpen repeats that on one shared source after a warming run. The lines counted in the timed
 * runs decide the exit code; the time is merely printed against its target.
 */
#include "bench/bench_details.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/FoundFiles.h"
#include "ui/ItemListWindow.h"
#include "wingui/MessageLoop.h"

namespace {

using bench::Median;
using bench::Now;

constexpr int kRuns = 7;
constexpr double kTargetSeconds = 0.5;

// Files as a scan of the temporary folder finds them: 1,000 folders of a
// hundred, names of several lengths, some paths far wider than the list.
void Fill(FoundFiles& files, int count) {
    const std::wstring location = L"C:\\users\\root\\Temp";
    for (int i = 0; i < count; ++i) {
        std::wstring path = location + L"\\cache\\d" + std::to_wstring(i / 100 % 10) + L"\\f" +
                            std::to_wstring(i / 100) + L"\\";
        if (i % 997 == 0) path += L"a-rather-long-folder-name-of-an-installer-package-cache\\";
        path += L"t" + std::to_wstring(i) + (i % 3 == 0 ? L".tmp" : L"-setup-log.txt");
        files.Add(path, static_cast<int>(location.size()), static_cast<uint64_t>(i) * 37);
    }
}

// Window made, lines filled, the first paint of the window and its list done.
double OpenOnce(ItemListSource& items, int& lines) {
    const double start = Now();
    ItemListWindow window(items, KeepCalls{});
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    // Paints before returning; otherwise the paint would wait for the message loop, after the
    // clock has stopped.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // GDI may still hold drawing calls in a batch; flushing brings them into the measured time.
    GdiFlush();
    const double seconds = Now() - start;
    lines = static_cast<int>(SendMessageW(window.List().Handle(), LVM_GETITEMCOUNT, 0, 0));
    ShowWindow(window.Handle(), SW_HIDE);
    // Handles what the window left in the queue now, outside the measured time, so that the next
    // run does not pay for it.
    wingui::Application.ProcessMessages();
    return seconds;
}

double MedianOpen(int count, bool& allLines) {
    FoundFiles files;
    Fill(files, count);
    ItemTicks ticks;
    FoundFilesSource items(files, ticks);
    int lines = 0;
    OpenOnce(items, lines);  // warming: classes registered, fonts found
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        times.push_back(OpenOnce(items, lines));
        // Once false it stays false, through the later runs and the second call of MedianOpen,
        // which gets the same flag.
        allLines = allLines && lines == count;
    }
    std::printf("  open Details on %7d files: median %7.1f ms (fastest %.1f, slowest %.1f)\n", count,
                Median(times) * 1000, *std::min_element(times.begin(), times.end()) * 1000,
                *std::max_element(times.begin(), times.end()) * 1000);
    return Median(times);
}

}  // namespace

int BenchDetails() {
    wingui::Application.Initialize(GetModuleHandleW(nullptr));
    std::printf("Details (the item-list window), %d runs each after one warming run:\n", kRuns);
    bool allLines = true;
    MedianOpen(100, allLines);
    const double large = MedianOpen(100000, allLines);
    std::printf("  100,000 files: %.3f s, target at most %.1f s: %s\n", large, kTargetSeconds,
                large <= kTargetSeconds ? "met" : "MISSED");
    if (!allLines) std::printf("  the window did not list every file\n");
    return allLines ? 0 : 1;
}
