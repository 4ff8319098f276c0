#include "bench/bench_million.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <memory>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/CleaningLogFile.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/RemovalReport.h"
#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/PassControl.h"

namespace {

using bench::BareWalk;
using bench::Median;
using bench::Now;

const std::wstring kRoot = L"C:\\vlbench\\million\\";
constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 1000;  // 1,000,000 files, every one collectable
constexpr int kRuns = 3;

std::wstring FolderOf(int index) {
    return kRoot + L"d" + std::to_wstring(index / 100) + L"\\cache" + std::to_wstring(index % 100) + L"\\";
}

// Names as a browser cache or a temporary folder has them: short, a number
// and a collectable extension.
std::wstring NameOf(int folder, int file) {
    // The number is unique across the whole tree: folder 2, file 6 gives t2006.tmp, and file 7
    // gives t2007.log.
    return L"t" + std::to_wstring(folder * kFilesPerFolder + file) + (file % 3 == 0 ? L".tmp" : L".log");
}

bool BuildTree() {
    CreateDirectoryW(L"C:\\vlbench", nullptr);
    CreateDirectoryW(kRoot.c_str(), nullptr);
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::wstring path = FolderOf(folder);
        // CreateDirectoryW makes one level at a time, so the parent has to come first. The search
        // starts before the trailing backslash and so cuts at the one in front of "cache". Results
        // are ignored because the folder may already exist; a real failure shows when the first
        // file cannot be created.
        CreateDirectoryW(path.substr(0, path.rfind(L'\\', path.size() - 2)).c_str(), nullptr);
        CreateDirectoryW(path.c_str(), nullptr);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            // CREATE_ALWAYS lets a partly built tree be completed, since files already there are
            // emptied instead of failing the build.
            HANDLE handle = CreateFileW((path + NameOf(folder, file)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_ARCHIVE, nullptr);
            if (handle == INVALID_HANDLE_VALUE) return false;
            CloseHandle(handle);
        }
    }
    return true;
}

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    // The call needs the structure's size set beforehand; if it fails, the zeroed counters are
    // returned.
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / 1048576.0; }

// Takes its own copy, so sorting leaves the caller's run order alone. The list must not be empty;
// with three runs, index 1 is the true middle.
void PrintRuns(const char* label, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("million: %-12s median %9.1f ms  min %9.1f  max %9.1f  (%d runs)\n", label,
                times[times.size() / 2] * 1000, times.front() * 1000, times.back() * 1000,
                static_cast<int>(times.size()));
}

// The removal's own deletion left out: every file it is given is recorded
// as deleted, and nothing on the disk is touched.
class RecordOnly : public FileRemover {
public:
    void Remove(int index, FileOutcomes* outcomes) override {
        ++removed_;
        if (outcomes) outcomes->Removed(index);
    }
    int Finish(FileOutcomes*) override { return removed_; }

private:
    int removed_ = 0;
};

// The removal as a run makes it, with its report, and the log written of that.
std::wstring RemoveAndLog(const FoundFiles& files) {
    RemovalReport report;
    RecordOnly recorder;
    bench::Pass().Begin();
    RemoveFilesWith(recorder, files, bench::Pass(), &report.Of(1), nullptr);
    bench::Pass().Stop();
    return WriteCleaningLog(L"the benchmark", report);
}

uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The high half is widened before the shift, which would otherwise overflow 32 bits. An
    // unreadable path gives 0, the same as an empty file.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

int BenchMillion() {
    long walked = 0;
    BareWalk(kRoot, walked);  // a tree made beforehand (run-bench.sh can make it on the host: minutes faster)
    if (walked == kFolders * kFilesPerFolder) {
        std::printf("million: %ld files in %d folders made beforehand\n", walked, kFolders);
    } else {
        const double buildStart = Now();
        if (!BuildTree()) {
            std::printf("million: could not build the tree under C:\\vlbench\n");
            return 1;
        }
        std::printf("million: %d files in %d folders built in %.1f s\n", kFolders * kFilesPerFolder, kFolders,
                    Now() - buildStart);
    }
    std::fflush(stdout);

    walked = 0;
    BareWalk(kRoot, walked);  // warms the cache for both
    auto files = std::make_unique<FoundFiles>();
    const SIZE_T before = Memory().WorkingSetSize;
    bench::Pass().Begin();
    std::vector<double> bare, engine;
    int found = 0;
    for (int run = 0; run < kRuns; ++run) {
        walked = 0;
        double start = Now();
        BareWalk(kRoot, walked);
        bare.push_back(Now() - start);

        // The previous list is freed here, before the clock is read, so its release does not count
        // towards the scan.
        files = std::make_unique<FoundFiles>();
        start = Now();
        ScanFolder(*files, kRoot, true, bench::Pass());
        engine.push_back(Now() - start);
        found = files->Count();
        std::printf("million: run %d: bare %.1f ms, ScanFolder %.1f ms, working set %.1f MB\n", run + 1,
                    bare.back() * 1000, engine.back() * 1000, Megabytes(Memory().WorkingSetSize));
        std::fflush(stdout);
    }
    bench::Pass().Stop();
    const PROCESS_MEMORY_COUNTERS after = Memory();
    PrintRuns("bare walk", bare);
    PrintRuns("ScanFolder", engine);
    const double ratio = Median(engine) / Median(bare);
    std::printf("million: %ld files walked, %d found; ratio %.3f (target <= 1.15: %s)\n", walked, found, ratio,
                ratio <= 1.15 ? "met" : "MISSED");
    const double above = Megabytes(after.PeakWorkingSetSize) - Megabytes(before);
    std::printf("million: working set before the scans %.1f MB, peak %.1f MB: %.1f MB above (target <= 48: %s), "
                "%.1f bytes per found file\n",
                Megabytes(before), Megabytes(after.PeakWorkingSetSize), above, above <= 48 ? "met" : "MISSED",
                found ? above * 1048576.0 / found : 0.0);
    std::fflush(stdout);

    // The last scan's list removed and logged: the peak of the whole, the
    // analysis, the removal and its log, above the same working set.
    const double removalStart = Now();
    // The list stays alive throughout, so the peak covers it together with the report and the
    // log's writing.
    const std::wstring log = RemoveAndLog(*files);
    const double removalTime = Now() - removalStart;
    const PROCESS_MEMORY_COUNTERS removed = Memory();
    const double removalAbove = Megabytes(removed.PeakWorkingSetSize) - Megabytes(before);
    std::printf("million: removing (outcomes recorded, no file touched) and logging %d files %.1f ms, log %.1f MB%s; "
                "peak %.1f MB: %.1f MB above the working set before the analysis (target <= 48: %s)\n",
                found, removalTime * 1000, Megabytes(static_cast<SIZE_T>(FileSize(log))),
                log.empty() ? " (NOT WRITTEN)" : "", Megabytes(removed.PeakWorkingSetSize), removalAbove,
                removalAbove <= 48 ? "met" : "MISSED");
    // Only a wrong count or an unwritten log fails the run; a missed time or memory target is just
    // printed.
    return found == kFolders * kFilesPerFolder && !log.empty() ? 0 : 1;
}
