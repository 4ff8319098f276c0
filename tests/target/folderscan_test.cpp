// The folder scan and the file removal on real files inside the test prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/KeepList.h"
#include "win32/FileSystem.h"
#include "cleaning/PassControl.h"
#include "support/TestSupport.h"
#include "cleaning/CleanerEngine.h"
#include "wingui/MessageLoop.h"
#include "win32/Handles.h"

using namespace testsupport;

namespace {

constexpr UINT kCancelMessage = WM_APP + 17;

std::vector<std::wstring> Entries(const FoundFiles& list) { return list.Items(); }

bool Contains(const FoundFiles& list, const std::wstring& path) {
    for (const auto& entry : list.Items())
        if (entry == path) return true;
    return false;
}

void WriteWithAttributes(const std::wstring& path, DWORD attributes) {
    WriteFile(path);
    SetFileAttributesW(path.c_str(), attributes);
}

// The order a depth-first scan must give: every folder's files in the order
// the system lists them, a sub-folder's files where its entry comes up.
void DepthFirstFiles(const std::wstring& folder, std::vector<std::wstring>& out) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != L"." && name != L"..") DepthFirstFiles(folder + name + L"\\", out);
        } else {
            out.push_back(folder + name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// Many empty files n0.tmp, n1.tmp ... in a new folder, quickly.
void CreateFiles(const std::wstring& folder, int count) {
    MakeDirs(folder);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"n" + std::to_wstring(i) + L".tmp";
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
}

// Discards whatever a test left in the thread's queue.
void DrainQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class FolderScan : public ::testing::Test, protected FileCategoryScans {
protected:
    void SetUp() override { pass_.Begin(); }
    void TearDown() override {
        wingui::Application.OnMessage = nullptr;
        if (timer_) KillTimer(nullptr, timer_);
        DrainQueue();
        pass_.Stop();
    }

    // Cancels the pass from inside a pump of the call that follows, the first
    // one at which ready() holds. Pumping here first means that the call's
    // first pump comes about 10 ms into it, once it has done some work; a
    // timer gives later pumps a message to look at if it had not yet.
    void CancelAtNextPump(std::function<bool()> ready, std::function<void()> atCancel) {
        Sleep(15);
        pass_.Pump();
        wingui::Application.OnMessage = [this, ready, atCancel](MSG& msg, bool& handled) {
            if (msg.message != kCancelMessage && msg.message != WM_TIMER) return;
            handled = true;
            if (!pass_.Working()) return;
            if (!ready()) {
                if (!timer_) timer_ = SetTimer(nullptr, 0, 10, nullptr);
                return;
            }
            pass_.Stop();
            cancelled_ = true;
            atCancel();
        };
        PostThreadMessageW(GetCurrentThreadId(), kCancelMessage, 0, 0);
    }

    // A location, ending with a backslash, under a fresh scratch folder.
    static std::wstring Location(const std::wstring& name) { return ScratchDir(name) + L"\\"; }
    UINT_PTR timer_ = 0;
    bool cancelled_ = false;
};

}  // namespace

TEST_F(FolderScan, FiltersByNameExtensionAndExactAttributeWord) {
    const std::wstring location = Location(L"filters");
    struct Case {
        const wchar_t* name;
        DWORD attributes;
        bool collected;
    };
    // The read-only word alone (0x01) cannot be made here (Wine always adds
    // the archive bit), nor a name ending in a dot (the system drops the
    // dot): the native tests cover those rules.
    const Case cases[] = {
        {L"app.exe", 0x20, false},       {L"lib.Dll", 0x20, false},      {L"a.DL", 0x20, false},
        {L"b.E", 0x20, false},           {L"setup.Msi", 0x20, false},    {L"settings.INI", 0x20, false},
        {L"c.tmp", 0x20, true},          {L"d.log", 0x20, true},         {L"e.reg", 0x20, true},
        {L"f", 0x20, true},              {L"g.exec", 0x20, true},
        // names differing in case only need folders of their own
        {L"Dusklatch.reg", 0x20, false}, {L"lower\\dusklatch.reg", 0x20, true},
        {L"upper\\DUSKLATCH.REG", 0x20, true},
        {L"protected.tmp", 0x21, false}, {L"hidden-ro.tmp", 0x23, true}, {L"hidden.tmp", 0x22, true},
        {L"system.tmp", 0x24, true},
    };
    for (const auto& c : cases) {
        WriteWithAttributes(location + c.name, c.attributes);
        ASSERT_EQ(GetFileAttributesW((location + c.name).c_str()), c.attributes) << c.name;
    }
    MakeDirs(location + L"folder.tmp");

    ScanFolder(1, location, true);

    for (const auto& c : cases) EXPECT_EQ(Contains(Found(1), location + c.name), c.collected) << c.name;
    EXPECT_FALSE(Contains(Found(1), location + L"folder.tmp"));
    const auto collected = std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.collected; });
    EXPECT_EQ(Found(1).Count(), collected) << ::testing::PrintToString(Entries(Found(1)));
    for (int i = 0; i < Found(1).Count(); ++i) EXPECT_EQ(Found(1).LocationLength(i), static_cast<int>(location.size()));
    for (int category = 2; category <= 6; ++category) EXPECT_EQ(Found(category).Count(), 0);
}

