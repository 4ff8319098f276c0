#include "bench/bench_keeplist.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/KeepList.h"
#include "cleaning/PassControl.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"

namespace {

using bench::Median;
using bench::Now;
using bench::Pass;

const std::wstring kRoot = L"C:\\vlbench\\keep\\";
constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;  // 2,000 files
constexpr int kEntries = 10000;
constexpr int kNetworkEntries = 50;
constexpr int kRuns = 5;

std::wstring FolderOf(int index) { return kRoot + L"t" + std::to_wstring(index) + L"\\"; }

bool Build() {
    CreateDirectoryW(kRoot.c_str(), nullptr);
    for (int f = 0; f < kFolders; ++f) {
        if (!CreateDirectoryW(FolderOf(f).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const std::wstring path = FolderOf(f) + L"f" + std::to_wstring(i) + L".tmp";
            win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            if (!file) return false;
        }
    }
    return true;
}

void Remove() {
    for (int f = 0; f < kFolders; ++f) {
        for (int i = 0; i < kFilesPerFolder; ++i)
            DeleteFileW((FolderOf(f) + L"f" + std::to_wstring(i) + L".tmp").c_str());
        RemoveDirectoryW(FolderOf(f).c_str());
    }
    RemoveDirectoryW(kRoot.c_str());
}

// Ten thousand entries as a long-used list holds them: files and folders
// elsewhere on the disk, a few in the scanned folders, and shares of a
// server that does not answer.
std::vector<KeepEntry> ManyEntries() {
    std::vector<KeepEntry> entries;
    for (int i = 0; i < kNetworkEntries; ++i)
        entries.push_back({KeepKind::Folder, L"\\\\vlnoserver\\share" + std::to_wstring(i) + L"\\cache"});
    for (int i = 0; entries.size() < kEntries; ++i) {
        if (i % 2)
            entries.push_back({KeepKind::File, L"C:\\Users\\me\\Documents\\p" + std::to_wstring(i / 100) + L"\\d" +
                                                   std::to_wstring(i) + L".docx"});
        else
            entries.push_back({KeepKind::Folder, L"C:\\Program Data\\Vendor" + std::to_wstring(i) + L"\\Cache"});
    }
    for (int f = 0; f < kFolders; ++f) entries.push_back({KeepKind::File, FolderOf(f) + L"f7.tmp"});
    return entries;
}

// One analysis as the program runs it: the keep list made afresh from the
// entries read (moved in, as LoadKeepList hands them), then the scan; the
// two timed apart, since the list is made once per analysis and the scan
// asks it once per folder and file.
struct ScanTimes {
    double making = 0;
    double scan = 0;
};

ScanTimes TimeScan(std::vector<KeepEntry> entries, int& kept) {
    const double start = Now();
    const KeepList keep(std::move(entries), &LongPathName);
    const double made = Now();
    FoundFiles found;
    ScanFolder(found, kRoot, true, Pass(), ScanFiles::All, &keep);
    kept = found.KeptCount();
    return {made - start, Now() - made};
}

}  // namespace

int BenchKeepList() {
    Remove();
    if (!Build()) {
        std::printf("keep list: could not build the files under C:\\vlbench\\keep\n");
        return 1;
    }
    const std::vector<KeepEntry> many = ManyEntries();
    Pass().Begin();
    std::vector<double> none, full, making;
    int keptNone = 0, keptFull = 0;
    TimeScan({}, keptNone);  // warms the cache for both
    for (int run = 0; run < kRuns; ++run) {
        none.push_back(TimeScan({}, keptNone).scan);
        const ScanTimes times = TimeScan(many, keptFull);
        full.push_back(times.scan);
        making.push_back(times.making);
    }
    Pass().Stop();
    const double ratio = Median(full) / Median(none);
    std::printf("keep list: scan of %d files, empty list median %.1f ms, %zu entries (%d on a server) "
                "median %.1f ms, %d kept; ratio %.2fx (target <= 1.2x: %s); making the list, once per "
                "analysis, median %.1f ms\n",
                kFolders * kFilesPerFolder, Median(none) * 1000, many.size(), kNetworkEntries, Median(full) * 1000,
                keptFull, ratio, ratio <= 1.2 ? "met" : "MISSED", Median(making) * 1000);
    std::fflush(stdout);
    Remove();
    return keptNone == 0 && keptFull == kFolders ? 0 : 1;
}
