#include "bench/bench_registry.h"

#include <windows.h>
#include <psapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/registry/FileCheckPass.h"
#include "win32/FileSystem.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/StaleValues.h"
#include "cleaning/registry/SearchPath.h"
#include "cleaning/locations/SystemLocations.h"
#include "win32/Handles.h"

namespace {

using bench::Now;

const wchar_t* const kBenchKey = L"SOFTWARE\\VesperlockBench";
constexpr int kTopKeys = 20;
constexpr int kSubKeys = 10;
constexpr int kValuesPerKey = 100;  // 20 x 10 x 100 = 20,000 values
constexpr int kAllStaleTopKeys = 50;  // 50 x 10 x 100 = 50,000 values, every one stale
constexpr int kMissingFolders = 500;
constexpr int kRuns = 3;

// What a tree is filled with.
enum class Fill {
    Mix,       // one value in ten names a gone program
    NoPaths,   // no value names a file
    AllStale,  // every value names a gone program, in one of 500 missing folders
};

void SetString(HKEY key, const std::wstring& name, const std::wstring& text) {
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The mix the value tests see: one in ten names a gone program file (the
// whole chain of tests runs), the others stop early: an existing file, a
// quoted command, numbers, binary data and plain settings text.
// Without paths, the first two kinds become plain text as well: what is left
// is the cost of the walk itself.
// With all stale, every value names a program in one of the missing folders,
// as the leftovers of uninstalled programs do.
void FillKey(HKEY key, int keyNumber, Fill fill, const std::wstring& sysDir) {
    const bool withPaths = fill != Fill::NoPaths;
    for (int i = 0; i < kValuesPerKey; ++i) {
        const std::wstring name = L"Value" + std::to_wstring(i);
        const DWORD number = static_cast<DWORD>(i);
        if (fill == Fill::AllStale) {
            const int serial = keyNumber * kValuesPerKey + i;
            SetString(key, name, L"C:\\Gone\\Vendor" + std::to_wstring(serial % kMissingFolders) + L"\\tool" +
                                     std::to_wstring(serial) + L".exe");
            continue;
        }
        switch (withPaths || i % 10 > 1 ? i % 10 : 8) {
        case 0: SetString(key, name, L"C:\\Gone\\Bench" + std::to_wstring(keyNumber) + L"\\app" + std::to_wstring(i) + L".exe"); break;
        case 1: SetString(key, name, sysDir + L"notepad.exe"); break;
        case 2: SetString(key, name, L"\"C:\\Program Files\\Bench\\setup.exe\" /S"); break;
        case 3: RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)); break;
        case 4: RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(name.c_str()), 16); break;
        case 5: SetString(key, name, L"en-US"); break;
        case 6: SetString(key, name, L"{6B1E2F5A-0C3D-4E8B-9A71-2D4C5E6F7A8B}"); break;
        case 7: SetString(key, name, L"1.2.3.4"); break;
        case 8: SetString(key, name, L"Window placement of the main form"); break;
        default: SetString(key, name, L""); break;
        }
    }
}

win32::RegKey CreateKey(HKEY parent, const std::wstring& path) {
    win32::RegKey key;
    if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
        key.release();
    return key;
}

int TopKeysOf(Fill fill) { return fill == Fill::AllStale ? kAllStaleTopKeys : kTopKeys; }

bool BuildTree(Fill fill, const std::wstring& sysDir) {
    for (int top = 0; top < TopKeysOf(fill); ++top)
        for (int sub = 0; sub < kSubKeys; ++sub) {
            win32::RegKey key = CreateKey(HKEY_CURRENT_USER, std::wstring(kBenchKey) + L"\\Vendor" +
                                                               std::to_wstring(top) + L"\\Tool" + std::to_wstring(sub));
            if (!key) return false;
            FillKey(key.get(), top * kSubKeys + sub, fill, sysDir);
        }
    return true;
}

void DeleteTree() {
    win32::RegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS)
        SHDeleteKeyW(key.get(), L"VesperlockBench");  // RegDeleteTreeW came with Vista
}