TEST_F(FolderScan, RemovalDeletesProtectedLookingFilesAndLeavesTheRest) {
    const std::wstring location = Location(L"removal");
    WriteWithAttributes(location + L"hidden-ro.tmp", 0x23);
    WriteWithAttributes(location + L"system.log", 0x26);
    WriteWithAttributes(location + L"plain", 0x20);
    WriteWithAttributes(location + L"protected.tmp", 0x21);
    WriteWithAttributes(location + L"keep.dll", 0x20);
    WriteWithAttributes(location + L"sub\\deep.tmp", 0x22);

    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 4);
    const std::vector<std::wstring> before = Entries(Found(1));

    EXPECT_EQ(RemoveFiles(Found(1)), 4);

    for (const auto& path : before) EXPECT_FALSE(IsFile(path)) << path;
    EXPECT_EQ(GetFileAttributesW((location + L"protected.tmp").c_str()), 0x21u);
    EXPECT_TRUE(IsFile(location + L"keep.dll"));
    EXPECT_TRUE(IsFolder(location + L"sub"));  // folders are never removed
    EXPECT_EQ(Entries(Found(1)), before);    // the list is left as it was
}

// The report of a removal: each deleted file with the size the scan read
// from its directory entry, and each file left with its reason.
TEST_F(FolderScan, RemovalReportsSizesAndWhyFilesStayed) {
    const std::wstring location = Location(L"report");
    WriteFile(location + L"empty.tmp", "");
    WriteFile(location + L"big.tmp", std::string(1536, 'x'));
    WriteFile(location + L"busy.tmp");
    WriteFile(location + L"vanishing.tmp");
    ScanFolder(1, location, false);
    ASSERT_EQ(Found(1).Count(), 4);

    win32::FileHandle held(CreateFileW((location + L"busy.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    DeleteFileW((location + L"vanishing.tmp").c_str());

    CategoryReport report;
    EXPECT_EQ(RemoveFiles(Found(1), &report), 2);
    std::vector<std::pair<std::wstring, std::uint64_t>> removed;
    const FilesByName files = NamedFiles(report);
    for (const auto& file : files.Removed) removed.emplace_back(file.Path, file.Size);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::pair<std::wstring, std::uint64_t>>{{location + L"big.tmp", 1536},
                                                                            {location + L"empty.tmp", 0}}));
    EXPECT_EQ(report.BytesFreed(), 1536u);
    std::vector<std::pair<std::wstring, NotRemovedReason>> left;
    for (const auto& item : files.NotRemoved) left.emplace_back(item.What, item.Reason);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::pair<std::wstring, NotRemovedReason>>{
                        {location + L"busy.tmp", NotRemovedReason::InUse},
                        {location + L"vanishing.tmp", NotRemovedReason::Gone}}));
    EXPECT_TRUE(IsFile(location + L"busy.tmp"));
}

