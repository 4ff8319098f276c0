#include "bench/bench_files.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/PassControl.h"

namespace {

using bench::BareWalk;
using bench::Median;
using bench::Now;
using bench::Pass;

const std::wstring kRoot = L"C:\\vlbench\\tree\\";
constexpr int kFanOut = 10;          // 10 x 10 x 10 leaf folders ...
constexpr int kFilesPerFolder = 100;  // ... of 100 files: 100,000 files
constexpr int kRuns = 5;

// One leaf folder's names, as a temporary or cache folder mixes them: most
// are collected, some carry excluded extensions, one is protected (0x21), a
// few are hidden, and one is this program's own registry script.
struct FileKind {
    const wchar_t* extension;
    DWORD attributes;
};
const FileKind kKinds[] = {
    {L".tmp", 0x20}, {L".tmp", 0x20}, {L".tmp", 0x20}, {L".tmp", 0x22}, {L".log", 0x20},
    {L".log", 0x20}, {L"", 0x20},     {L".exec", 0x20}, {L".reg", 0x20}, {L".lnk", 0x20},
    {L".cache", 0x20}, {L".bak", 0x20}, {L".exe", 0x20}, {L".dll", 0x20}, {L".dat", 0x20},
    {L".xml", 0x20}, {L".E", 0x20},   {L".DL", 0x20},  {L".ini", 0x20}, {L".tmp", 0x21},
};

std::wstring LeafFolder(int index) {
    return kRoot + L"d" + std::to_wstring(index / 100) + L"\\e" + std::to_wstring(index / 10 % 10) + L"\\f" +
           std::to_wstring(index % 10) + L"\\";
}

bool CreateEmptyFile(const std::wstring& path, DWORD attributes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool BuildLeaf(const std::wstring& folder) {
    for (int i = 0; i < kFilesPerFolder; ++i) {
        const bool ownScript = i == kFilesPerFolder - 1;
        const FileKind& kind = kKinds[i % (sizeof(kKinds) / sizeof(kKinds[0]))];
        const std::wstring name = ownScript ? L"Dusklatch.reg" : L"file" + std::to_wstring(i) + kind.extension;
        const std::wstring path = folder + name;
        if (!CreateEmptyFile(path, FILE_ATTRIBUTE_ARCHIVE)) return false;
        if (!ownScript && kind.attributes != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(path.c_str(), kind.attributes);
    }
    return true;
}

bool BuildTree() {
    CreateDirectoryW(L"C:\\vlbench", nullptr);
    CreateDirectoryW(kRoot.c_str(), nullptr);
    const int leaves = kFanOut * kFanOut * kFanOut;
    for (int leaf = 0; leaf < leaves; ++leaf) {
        const std::wstring folder = LeafFolder(leaf);
        for (size_t at = folder.find(L'\\', kRoot.size()); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
            CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
        if (!BuildLeaf(folder)) return false;
    }
    return true;
}

struct SavedFile {
    std::wstring path;
    DWORD attributes;
};

// Puts back the files a removal deleted, with the attributes they had.
bool RebuildFiles(const std::vector<SavedFile>& files) {
    for (const auto& file : files) {
        if (!CreateEmptyFile(file.path, FILE_ATTRIBUTE_ARCHIVE)) return false;
        if (file.attributes != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(file.path.c_str(), file.attributes);
    }
    return true;
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + L"\\");
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

void PrintRuns(const char* label, const std::vector<double>& times) {
    std::printf("  %-22s median %8.1f ms   (runs:", label, Median(times) * 1000);
    for (double t : times) std::printf(" %.1f", t * 1000);
    std::printf(")\n");
}

const char* Verdict(double ratio, double target) { return ratio <= target ? "met" : "MISSED"; }

// The engine runs as in a pass of the window: its count goes to a view of the
// category's progress, at most every 250 ms (here the view only counts how
// often it was told).
struct ProgressShown {
    int times = 0;
    ProgressShown() {
        Pass().ShowProgressIn([this](int) { ++times; });
    }
    ~ProgressShown() { Pass().ShowProgressIn(nullptr); }
};

// Alternates the two walks so that neither profits from a warmer cache.
// Leaves the last scan's entries in found.
void BenchAnalysis(long& walked, std::unique_ptr<FoundFiles>& found) {
    std::vector<double> bare, engine;
    const ProgressShown progress;
    BareWalk(kRoot, walked);  // warms the cache for both
    for (int run = 0; run < kRuns; ++run) {
        walked = 0;
        double start = Now();
        BareWalk(kRoot, walked);
        bare.push_back(Now() - start);

        found = std::make_unique<FoundFiles>();
        start = Now();
        ScanFolder(*found, kRoot, true, Pass());
        engine.push_back(Now() - start);
    }
    const double ratio = Median(engine) / Median(bare);
    std::printf("analysis of %ld files (%d collected):\n", walked, found->Count());
    PrintRuns("bare walk", bare);
    PrintRuns("ScanFolder", engine);
    std::printf("  ratio %.3f (target <= 1.05: %s); progress shown %d times\n", ratio, Verdict(ratio, 1.05),
                progress.times);
}

// The found files of a few leaf folders, as the engine and the bare loop take
// them in one turn. A turn of ten folders (600 files, a fraction of a second)
// is short enough to follow the disk's drift and long enough that the
// engine's cost per call (the volume of a location, looked up once) is spread
// over several folders, as in a removal pass, which makes one call per
// category.
constexpr int kFoldersPerTurn = 10;

struct Chunk {
    std::unique_ptr<FoundFiles> list = std::make_unique<FoundFiles>();
    std::vector<SavedFile> files;
};

std::vector<Chunk> SplitByFolders(const FoundFiles& found) {
    std::vector<Chunk> chunks;
    std::wstring folder;
    int foldersInChunk = 0;
    for (int i = 0; i < found.Count(); ++i) {
        const std::wstring path = found[i];
        const std::wstring parent = path.substr(0, path.rfind(L'\\'));
        if (chunks.empty() || parent != folder) {
            if (chunks.empty() || ++foldersInChunk == kFoldersPerTurn) {
                chunks.emplace_back();
                foldersInChunk = 0;
            }
            folder = parent;
        }
        chunks.back().list->Add(path, found.LocationLength(i), found.Size(i), found.Identity(found.FolderOf(i)));
        chunks.back().files.push_back({path, GetFileAttributesW(path.c_str())});
    }
    return chunks;
}

struct RemovalTimes {
    double engine = 0, bare = 0;
    int engineDeleted = 0, bareDeleted = 0;
};

// Deletes every chunk, the engine and the bare loop taking turns. The engine
// removes as it does the temporary files: the folders it empties go too (here
// none do, as each keeps its excluded files, but each is looked at).
void RemoveByTurns(const std::vector<Chunk>& chunks, bool engineFirst, RemovalTimes& times) {
    const std::vector<std::wstring> locations = {kRoot};
    for (size_t k = 0; k < chunks.size(); ++k) {
        const bool engine = (k % 2 == 0) == engineFirst;
        const double start = Now();
        if (engine) {
            times.engineDeleted += RemoveFilesAndEmptiedFolders(*chunks[k].list, locations, Pass());
        } else {
            for (const auto& file : chunks[k].files) times.bareDeleted += DeleteFileW(file.path.c_str()) ? 1 : 0;
        }
        (engine ? times.engine : times.bare) += Now() - start;
    }
}

// The disk's write-back of the files just made slows deletions down by a
// factor that changes from one second to the next. So the engine and the
// bare loop take turns, ten folders each; after a rebuild they swap turns,
// and in the end each has deleted every found file once.
bool BenchRemoval(const FoundFiles& foundFiles) {
    const std::vector<Chunk> chunks = SplitByFolders(foundFiles);
    RemovalTimes times;
    const ProgressShown progress;
    RemoveByTurns(chunks, true, times);
    for (const auto& chunk : chunks)
        if (!RebuildFiles(chunk.files)) {
            std::printf("files: could not rebuild the tree\n");
            return false;
        }
    RemoveByTurns(chunks, false, times);

    const int found = foundFiles.Count();
    const double ratio = times.engine / times.bare;
    std::printf("removal of %d files, each deleted once by each side, taking turns by %d folders:\n", found,
                kFoldersPerTurn);
    std::printf("  %-22s %8.1f ms   (%d deleted)\n", "bare DeleteFileW loop", times.bare * 1000, times.bareDeleted);
    std::printf("  %-22s %8.1f ms   (%d deleted)\n", "RemoveFiles+folders", times.engine * 1000, times.engineDeleted);
    std::printf("  ratio %.3f (target <= 1.05: %s); progress shown %d times\n", ratio, Verdict(ratio, 1.05),
                progress.times);
    return times.engineDeleted == found && times.bareDeleted == found;
}

void PrintPeakMemory(const char* when) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return;
    std::printf("files: %s: peak working set %.1f MB, peak pagefile usage %.1f MB, pagefile usage now %.1f MB\n",
                when, counters.PeakWorkingSetSize / 1048576.0, counters.PeakPagefileUsage / 1048576.0,
                counters.PagefileUsage / 1048576.0);
}

}  // namespace

int BenchFiles() {
    RemoveTree(kRoot);
    double start = Now();
    if (!BuildTree()) {
        std::printf("files: could not build the tree under C:\\vlbench\n");
        return 1;
    }
    std::printf("files: tree of %d files in %d leaf folders built in %.1f s\n",
                kFanOut * kFanOut * kFanOut * kFilesPerFolder, kFanOut * kFanOut * kFanOut, Now() - start);
    std::fflush(stdout);

    Pass().Begin();
    long walked = 0;
    std::unique_ptr<FoundFiles> found;
    BenchAnalysis(walked, found);
    PrintPeakMemory("after the analysis (found list held)");
    std::fflush(stdout);
    const bool removedAll = BenchRemoval(*found);
    Pass().Stop();
    PrintPeakMemory("after the removal (with the benchmark's own copies)");
    std::fflush(stdout);

    found.reset();
    RemoveTree(kRoot);
    return removedAll ? 0 : 1;
}
