#include "bench/bench_registry.h"

#include <windows.h>
#include <psapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/registry/FileCheckPass.h"
#include "cleaning/registry/RegImport.h"
#include "cleaning/registry/StaleValueRules.h"
#include "win32/FileSystem.h"
#include "win32/Registry.h"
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

// The bare walk, and for each string value the file checks the analysis
// makes of a stale one, with the same per-pass records: its text as written,
// then its name in every search folder (LookUpOnPath). No rules, no record.
int BareWalkWithFileChecks(HKEY parent, const std::wstring& path, const Locations& where, FileCheckPass& checks) {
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
    std::wstring text;
    for (DWORD i = 0;; ++i) {
        DWORD length = 16384;
        DWORD type = 0;
        DWORD size = sizeof(data) - sizeof(wchar_t);
        const LSTATUS status = RegEnumValueW(key.get(), i, name, &length, nullptr, &type, data, &size);
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) break;
        ++values;
        if (status != ERROR_SUCCESS || type != REG_SZ || size < sizeof(wchar_t)) continue;
        text.assign(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t) - 1);
        if (IsAbsent(checks.LookUp(text, FileView::AsSeen))) LookUpOnPath(text, where, checks);
    }
    for (const auto& sub : subKeys) values += BareWalkWithFileChecks(key.get(), sub, where, checks);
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

double TimeBareWalkWithFileChecks(const Engine& engine, int& values) {
    const double start = Now();
    FileCheckPass checks;
    values = BareWalkWithFileChecks(HKEY_CURRENT_USER, kBenchKey, engine.where, checks);
    return Now() - start;
}