TEST_F(FolderScan, SubFolderPathLimitIs255CharactersAtAnyDepth) {
    const std::wstring location = Location(L"limit");
    const std::wstring at255 = location + std::wstring(255 - location.size(), L'a');
    const std::wstring at256 = location + std::wstring(256 - location.size(), L'b');
    ASSERT_EQ(at255.size(), 255u);
    ASSERT_EQ(at256.size(), 256u);
    WriteFile(at255 + L"\\in255.tmp");
    WriteFile(at255 + L"\\x\\in257.tmp");  // its folder's path has 257 characters
    WriteFile(at256 + L"\\in256.tmp");
    ASSERT_TRUE(IsFile(at256 + L"\\in256.tmp"));
    // The same limit one level down.
    const std::wstring mid = location + L"mid\\";
    const std::wstring deep255 = mid + std::wstring(255 - mid.size(), L'c');
    const std::wstring deep256 = mid + std::wstring(256 - mid.size(), L'd');
    WriteFile(deep255 + L"\\deep255.tmp");
    WriteFile(deep256 + L"\\deep256.tmp");

    ScanFolder(1, location, true);

    EXPECT_TRUE(Contains(Found(1), at255 + L"\\in255.tmp"));
    EXPECT_TRUE(Contains(Found(1), deep255 + L"\\deep255.tmp"));
    EXPECT_EQ(Found(1).Count(), 2) << "nothing from a sub-folder path of 256 characters or more";
}

TEST_F(FolderScan, WithoutRecursionOnlyTheFolderItselfIsListed) {
    const std::wstring location = Location(L"recent");
    WriteFile(location + L"doc.lnk");
    WriteFile(location + L"sub\\other.lnk");
    WriteFile(location + L"sub\\deeper\\third.lnk");

    ScanFolder(6, location, false);

    EXPECT_EQ(Entries(Found(6)), std::vector<std::wstring>{location + L"doc.lnk"});
}

TEST_F(FolderScan, FilesComeDepthFirst) {
    const std::wstring location = Location(L"order");
    for (const wchar_t* name : {L"a.tmp", L"m\\b.tmp", L"m\\k\\c.tmp", L"m\\z.tmp", L"p.tmp", L"q\\d.tmp", L"z.tmp"})
        WriteFile(location + name);
    std::vector<std::wstring> expected;
    DepthFirstFiles(location, expected);
    ASSERT_EQ(expected.size(), 7u);

    ScanFolder(1, location, true);

    EXPECT_EQ(Entries(Found(1)), expected);
    // Every file under m\ stands in one run, m\k\ included, which a
    // breadth-first walk would break up.
    std::vector<size_t> underM;
    for (size_t i = 0; i < Found(1).Items().size(); ++i)
        if (Found(1).Items()[i].rfind(location + L"m\\", 0) == 0) underM.push_back(i);
    ASSERT_EQ(underM.size(), 3u);
    EXPECT_EQ(underM.back() - underM.front(), 2u);
}

TEST_F(FolderScan, MissingLocationAddsNothingAndTheNextIsStillScanned) {
    const std::wstring present = Location(L"present");
    WriteFile(present + L"x.tmp");
    const std::wstring missing = Location(L"gone");
    RemoveTree(missing.substr(0, missing.size() - 1));
    base::StringList locations;
    locations.Add(missing);
    locations.Add(missing + L"deeper\\");
    locations.Add(present);

    for (const auto& folder : locations.Items()) ScanFolder(1, folder, true);

    EXPECT_EQ(Entries(Found(1)), std::vector<std::wstring>{present + L"x.tmp"});
}

