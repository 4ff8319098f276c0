/*
 * Measures what finding the cleaning locations costs. MakeBrowsers first lays out browser profiles
 * under the application data folders so that there is something to find; then one cold discovery
 * is timed, followed by rounds that time four variants in turn on the same folders. RemoveTree
 * deletes the browsers' trees at the end. The time targets are merely printed: the exit code
 * depends on cache folders being found for all three browsers and on both ways of discovery
 * agreeing.
 */
#include "bench/bench_discovery.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/locations/SystemLocations.h"
#include "win32/KnownFolders.h"

namespace {

using bench::Median;
using bench::Now;

// An odd number, so that the median is a true middle run: index 15 of 31.
constexpr int kRuns = 31;
constexpr int kChromeProfiles = 4;  // Default, Profile 1 to Profile 3
constexpr int kEdgeProfiles = 2;
constexpr int kFirefoxProfiles = 3;
// Finding the locations afresh may cost at most this much more than the
// check of the same locations that the scans of every analysis already made
// (making the location rules and judging each location by them): both are
// mostly the same folder look-ups, which a loaded machine slows alike.
constexpr double kTargetRatio = 1.5;
// One discovery, warm, for this profile set.
constexpr double kTargetSeconds = 0.030;

// CreateDirectoryW makes one level at a time, so each prefix is made in turn: for C:\a\b first
// C:\a, then the whole path. The search starts at index 3, behind the drive's root. Results of the
// single calls are ignored, since a folder that already exists fails too; the attributes read at
// the end decide.
bool MakeFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A write that succeeds but stores fewer bytes than asked counts as a failure too.
    const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok;
}

std::wstring ChromiumProfile(int n) { return n == 0 ? L"Default" : L"Profile " + std::to_wstring(n); }

// The browsers' folders under the local and roaming application data; the
// folders made, for the clean-up.
bool MakeBrowsers(const std::wstring& local, const std::wstring& roaming, std::vector<std::wstring>& made) {
    bool ok = true;
    for (int n = 0; n < kChromeProfiles; ++n) {
        made.push_back(local + L"Google\\Chrome\\User Data\\" + ChromiumProfile(n) + L"\\Cache");
        // MakeFolders stands left of the && so that it runs even after an earlier failure; the
        // other way round, one failure would skip all later folders.
        ok = MakeFolders(made.back()) && ok;
    }
    for (int n = 0; n < kEdgeProfiles; ++n) {
        made.push_back(local + L"Microsoft\\Edge\\User Data\\" + ChromiumProfile(n) + L"\\Cache");
        ok = MakeFolders(made.back()) && ok;
    }
    std::string ini = "[General]\r\nStartWithLastProfile=1\r\n";
    for (int n = 0; n < kFirefoxProfiles; ++n) {
        const std::string name = "p" + std::to_string(n) + ".default";
        // IsRelative=1 makes Path count from the folder that holds profiles.ini, which is why the
        // profiles are made under the roaming Mozilla\Firefox below.
        ini += "\r\n[Profile" + std::to_string(n) + "]\r\nName=" + name + "\r\nIsRelative=1\r\nPath=Profiles/" +
               name + "\r\n";
        // Widening byte by byte is enough here because the composed names are plain ASCII.
        const std::wstring wide(name.begin(), name.end());
        const std::wstring profile = roaming + L"Mozilla\\Firefox\\Profiles\\" + wide;
        made.push_back(profile);
        ok = MakeFolders(profile) && WriteText(profile + L"\\prefs.js", "// prefs\n") && ok;
        // Firefox keeps the profile itself under the roaming data and its cache under the local
        // data, in a folder of the same name, so both are made.
        made.push_back(local + L"Mozilla\\Firefox\\Profiles\\" + wide + L"\\cache2");
        ok = MakeFolders(made.back()) && ok;
    }
    // Written last, when the loop has added the section of every profile to the text.
    return WriteText(roaming + L"Mozilla\\Firefox\\profiles.ini", ini) && ok;
}

// Works depth first, because RemoveDirectoryW takes only an empty folder. The path comes without a
// trailing backslash. A file or folder that cannot be deleted is passed over, and the folders
// above it then stay as well.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // In a do-while loop, continue goes on to the condition, so the next entry is still
            // fetched.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &entry));
        // The search is closed before the folder is removed, as an open search handle can keep the
        // folder in place.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

void Report(const char* label, const std::vector<double>& times) {
    std::printf("  %-34s median %7.2f ms (fastest %.2f, slowest %.2f)\n", label, Median(times) * 1000,
                *std::min_element(times.begin(), times.end()) * 1000,
                *std::max_element(times.begin(), times.end()) * 1000);
}

}  // namespace