// The bare walk: every key opened, its sub-key names listed, every value
// enumerated with its type and data, then the sub-keys in order.
int BareWalk(HKEY parent, const std::wstring& path) {
    win32::RegKey key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS) return 0;
    std::vector<std::wstring> subKeys;
    wchar_t name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.emplace_back(name, length);
    }
    int values = 0;
    BYTE data[4096];
    for (DWORD i = 0;; ++i) {
        DWORD length = 16384;
        DWORD type = 0;
        DWORD size = sizeof(data);
        const LSTATUS status = RegEnumValueW(key.get(), i, name, &length, nullptr, &type, data, &size);
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) break;
        ++values;
    }
    for (const auto& sub : subKeys) values += BareWalk(key.get(), sub);
    return values;
}

double TimeBareWalk(int& values) {
    const double start = Now();
    values = BareWalk(HKEY_CURRENT_USER, kBenchKey);
    return Now() - start;
}

// What the analysis works with, set up as the program sets it up.
struct Engine {
    Locations where = DiscoverLocations();
    std::wstring fixedDrives = DiscoverFixedDrives();
    StaleValues values{where, bench::Pass(), &DiscoverFixedDrives};
};

double TimeEngineWalk(Engine& engine, int& found) {
    bench::Pass().Begin();
    engine.values.Reset();
    const double start = Now();
    FileCheckPass fileChecks;  // as the analysis pass holds one
    engine.values.ScanKey(HKEY_CURRENT_USER, L"\\" + std::wstring(kBenchKey) + L"\\", &fileChecks);
    const double seconds = Now() - start;
    found = engine.values.Count();
    return seconds;
}

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