TEST_F(FolderScan, DoesNothingWhenNotWorking) {
    const std::wstring location = Location(L"idle");
    WriteFile(location + L"x.tmp");
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 1);

    pass_.Stop();
    ScanFolder(1, location, true);
    EXPECT_EQ(Found(1).Count(), 1);
    EXPECT_EQ(RemoveFiles(Found(1)), 0);
    EXPECT_TRUE(IsFile(location + L"x.tmp"));
}

TEST_F(FolderScan, CancelledAtTheFirstPumpKeepsWhatEarlierLocationsGave) {
    const std::wstring first = Location(L"first");
    const std::wstring second = Location(L"second");
    WriteFile(first + L"one.tmp");
    WriteFile(second + L"two.tmp");
    WriteFile(second + L"sub\\three.tmp");
    ScanFolder(1, first, true);
    ASSERT_EQ(Found(1).Count(), 1);

    wingui::Application.OnMessage = [this](MSG& msg, bool& handled) {
        if (msg.message == kCancelMessage) pass_.Stop();
    };
    PostThreadMessageW(GetCurrentThreadId(), kCancelMessage, 0, 0);
    Sleep(30);  // the next pump is due at the first entry
    ScanFolder(1, second, true);

    EXPECT_FALSE(pass_.Working());
    EXPECT_EQ(Entries(Found(1)), std::vector<std::wstring>{first + L"one.tmp"});
}

TEST_F(FolderScan, CancelledMidScanKeepsWhatWasCollectedAndAddsNothingAfter) {
    // Enough entries that the scan outlasts a few pump intervals, in small
    // folders so that files are collected right from the start.
    const std::wstring location = Location(L"cancel");
    for (int folder = 0; folder < 400; ++folder) CreateFiles(location + L"f" + std::to_wstring(folder) + L"\\", 16);
    ScanFolder(2, location, true);  // the whole tree, for comparison
    ASSERT_EQ(Found(2).Count(), 6400);

    int countAtCancel = -1;
    CancelAtNextPump([this] { return Found(1).Count() > 0; }, [&] { countAtCancel = Found(1).Count(); });
    ScanFolder(1, location, true);

    ASSERT_TRUE(cancelled_) << "the scan ended before a pump cancelled it";
    EXPECT_EQ(Found(1).Count(), countAtCancel);
    EXPECT_GT(Found(1).Count(), 0);
    EXPECT_LT(Found(1).Count(), 6400);
    const auto& all = Found(2).Items();
    EXPECT_EQ(Entries(Found(1)), std::vector<std::wstring>(all.begin(), all.begin() + Found(1).Count()));
}

TEST_F(FolderScan, KeepsEachFileSizeFromItsDirectoryEntry) {
    const std::wstring location = Location(L"sizes");
    WriteFile(location + L"five.tmp", "hello");
    WriteFile(location + L"sub\\empty.log", "");
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 2);
    for (int i = 0; i < Found(1).Count(); ++i)
        EXPECT_EQ(Found(1).Size(i), (Found(1))[i] == location + L"five.tmp" ? 5u : 0u) << (Found(1))[i];
}

TEST_F(FolderScan, CancelledRemovalDeletesNothingAfterThePump) {
    const std::wstring location = Location(L"cancel-removal");
    CreateFiles(location, 300);
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 300);
    // Entries of files that are gone already stretch the removal well past
    // one pump interval.
    FoundFiles list;
    const auto identity = Found(1).Identity(0);
    for (int i = 0; i < Found(1).Count(); ++i) {
        list.Add((Found(1))[i], Found(1).LocationLength(i), 0, identity);
        for (int gap = 0; gap < 40; ++gap)
            list.Add(location + L"gone" + std::to_wstring(gap), Found(1).LocationLength(i), 0, identity);
    }
    auto goneCount = [&] {
        int gone = 0;
        for (const auto& path : Found(1).Items()) gone += IsFile(path) ? 0 : 1;
        return gone;
    };

    int goneAtCancel = -1;
    CancelAtNextPump([this] { return !IsFile(Found(1)[0]); }, [&] { goneAtCancel = goneCount(); });
    const int deleted = RemoveFiles(list);

    ASSERT_TRUE(cancelled_) << "the removal ended before a pump cancelled it";
    EXPECT_EQ(deleted, goneAtCancel);
    EXPECT_EQ(goneCount(), goneAtCancel);
    EXPECT_GT(deleted, 0);
    EXPECT_LT(deleted, 300);
    for (int i = 0; i < Found(1).Count(); ++i) EXPECT_EQ(IsFile((Found(1))[i]), i >= deleted) << i;
}