int BenchDiscovery() {
    const std::wstring local = win32::ShellFolderPath(kCsidlLocalAppData) + L"\\";
    const std::wstring roaming = win32::ShellFolderPath(kCsidlAppData) + L"\\";
    std::vector<std::wstring> made;
    // An empty answer from the system has become a lone backslash, one character long, and is
    // turned away here. The order matters: MakeBrowsers runs only when both paths have passed.
    if (local.size() < 4 || roaming.size() < 4 || !MakeBrowsers(local, roaming, made)) {
        std::printf("discovery: could not make the browsers' folders\n");
        return 1;
    }
    // The first discovery of the process, as the program's start-up makes it;
    // it warms the system's caches for the runs below.
    const double coldStart = Now();
    Locations where = DiscoverLocations();
    const double cold = Now() - coldStart;
    std::printf("discovery: %d Chrome, %d Edge and %d Firefox cache folders, %d temporary folders, %d search folders\n",
                where.ChromeCacheDirs.Count(), where.EdgeCacheDirs.Count(), where.FirefoxCacheDirs.Count(),
                where.TempDirs.Count(), where.SearchDirs.Count());
    // Judged on the first discovery alone; one cache folder per browser is enough, whatever the
    // number of profiles made.
    const bool found = where.ChromeCacheDirs.Count() > 0 && where.EdgeCacheDirs.Count() > 0 &&
                       where.FirefoxCacheDirs.Count() > 0;

    // Alternated, so that load on the shared machine hits all alike.
    std::vector<double> discovery, afresh, withRules, check;
    bool same = true;
    for (int run = 0; run < kRuns; ++run) {
        double start = Now();
        where = DiscoverLocations();
        discovery.push_back(Now() - start);
        // The discovery that asks the system for every long form each time.
        start = Now();
        const Locations plain = DiscoverLocationsLookingAfresh();
        afresh.push_back(Now() - start);
        // Compared between the timed spans, so it adds to none of them; one difference in any run
        // leaves same false to the end.
        same = same && plain.TempDirs.Items() == where.TempDirs.Items() &&
               plain.ChromeCacheDirs.Items() == where.ChromeCacheDirs.Items() &&
               plain.EdgeCacheDirs.Items() == where.EdgeCacheDirs.Items() &&
               plain.FirefoxCacheDirs.Items() == where.FirefoxCacheDirs.Items() &&
               plain.IECacheDirs.Items() == where.IECacheDirs.Items() && plain.RecentDir == where.RecentDir;
        start = Now();
        where = DiscoverLocations();
        // Inside the timed span on purpose: this figure is a whole discovery plus the making of
        // the rules.
        const LocationRules rules = CurrentLocationRules(where);
        withRules.push_back(Now() - start);
        // What the scans check anyway: the rules, and every location judged by them.
        Locations judged = where;
        // The clock starts after the copy, which is not part of the check. Working on the copy
        // also leaves where as it was found, for the rules made from it in the next line.
        start = Now();
        KeepAllowedLocations(judged, CurrentLocationRules(where));
        check.push_back(Now() - start);
    }
    std::printf("the first discovery (cold): %.2f ms\n", cold * 1000);
    std::printf("one discovery, %d runs:\n", kRuns);
    Report("DiscoverLocations", discovery);
    Report("each long form asked afresh", afresh);
    Report("with the first scan's rules", withRules);
    Report("the scans' check of the locations", check);
    // The quotient of two medians, not the median of quotients: 12 ms against 10 ms gives 1.20,
    // which meets the target of 1.5.
    const double ratio = Median(discovery) / Median(check);
    std::printf("  discovery / check %.2f (target <= %.1f: %s)\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "MISSED");
    // The last figure is how many times longer the discovery takes when every long form is asked
    // afresh; above 1 the usual way is the faster.
    std::printf("  discovery %.2f ms (target <= %.0f ms: %s), asked afresh %.2f ms: %.1fx\n", Median(discovery) * 1000,
                kTargetSeconds * 1000, Median(discovery) <= kTargetSeconds ? "met" : "MISSED",
                Median(afresh) * 1000, Median(afresh) / Median(discovery));
    std::printf("  the same locations both ways: %s\n", same ? "yes" : "NO");

    RemoveTree(local + L"Google");
    // Of Microsoft only the Edge folder goes, since other programs keep their data beside it.
    RemoveTree(local + L"Microsoft\\Edge");
    RemoveTree(local + L"Mozilla");
    RemoveTree(roaming + L"Mozilla");
    return found && same ? 0 : 1;
}