// Where an analysis of the tree spends its time, each part timed on its own:
// the walk as the analysis makes it (every key opened with all access, its
// sub-keys listed and each looked at for a link, its values listed with
// their short data), and the judgement of every text (StalePath) with its
// file checks counted and timed apart. What the whole analysis takes beyond
// these is the record of each stale value.
void PrintWhereTheTimeGoes(const Engine& engine, double engineSeconds) {
    struct Texts {
        std::vector<std::wstring> all;
        long keys = 0, links = 0;
    } texts;
    const double walkStart = Now();
    struct Walker {
        Texts& texts;
        void Walk(HKEY root, const std::wstring& keyPath) {
            const win32::RegKey key = win32::OpenKey(root, keyPath, KEY_ALL_ACCESS | kRegImportView);
            ++texts.keys;
            const std::vector<std::wstring> subKeys = win32::SubKeyNames(key);
            for (const auto& value : win32::ListValues(key, 512))
                if (value.HasData && value.Type == REG_SZ && value.Data.size() >= 2)
                    texts.all.emplace_back(reinterpret_cast<const wchar_t*>(value.Data.data()),
                                           value.Data.size() / 2 - 1);
            for (const auto& name : subKeys) {
                ++texts.links;
                if (!IsRegistryLink(root, keyPath + name)) Walk(root, keyPath + name + L"\\");
            }
        }
    } walker{texts};
    walker.Walk(HKEY_CURRENT_USER, L"\\" + std::wstring(kBenchKey) + L"\\");
    const double walkSeconds = Now() - walkStart;

    FileCheckPass checks;
    double asWrittenSeconds = 0, searchSeconds = 0;
    long asWrittenLooks = 0, searchLooks = 0;
    StaleValueRules rules;
    rules.fixedDrives = engine.fixedDrives;
    rules.winDir = engine.where.WinDir;
    rules.expand = [&engine](const std::wstring& text) { return ExpandPathVars(text, engine.where); };
    rules.asWritten = [&](const std::wstring& p) {
        const double start = Now();
        const FileLookup lookup = checks.LookUp(p, FileView::AsSeen);
        asWrittenSeconds += Now() - start;
        ++asWrittenLooks;
        return lookup;
    };
    rules.onSearchPath = [&](const std::wstring& p) {
        const double start = Now();
        const FileLookup lookup = LookUpOnPath(p, engine.where, checks);
        searchSeconds += Now() - start;
        ++searchLooks;
        return lookup;
    };
    int stale = 0;
    const double judgeStart = Now();
    for (const auto& text : texts.all) stale += StalePath(text, rules) ? 1 : 0;
    const double judgeSeconds = Now() - judgeStart;
    const double rulesSeconds = judgeSeconds - asWrittenSeconds - searchSeconds;
    std::printf("registry [all stale]: where the time goes (each part alone, one run):\n");
    std::printf("  walk as the analysis makes it   %8.1f ms  (%ld keys opened, %ld looked at for a link, %zu texts)\n",
                walkSeconds * 1000, texts.keys, texts.links, texts.all.size());
    std::printf("  file checks as written          %8.1f ms  (%ld looks, %.1f us each)\n", asWrittenSeconds * 1000,
                asWrittenLooks, asWrittenLooks ? asWrittenSeconds * 1e6 / asWrittenLooks : 0.0);
    std::printf("  file checks on the search path  %8.1f ms  (%ld looks of %d folders each, %.1f us each)\n",
                searchSeconds * 1000, searchLooks, engine.where.SearchDirs.Count() + 1,
                searchLooks ? searchSeconds * 1e6 / searchLooks : 0.0);
    std::printf("  the rules (candidates, text)    %8.1f ms  (%d judged stale)\n", rulesSeconds * 1000, stale);
    // The pass's pump, asked once for each value, and a record of each
    // stale value as the analysis keeps it, timed alone.
    const double pumpStart = Now();
    for (size_t i = 0; i < texts.all.size(); ++i) bench::Pass().Pump();
    const double pumpSeconds = Now() - pumpStart;
    const double recordStart = Now();
    {
        std::vector<StaleValue> records;
        const std::wstring keyPath = L"\\" + std::wstring(kBenchKey) + L"\\Vendor0\\Tool0\\";
        for (const auto& text : texts.all) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
            records.push_back({HKEY_CURRENT_USER, keyPath, L"Value0", REG_SZ,
                               std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t)), text});
        }
    }
    const double recordSeconds = Now() - recordStart;
    std::printf("  pumps, one per value            %8.1f ms\n", pumpSeconds * 1000);
    std::printf("  records of the stale values     %8.1f ms  (made and freed)\n", recordSeconds * 1000);
    std::printf("  the rest                        %8.1f ms  (the analysis's median less the parts above)\n",
                (engineSeconds - walkSeconds - judgeSeconds - pumpSeconds - recordSeconds) * 1000);
}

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
    std::vector<double> bare, checked, engine;
    int walked = 0, found = 0, walkedChecked = 0;
    for (int run = 0; run < kRuns; ++run) {  // alternated, so that neither walk gets a warmer registry
        bare.push_back(TimeBareWalk(walked));
        if (fill == Fill::AllStale) checked.push_back(TimeBareWalkWithFileChecks(engineState, walkedChecked));
        engine.push_back(TimeEngineWalk(engineState, found));
    }
    std::sort(bare.begin(), bare.end());
    std::sort(checked.begin(), checked.end());
    std::sort(engine.begin(), engine.end());
    const double bareMedian = bare[kRuns / 2], engineMedian = engine[kRuns / 2];
    PrintTimes(label, "bare RegEnumKeyExW/RegEnumValueW walk", bare, (std::to_string(walked) + " values").c_str());
    if (fill == Fill::AllStale)
        PrintTimes(label, "bare walk with the same file checks", checked,
                   (std::to_string(walkedChecked) + " values").c_str());
    PrintTimes(label, "StaleValues::ScanKey walk", engine, (std::to_string(found) + " stale").c_str());
    if (fill == Fill::AllStale) {
        const double checkedMedian = checked[kRuns / 2];
        const bool met = engineMedian <= 2.5 && engineMedian / checkedMedian <= 1.5;
        std::printf("registry [%s]: analysis %.2f s, %.2fx the bare walk with its file checks (target <= 2.5 s "
                    "and <= 1.5x: %s), %.0f values/s\n",
                    label, engineMedian, engineMedian / checkedMedian, met ? "met" : "MISSED", found / engineMedian);
        PrintWhereTheTimeGoes(engineState, engineMedian);
    } else if (fill == Fill::Mix)
        std::printf("registry [%s]: ratio engine / bare %.2fx (target <= 1.2x: %s)\n", label,
                    engineMedian / bareMedian, engineMedian / bareMedian <= 1.2 ? "met" : "MISSED");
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