TEST_F(FolderScan, FileReachedThroughTwoLocationsIsDeletedAndCountedOnce) {
    const std::wstring outer = Location(L"twice");
    const std::wstring inner = outer + L"inner\\";
    WriteFile(inner + L"both.tmp");
    WriteFile(outer + L"outer.tmp");
    ScanFolder(1, outer, true);
    ScanFolder(1, inner, true);
    ASSERT_EQ(Found(1).Count(), 3);

    EXPECT_EQ(RemoveFiles(Found(1)), 2);
    EXPECT_FALSE(IsFile(inner + L"both.tmp"));
    EXPECT_FALSE(IsFile(outer + L"outer.tmp"));
}

TEST_F(FolderScan, FilesGoneOrReplacedByFoldersSinceTheAnalysisAreNotCounted) {
    const std::wstring location = Location(L"changed");
    for (const wchar_t* name : {L"stays.tmp", L"deleted.tmp", L"now-folder.tmp", L"sub\\gone-with-folder.tmp"})
        WriteFile(location + name);
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 4);

    ASSERT_TRUE(DeleteFileW((location + L"deleted.tmp").c_str()));
    ASSERT_TRUE(DeleteFileW((location + L"now-folder.tmp").c_str()));
    MakeDirs(location + L"now-folder.tmp");
    RemoveTree(location + L"sub");

    EXPECT_EQ(RemoveFiles(Found(1)), 1);
    EXPECT_FALSE(IsFile(location + L"stays.tmp"));
    EXPECT_TRUE(IsFolder(location + L"now-folder.tmp"));
}

TEST_F(FolderScan, FileInUseStaysAndIsNotCounted) {
    const std::wstring location = Location(L"in-use");
    WriteWithAttributes(location + L"locked.tmp", 0x23);
    WriteFile(location + L"free.tmp");
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 2);

    HANDLE locked = CreateFileW((location + L"locked.tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    const int deleted = RemoveFiles(Found(1));
    CloseHandle(locked);

    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(IsFile(location + L"locked.tmp"));
    EXPECT_FALSE(IsFile(location + L"free.tmp"));
}

TEST_F(FolderScan, RemovingAnEmptyListPumpsNothing) {
    bool pumped = false;
    wingui::Application.OnMessage = [&](MSG&, bool&) { pumped = true; };
    PostThreadMessageW(GetCurrentThreadId(), kCancelMessage, 0, 0);
    Sleep(30);

    EXPECT_EQ(RemoveFiles(Found(1)), 0);
    EXPECT_FALSE(pumped);
}

// A name ending in a blank is a file of its own, beside the name without it;
// deleting the one must never reach the other, whatever path the deletion
// takes (a plain file, a read-only one, one held open).
TEST_F(FolderScan, RemovalDeletesTheExactNameNeverALookAlike) {
    struct Case {
        const wchar_t* folder;
        DWORD attributes;
        bool heldOpen;
    };
    const Case cases[] = {{L"plain", 0x20, false}, {L"read-only", 0x23, false}, {L"in-use", 0x20, true}};
    // \\?\ keeps the trailing blank that the full-path rules would strip.
    auto exact = [](const std::wstring& path) { return L"\\\\?\\" + path; };
    const std::wstring location = Location(L"look-alike");
    for (const auto& c : cases) {
        const std::wstring folder = location + c.folder + L"\\";
        WriteFile(folder + L"setup.exe", "program");
        WriteFile(exact(folder + L"setup.exe "), "junk");
        SetFileAttributesW(exact(folder + L"setup.exe ").c_str(), c.attributes);
        ASSERT_EQ(GetFileAttributesW(exact(folder + L"setup.exe ").c_str()), c.attributes) << c.folder;
    }
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 3);
    for (int i = 0; i < Found(1).Count(); ++i) ASSERT_EQ(Found(1)[i].back(), L' ');

    win32::FileHandle held(CreateFileW(exact(location + L"in-use\\setup.exe ").c_str(), GENERIC_READ,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    CategoryReport report;
    EXPECT_EQ(RemoveFiles(Found(1), &report), 2);
    held.reset();

    for (const auto& c : cases) {
        const std::wstring folder = location + c.folder + L"\\";
        EXPECT_EQ(GetFileAttributesW(exact(folder + L"setup.exe").c_str()), 0x20u) << c.folder;
        EXPECT_EQ(IsFile(exact(folder + L"setup.exe ")), c.heldOpen) << c.folder;
    }
    const std::vector<NotRemovedItem> refused = NamedFiles(report).NotRemoved;
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].What, location + L"in-use\\setup.exe ");
    EXPECT_EQ(refused[0].Reason, NotRemovedReason::InUse);
}