namespace {

// Builds one tree, times both walks on it and prints the figures.
void PrintTimes(const char* label, const char* walk, const std::vector<double>& sorted, const char* what) {
    std::printf("registry [%s]: %-40s median %9.1f ms  min %9.1f  max %9.1f  (%s; %d runs)\n", label, walk,
                sorted[sorted.size() / 2] * 1000, sorted.front() * 1000, sorted.back() * 1000, what,
                static_cast<int>(sorted.size()));
}

bool BenchTree(Engine& engineState, const char* label, Fill fill) {
    DeleteTree();
    const double buildStart = Now();
    const int values = TopKeysOf(fill) * kSubKeys * kValuesPerKey;
    if (!BuildTree(fill, engineState.where.SysDir)) {
        std::printf("registry: could not build the tree\n");
        DeleteTree();
        return false;
    }
    std::printf("registry [%s]: %d values in %d keys built in %.2f s\n", label, values,
                TopKeysOf(fill) * (kSubKeys + 1), Now() - buildStart);
    std::fflush(stdout);
    std::vector<double> bare, engine;
    int walked = 0, found = 0;
    for (int run = 0; run < kRuns; ++run) {  // alternated, so that neither walk gets a warmer registry
        bare.push_back(TimeBareWalk(walked));
        engine.push_back(TimeEngineWalk(engineState, found));
    }
    std::sort(bare.begin(), bare.end());
    std::sort(engine.begin(), engine.end());
    const double bareMedian = bare[kRuns / 2], engineMedian = engine[kRuns / 2];
    PrintTimes(label, "bare RegEnumKeyExW/RegEnumValueW walk", bare, (std::to_string(walked) + " values").c_str());
    PrintTimes(label, "StaleValues::ScanKey walk", engine, (std::to_string(found) + " stale").c_str());
    if (fill == Fill::AllStale)
        std::printf("registry [%s]: analysis %.2f s (target <= 5 s: %s), %.0f values/s\n", label, engineMedian,
                    engineMedian <= 5.0 ? "met" : "MISSED", found / engineMedian);
    else
        std::printf("registry [%s]: ratio engine / bare %.2fx (target <= 1.5x: %s)\n", label,
                    engineMedian / bareMedian, engineMedian / bareMedian <= 1.5 ? "met" : "MISSED");
    std::fflush(stdout);
    DeleteTree();
    return walked == values && (fill != Fill::AllStale || found == values);
}

// What the value tests of one stale value cost on their own: the file
// look-ups that a bare walk never makes.
void BenchFileTests(const Locations& where, int staleValues) {
    const double start = Now();
    for (int i = 0; i < staleValues; ++i) {
        const std::wstring path = L"C:\\Gone\\Bench" + std::to_wstring(i % 200) + L"\\app" + std::to_wstring(i) + L".exe";
        FileExists(path);
        FileCheckPass alone;  // no records shared between values: each look as the first
        LookUpOnPath(path, where, alone);
    }
    const double seconds = Now() - start;
    std::printf("registry: file look-ups of %d stale values alone      %8.1f ms (%.0f us per value)\n", staleValues,
                seconds * 1000, seconds * 1e6 / staleValues);
}

// Values any program can write, 64 KB each: "C:\\GoneCut\\a.exe a.exe a.exe ...",
// 5,440 places where the path could end, and "C:\\GoneCut\\yyy...yyy.exe yyy...",
// 16 places each 2,004 characters further on. Their judgement must grow with
// neither the square of their length nor places times length: all of them
// analysed in under a second. VL_BENCH_LONG_VALUES sets how many (21 unless
// set; fewer to time a slow build).
bool BenchLongValues(Engine& engine, const char* shape, const std::wstring& text) {
    int count = 21;
    wchar_t wanted[16] = {};
    if (GetEnvironmentVariableW(L"VL_BENCH_LONG_VALUES", wanted, 16) > 0) count = _wtoi(wanted);
    DeleteTree();
    win32::RegKey key = CreateKey(HKEY_CURRENT_USER, std::wstring(kBenchKey) + L"\\Long");
    if (!key) return false;
    for (int i = 0; i < count; ++i) SetString(key.get(), L"Many" + std::to_wstring(i), text);
    key.reset();
    int found = 0;
    const double seconds = TimeEngineWalk(engine, found);
    std::printf("registry [long values, %s]: %d values of %zu characters analysed in %.3f s, %d stale "
                "(target < 1 s: %s)\n",
                shape, count, text.size(), seconds, found, seconds < 1.0 ? "met" : "MISSED");
    std::fflush(stdout);
    DeleteTree();
    return true;
}

bool BenchLongValues(Engine& engine) {
    std::wstring manyPlaces = L"C:\\GoneCut\\a.exe";
    while (manyPlaces.size() * sizeof(wchar_t) + 12 <= 64 * 1024) manyPlaces += L" a.exe";
    const std::wstring stretch(2000, L'y');
    std::wstring longPlaces = L"C:\\GoneCut\\" + stretch + L".exe";
    for (int i = 1; i < 16; ++i) longPlaces += L" " + stretch + L".exe";
    return BenchLongValues(engine, "many places", manyPlaces) && BenchLongValues(engine, "long places", longPlaces);
}

}  // namespace

int BenchRegistry() {
    Engine engine;
    std::printf("registry: fixed drives %ls, %d search folders\n", engine.fixedDrives.c_str(),
                engine.where.SearchDirs.Count());
    // VL_BENCH_LONG_ONLY: the long values alone, for a quick before-and-after.
    if (GetEnvironmentVariableW(L"VL_BENCH_LONG_ONLY", nullptr, 0) > 0) return BenchLongValues(engine) ? 0 : 1;
    const double peakBefore = PeakMegabytes();
    const bool mix = BenchTree(engine, "mix", Fill::Mix);
    const bool plain = BenchTree(engine, "no paths", Fill::NoPaths);
    const bool allStale = BenchTree(engine, "all stale", Fill::AllStale);
    const bool longValues = BenchLongValues(engine);
    BenchFileTests(engine.where, kTopKeys * kSubKeys * kValuesPerKey / 10);
    std::printf("registry: peak working set %.1f MB before the walks, %.1f MB after\n", peakBefore, PeakMegabytes());
    return mix && plain && allStale && longValues ? 0 : 1;
}