// The history of opened documents is its shortcuts: whatever else lies in
// the Recent folder stays, and nothing below it is looked at.
TEST_F(FolderScan, RecentHistoryLosesOnlyTheShortcutsDirectlyInIt) {
    Locations where;
    where.RecentDir = Location(L"recent-history");
    const std::vector<std::wstring> shortcuts = {L"report.lnk", L"Photo.jpg.LNK", L"noext.Lnk"};
    const std::vector<std::wstring> others = {L"holiday.jpg", L"notes.txt", L"readme", L"a.lnk.jpg", L"b.lnkx",
                                              L"sub\\deep.lnk"};
    for (const auto& name : shortcuts) WriteFile(where.RecentDir + name);
    for (const auto& name : others) WriteFile(where.RecentDir + name);
    CleanerEngine engine(where, AppMessagePump());
    engine.Pass().Begin();

    engine.ScanCategory(6);
    std::vector<std::wstring> expected;
    for (const auto& name : shortcuts) expected.push_back(where.RecentDir + name);
    auto found = engine.Found().FilesOf(6)->Items();
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    engine.BeginRemoval();
    EXPECT_EQ(engine.RemoveCategory(6), 3);
    for (const auto& name : shortcuts) EXPECT_FALSE(IsFile(where.RecentDir + name)) << name;
    for (const auto& name : others) EXPECT_TRUE(IsFile(where.RecentDir + name)) << name;
    engine.Pass().Stop();
}

// After the temporary files, the sub-folders their removal left empty go
// too, each after those below it; a folder that still holds anything stays,
// and so does every location. A folder that was empty already and held no
// found file stays as well: a program may keep it empty on purpose.
TEST_F(FolderScan, RemovalTakesTheFoldersItLeftEmptyAndNothingElse) {
    const std::wstring outer = Location(L"emptied");
    const std::wstring inner = outer + L"inner-location\\";
    const struct {
        const wchar_t* folder;                // below the outer location
        std::vector<const wchar_t*> files;    // the .tmp files are junk
        bool stays;
    } cases[] = {
        {L"a\\", {}, false},                       // held only a folder that went
        {L"a\\b\\", {L"one.tmp"}, false},
        {L"a\\b\\c\\", {L"x.tmp", L"y.tmp"}, false},
        {L"keep\\", {L"z.tmp", L"tool.dll"}, true},  // a file that is no junk
        {L"mixed\\", {L"m.tmp"}, true},              // a folder that stays
        {L"mixed\\inner\\", {L"n.tmp", L"setup.exe"}, true},
        {L"busy\\", {L"held.tmp"}, true},            // its file is in use
        {L"pre-empty\\", {}, true},                  // empty before, nothing of it removed
        {L"holder\\", {L"h.tmp"}, true},             // holds a folder that was empty before
        {L"holder\\old-empty\\", {}, true},
        {L"inner-location\\", {L"i.tmp"}, true},     // a location of its own
        {L"inner-location\\below\\", {L"j.tmp"}, false},
    };
    WriteFile(outer + L"top.tmp");
    for (const auto& c : cases) {
        MakeDirs(outer + c.folder);
        for (const wchar_t* file : c.files) WriteFile(outer + c.folder + file);
    }
    win32::FileHandle held(CreateFileW((outer + L"busy\\held.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ScanFolder(1, outer, true);
    ScanFolder(1, inner, true);

    CategoryReport report;
    RemoveFilesAndEmptiedFolders(Found(1), {outer, inner}, &report);
    held.reset();

    for (const auto& c : cases) EXPECT_EQ(IsFolder(outer + c.folder), c.stays) << testing::PrintToString(c.folder);
    EXPECT_TRUE(IsFolder(outer));
    EXPECT_FALSE(IsFile(outer + L"top.tmp"));
    EXPECT_EQ(report.EmptyFoldersRemoved, 4);
}


namespace {

std::wstring ShortPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : path;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

// The keep list on a real folder tree: a kept file (another letter case), a
// kept folder with everything below it (entry with a trailing backslash), a
// folder given by its short name; a folder whose name only begins like a kept
// one is not kept. Kept files are counted, not listed.
TEST_F(FolderScan, KeepListLeavesKeptFilesAndFoldersOutAndCountsThem) {
    const std::wstring location = Location(L"keep");
    for (const wchar_t* name : {L"a.tmp", L"Keep.TMP", L"kept\\x.tmp", L"kept\\deep\\y.tmp", L"kept\\deep\\z.dll",
                                L"keptx\\w.tmp", L"other\\v.tmp", L"long folder name\\u.tmp",
                                L"long folder name\\t.tmp"})
        WriteFile(location + name);
    const std::wstring shortFolder = ShortPath(location + L"long folder name");
    const KeepList keep({{KeepKind::File, location + L"keep.tmp"},
                         {KeepKind::Folder, location + L"KEPT\\"},
                         {KeepKind::Folder, shortFolder}},
                        &LongPathName);

    ScanFolder(1, location, true, &keep);

    EXPECT_EQ(Sorted(Entries(Found(1))),
              Sorted({location + L"a.tmp", location + L"keptx\\w.tmp", location + L"other\\v.tmp"}))
        << "short form of the long-named folder: " << testing::PrintToString(shortFolder);
    EXPECT_EQ(Found(1).KeptCount(), 5) << "keep.tmp, two below kept\\ (the .dll is never collected), two below the "
                                          "long-named folder";

    // The same location reached by its short name: its folders are expanded.
    ScanFolder(2, ShortPath(location.substr(0, location.size() - 1)) + L"\\", true, &keep);
    EXPECT_EQ(Found(2).Count(), 3);
    EXPECT_EQ(Found(2).KeptCount(), 5);

    // Without a keep list everything is collected.
    ScanFolder(3, location, true);
    EXPECT_EQ(Found(3).Count(), 8);
    EXPECT_EQ(Found(3).KeptCount(), 0);
}

// Files the user unticked in Details stay where they are and are reported as
// kept by the user, not as failures; their folder is not removed as emptied.
TEST_F(FolderScan, UntickedFilesSurviveTheRemoval) {
    const std::wstring location = Location(L"ticks");
    for (const wchar_t* name : {L"a.tmp", L"b.tmp", L"c.tmp", L"sub\\d.tmp", L"gone\\e.tmp"})
        WriteFile(location + name);
    ScanFolder(1, location, true);
    ASSERT_EQ(Found(1).Count(), 5);
    ItemTicks ticks;
    std::vector<std::wstring> unticked;
    for (int i = 0; i < Found(1).Count(); ++i) {
        const std::wstring path = Found(1).Path(i);
        if (path == location + L"b.tmp" || path == location + L"sub\\d.tmp") {
            ticks.Set(i, false);
            unticked.push_back(path);
        }
    }
    ASSERT_EQ(ticks.UntickedCount(), 2);

    CategoryReport report;
    EXPECT_EQ(RemoveFilesAndEmptiedFolders(Found(1), {location}, &report, &ticks), 3);

    EXPECT_TRUE(IsFile(location + L"b.tmp"));
    EXPECT_TRUE(IsFile(location + L"sub\\d.tmp"));
    EXPECT_FALSE(IsFile(location + L"a.tmp"));
    EXPECT_FALSE(IsFile(location + L"c.tmp"));
    EXPECT_TRUE(IsFolder(location + L"sub")) << "a folder that still holds a kept file stays";
    EXPECT_FALSE(IsFolder(location + L"gone")) << "an emptied folder still goes";
    const FilesByName files = NamedFiles(report);
    EXPECT_EQ(Sorted(files.KeptByUser), Sorted(unticked));
    EXPECT_TRUE(files.NotRemoved.empty());
    EXPECT_EQ(files.Removed.size(), 3u);
}

// The engine as a run drives it: the keep list handed to the analysis, the
// count it kept in the removal report, the user's ticks honoured and reset by
// the next analysis, the selection for the row.
TEST_F(FolderScan, EngineAnalysisKeepsTheListsItemsAndRemovalTheTicks) {
    Locations where;
    where.RecentDir = Location(L"recent-keep");
    WriteFile(where.RecentDir + L"a.lnk", std::string(100, 'a'));
    WriteFile(where.RecentDir + L"b.lnk", std::string(200, 'b'));
    WriteFile(where.RecentDir + L"c.lnk", std::string(400, 'c'));
    WriteFile(where.RecentDir + L"d.lnk", std::string(800, 'd'));
    CleanerEngine engine(where, AppMessagePump());

    engine.BeginAnalysis(KeepList({{KeepKind::File, where.RecentDir + L"A.LNK"}}, &LongPathName));
    engine.Pass().Begin();
    engine.ScanCategory(6);
    const FoundFiles& found = *engine.Found().FilesOf(6);
    ASSERT_EQ(found.Count(), 3);
    EXPECT_EQ(engine.FoundBytes(6), 1400u);
    EXPECT_EQ(engine.Found().KeptCountOf(6), 1);

    for (int i = 0; i < found.Count(); ++i)
        if (found.Path(i) == where.RecentDir + L"b.lnk") engine.TicksOf(6).Set(i, false);
    const CategorySelection selection = engine.SelectionOf(6);
    EXPECT_EQ(selection.Ticked, 2);
    EXPECT_EQ(selection.Total, 3);
    EXPECT_EQ(selection.TickedBytes, std::optional<std::uint64_t>(1200));

    engine.BeginRemoval();
    EXPECT_EQ(engine.Report().Of(6).KeptByList, 1);
    EXPECT_EQ(engine.RemoveCategory(6), 2);
    EXPECT_TRUE(IsFile(where.RecentDir + L"a.lnk"));
    EXPECT_TRUE(IsFile(where.RecentDir + L"b.lnk"));
    EXPECT_FALSE(IsFile(where.RecentDir + L"c.lnk"));
    EXPECT_FALSE(IsFile(where.RecentDir + L"d.lnk"));
    EXPECT_EQ(NamedFiles(engine.Report().Of(6)).KeptByUser, std::vector<std::wstring>{where.RecentDir + L"b.lnk"});
    EXPECT_EQ(engine.Report().Of(6).BytesFreed(), 1200u);

    // The next analysis ticks everything again and takes its own keep list.
    engine.BeginAnalysis(KeepList());
    engine.ScanCategory(6);
    EXPECT_EQ(engine.Found().FilesOf(6)->Count(), 2);
    EXPECT_EQ(engine.TicksOf(6).UntickedCount(), 0);
    EXPECT_EQ(engine.Found().KeptCountOf(6), 0);
    engine.Pass().Stop();
}
