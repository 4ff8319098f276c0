// The keep-list window as a real window under Wine: the entries listed by
// kind and path, "Remove entry" and the Delete key removing exactly the
// selected entry (from the stored list in the registry too), a refused
// removal told, the empty state, the keys and what a screen reader reads.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/KeepListStore.h"
#include "base/ExternalNames.h"
#include "support/TestSupport.h"
#include "ui/KeepListWindow.h"
#include "wingui/Accessible.h"
#include "wingui/MessageLoop.h"

using namespace testsupport;

namespace {

// What the fake store holds and what the window asked of it.
std::vector<KeepEntry> stored;
// Paths of the entries FakeRemove accepted, in call order. A refused removal is not recorded here.
std::vector<std::wstring> removed;
bool refuseRemoval = false;
std::vector<std::wstring> told;

std::vector<KeepEntry> FakeLoad() { return stored; }
// Leaves `stored` as it is, so a window that loaded its list again after a removal would still
// show the removed entry and fail the size checks.
bool FakeRemove(const KeepEntry& entry) {
    if (refuseRemoval) return false;
    removed.push_back(entry.What);
    return true;
}
void FakeTell(const std::wstring& message) { told.push_back(message); }

// Filled by position: load, remove, tell. The members are plain functions working on the variables
// above, which is why those live at file level.
const KeepListCalls kFakes{&FakeLoad, &FakeRemove, &FakeTell};

// The tests on the real store write and read this key directly, so it has to be the same key the
// store uses. They delete it at the start and again at the end.
const wchar_t* const kKeepKey = L"Software\\Orrinvale\\Vesperlock\\Keep";

// A key as the keyboard queues it for the window with the focus, handled by
// the program's own loop.
void Key(WPARAM key) {
    // Read once, before anything is handled, so both messages go to the same window even if the
    // key moves the focus. A window must have the focus already: with a null target PostMessageW
    // posts to the thread and no control sees the key.
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, key, 0);
    // Bit 30 (the key was down before) and bit 31 (it is being released) are set in every real
    // WM_KEYUP.
    PostMessageW(target, WM_KEYUP, key, (1L << 30) | (1L << 31));
    // The keys are posted and then pumped, because a sent message would go straight to the window
    // procedure and skip whatever the loop does with a key first. The key has been handled when
    // this returns.
    wingui::Application.ProcessMessages();
}

// Needed before Key, which relies on GetFocus, and before checks with IsWindowVisible, which is
// false for a child while its parent is hidden. It also shows again a window that was closed.
void Activate(HWND window) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    wingui::Application.ProcessMessages();
}

// x and y are client coordinates of hwnd. The messages are sent, not posted, so the click has been
// handled on return, and it works on a window that was never shown.
void Click(HWND hwnd, int x, int y) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
// The middle of "Remove entry".
void ClickRemoveEntry(const KeepListWindow& form) {
    // The button's rectangle is taken in the form's client coordinates and the click goes to the
    // form's own handle. A face from 10 to 110 would be clicked at 60.
    const wingui::Rect face = form.RemoveButton().normal.BoundsRect();
    Click(form.Handle(), (face.Left + face.Right) / 2, (face.Top + face.Bottom) / 2);
}

// The lines as the system's list box holds them.
std::vector<std::wstring> ShownLines(const KeepListWindow& form) {
    // Asks the list box by messages instead of using List().Lines(), so a test can compare what
    // the control holds with what the wrapper reports.
    std::vector<std::wstring> lines;
    HWND list = form.List().Handle();
    // On an error LB_GETCOUNT gives -1, the loop does not run and the result is empty.
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null, while LB_GETTEXT writes it too. It lands
        // on the null that std::wstring keeps after its last character, so the line has the right
        // length.
        std::wstring line(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        lines.push_back(line);
    }
    return lines;
}

// True when the three parts of the button are all disabled. One part left enabled makes it false,
// so EXPECT_FALSE on this does not prove that the whole button is enabled.
bool RemoveEntryGreyed(const KeepListWindow& form) {
    const skin::ButtonControls& button = form.RemoveButton();
    return !button.normal.Enabled() && !button.highlighted.Enabled() && !button.caption.Enabled();
}

class KeepListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored out of display order on purpose: file b, value, folder, file A. The window has to
        // show folder, A, b, value, so a list shown as loaded would fail.
        stored = {{KeepKind::File, L"C:\\users\\me\\Temp\\b.log"},
                  {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last"},
                  {KeepKind::Folder, L"C:\\users\\me\\Temp\\keep"},
                  {KeepKind::File, L"C:\\users\\me\\Temp\\A.log"}};
        removed.clear();
        told.clear();
        refuseRemoval = false;
    }
};

TEST_F(KeepListWindowTest, ListsEachEntryByKindAndPathFoldersFirstTheFirstSelected) {
    KeepListWindow form(kFakes);
    // A line is the kind, a tab and the path.
    const std::vector<std::wstring> expected = {
        L"Folder\tC:\\users\\me\\Temp\\keep",
        L"File\tC:\\users\\me\\Temp\\A.log",
        L"File\tC:\\users\\me\\Temp\\b.log",
        L"Value\tHKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last",
    };
    EXPECT_EQ(ShownLines(form), expected);
    EXPECT_EQ(form.List().Lines(), expected);
    EXPECT_EQ(form.List().Selected(), 0);
    // The form is not shown in this test, and a child of a hidden parent does not count as
    // visible, so the second half lets the check pass. The next line reads the list's own
    // WS_VISIBLE style, which does not depend on the parent.
    EXPECT_TRUE(IsWindowVisible(form.List().Handle()) || !IsWindowVisible(form.Handle()));
    EXPECT_TRUE(GetWindowLongW(form.List().Handle(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(RemoveEntryGreyed(form));
    EXPECT_EQ(form.Button().caption.Caption(), L"Close");
    EXPECT_EQ(form.RemoveButton().caption.Caption(), L"Remove entry");
    wchar_t caption[32] = {};
    GetWindowTextW(form.Handle(), caption, 32);
    EXPECT_STREQ(caption, L"Keep list");
    wchar_t className[32] = {};
    GetClassNameW(form.Handle(), className, 32);
    EXPECT_STREQ(className, external::kKeepListWindowClass);
}

TEST_F(KeepListWindowTest, RemoveEntryAndDeleteRemoveExactlyTheSelectedEntry) {
    struct Case {
        const char* how;
        int select;
        std::wstring removedPath;
        int selectedAfter;  // the next line, or the last when the last went
    };
    const Case cases[] = {
        {"Remove entry", 1, L"C:\\users\\me\\Temp\\A.log", 1},
        {"Delete", 0, L"C:\\users\\me\\Temp\\keep", 0},
        {"Remove entry", 3, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last", 2},
    };
    for (const Case& c : cases) {
        // A new window per case loads all four entries again, and the record is cleared so it
        // holds this case's removal alone.
        removed.clear();
        KeepListWindow form(kFakes);
        Activate(form.Handle());
        // LB_SETCURSEL sends the parent no LBN_SELCHANGE, so the removal cannot depend on having
        // been notified of the selection.
        SendMessageW(form.List().Handle(), LB_SETCURSEL, c.select, 0);
        if (std::string(c.how) == "Delete") {
            // Key posts to the window with the focus, so the list must have it for Delete to act
            // on its selection.
            SetFocus(form.List().Handle());
            Key(VK_DELETE);
        } else {
            ClickRemoveEntry(form);
        }
        EXPECT_EQ(removed, std::vector<std::wstring>{c.removedPath}) << c.how;
        EXPECT_EQ(ShownLines(form).size(), 3u) << c.how;
        EXPECT_EQ(form.Entries().size(), 3u) << c.how;
        for (const KeepEntry& entry : form.Entries()) EXPECT_NE(entry.What, c.removedPath) << c.how;
        EXPECT_EQ(form.List().Selected(), c.selectedAfter) << c.how;
        EXPECT_TRUE(told.empty()) << c.how;
        ShowWindow(form.Handle(), SW_HIDE);
    }
}

TEST_F(KeepListWindowTest, ARefusedRemovalIsToldAndTheEntryStaysListed) {
    refuseRemoval = true;
    KeepListWindow form(kFakes);
    const std::vector<std::wstring> before = ShownLines(form);
    ClickRemoveEntry(form);
    EXPECT_EQ(told, std::vector<std::wstring>{kKeepEntryNotRemovedText});
    EXPECT_EQ(ShownLines(form), before);
    EXPECT_EQ(form.Entries().size(), 4u);
}

TEST_F(KeepListWindowTest, AnEmptyListSaysSoAndGreysRemoveEntry) {
    // Must come before the window is built, as the later tests also fill the store first.
    stored.clear();
    KeepListWindow form(kFakes);
    Activate(form.Handle());
    // The form is shown by now, so a false answer is about the list itself and not its parent.
    EXPECT_FALSE(IsWindowVisible(form.List().Handle()));
    EXPECT_TRUE(RemoveEntryGreyed(form));
    const auto labels = form.Labels();
    const wingui::Label* empty = nullptr;
    for (const auto& [name, label] : labels)
        if (name == "EmptyLabel") empty = label;
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Visible());
    EXPECT_EQ(empty->Caption(), L"Your keep list is empty.");
    // Focus positions run 0 list, 1 the empty-state text, 2 "Remove entry", 3 Close. With the list
    // hidden and the button greyed, Close is the one left to take the focus.
    EXPECT_EQ(form.Focus().Focused(), 3) << "the focus starts on Close";
    ClickRemoveEntry(form);
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(IsWindowVisible(form.Handle())) << "a click on the greyed button closed the window";
}

TEST_F(KeepListWindowTest, RemovingTheLastEntryLeavesTheEmptyStateWithTheFocusOnClose) {
    stored = {{KeepKind::Folder, L"C:\\users\\me\\Temp\\keep"}};
    KeepListWindow form(kFakes);
    Activate(form.Handle());
    SetFocus(form.List().Handle());
    Key(VK_DELETE);
    EXPECT_EQ(removed, std::vector<std::wstring>{L"C:\\users\\me\\Temp\\keep"});
    EXPECT_FALSE(IsWindowVisible(form.List().Handle()));
    EXPECT_TRUE(RemoveEntryGreyed(form));
    EXPECT_EQ(form.Focus().Focused(), 3);
    // Key asks for the focus again here. The list that had it is hidden, so Enter closes the
    // window only if the focus really moved on.
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "Enter on Close did not close";
}

TEST_F(KeepListWindowTest, TabReachesRemoveEntryWhereEnterRemovesAndEscCloses) {
    KeepListWindow form(kFakes);
    Activate(form.Handle());
    ASSERT_EQ(form.Focus().Focused(), 0) << "the focus starts on the list";
    Key(VK_TAB);
    EXPECT_EQ(form.Focus().Focused(), 2) << "Tab from the list: Remove entry (the hidden text is passed over)";
    Key(VK_RETURN);
    EXPECT_EQ(removed, std::vector<std::wstring>{L"C:\\users\\me\\Temp\\keep"});
    EXPECT_TRUE(IsWindowVisible(form.Handle())) << "Enter on Remove entry closed the window";
    Key(VK_TAB);
    EXPECT_EQ(form.Focus().Focused(), 3) << "then Close";
    Key(VK_TAB);
    EXPECT_EQ(form.Focus().Focused(), 0) << "and round to the list";
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "Enter in the list closes, as the default button";
    // Still the one removal from before: Enter in the list closed the window and removed nothing.
    EXPECT_EQ(removed.size(), 1u);
    // Closing hides the window and keeps its handle, so the same form can be shown again to try
    // Esc.
    Activate(form.Handle());
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "Esc did not close";
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(KeepListWindowTest, AScreenReaderReadsTheListAndBothButtons) {
    KeepListWindow form(kFakes);
    // COM is set up before the accessible object is fetched, and the object is released before
    // CoUninitialize.
    CoInitialize(nullptr);
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form.Handle(), OBJID_CLIENT, wingui::kAccessibleInterface,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    struct Expected {
        std::wstring name;
        long role;
    };
    // In the order of the child ids, which start at 1, so child 1 is compared with expected[0].
    const Expected expected[] = {{L"Keep list", ROLE_SYSTEM_LIST},
                                 {L"Your keep list is empty.", ROLE_SYSTEM_STATICTEXT},
                                 {L"Remove entry", ROLE_SYSTEM_PUSHBUTTON},
                                 {L"Close", ROLE_SYSTEM_PUSHBUTTON}};
    long count = 0;
    object->get_accChildCount(&count);
    // Has to stop the test on a mismatch, since the loop below indexes the four expected items by
    // this count.
    ASSERT_EQ(count, 4);
    for (long child = 1; child <= count; ++child) {
        VARIANT id;
        VariantInit(&id);
        // A child is named by a VT_I4 variant. Id 0 would mean the window's object itself, so the
        // loop starts at 1.
        id.vt = VT_I4;
        id.lVal = child;
        BSTR name = nullptr;
        object->get_accName(id, &name);
        // A name left null is compared as empty text, and SysFreeString accepts null.
        EXPECT_EQ(std::wstring(name ? name : L""), expected[child - 1].name) << child;
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        object->get_accRole(id, &role);
        EXPECT_EQ(role.lVal, expected[child - 1].role) << child;
        VARIANT state;
        VariantInit(&state);
        object->get_accState(id, &state);
        if (child == 2) {
            EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE) << "the empty state's text is hidden";
        }
    }
    object->Release();
    CoUninitialize();
}

// The real store: the window lists what is under the settings key's Keep
// sub-key and removes exactly the chosen value from it.
TEST_F(KeepListWindowTest, RemoveEntryDeletesExactlyThatRegistryValue) {
    // Values left by an earlier run would upset the exact counts below.
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
    const std::wstring kept = L"C:\\users\\me\\Temp\\keep";
    const std::wstring other = L"C:\\users\\me\\Temp\\other";
    const std::wstring value = L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last";
    // The value's name is the path and its data is the kind as text.
    SetString(HKEY_CURRENT_USER, kKeepKey, kept, L"Folder");
    SetString(HKEY_CURRENT_USER, kKeepKey, other, L"Folder");
    SetString(HKEY_CURRENT_USER, kKeepKey, value, L"Value");

    KeepListCalls calls = SystemKeepListCalls();
    // Loading and removing stay real. Telling is replaced, so a failure shows up in `told`.
    calls.Tell = &FakeTell;
    KeepListWindow form(calls);
    ASSERT_EQ(form.Entries().size(), 3u);
    ASSERT_EQ(form.Entries()[1].What, other);
    SendMessageW(form.List().Handle(), LB_SETCURSEL, 1, 0);
    ClickRemoveEntry(form);

    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kKeepKey, other));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kKeepKey, kept));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kKeepKey, value));
    DWORD type = 0;
    std::vector<BYTE> data;
    // A neighbour that merely still exists could have been rewritten, so its type and text are
    // checked too.
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kKeepKey, kept, type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data())), L"Folder");
    // Read again from the registry, while the next line checks the window's own copy.
    EXPECT_EQ(LoadKeepEntries().size(), 2u);
    EXPECT_EQ(form.Entries().size(), 2u);
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
}

// Stored values that keep nothing are listed as such, after the entries,
// and can be removed; an entry spelled with ".." is an entry like any.
TEST_F(KeepListWindowTest, EntriesThatKeepNothingAreListedAsNotUsed) {
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
    const DWORD number = 1;
    // One usable entry and three that are not: a kind that is not known, a path that is not full
    // and a value that is not text.
    SetString(HKEY_CURRENT_USER, kKeepKey, L"C:\\users\\me\\Temp\\..\\Temp\\dotdot", L"Folder");
    SetString(HKEY_CURRENT_USER, kKeepKey, L"C:\\users\\me\\Temp\\plural", L"Folders");
    SetString(HKEY_CURRENT_USER, kKeepKey, L"Temp\\relative", L"Folder");
    SetRawValue(HKEY_CURRENT_USER, kKeepKey, L"C:\\users\\me\\Temp\\number", REG_DWORD, &number, sizeof(number));

    KeepListCalls calls = SystemKeepListCalls();
    calls.Tell = &FakeTell;
    KeepListWindow form(calls);
    ASSERT_EQ(form.Entries().size(), 1u);
    EXPECT_EQ(form.Entries()[0].What, L"C:\\users\\me\\Temp\\..\\Temp\\dotdot");
    std::vector<std::wstring> lines = form.List().Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The entry's line must come first. The unused lines are sorted here, so the test does not fix
    // their order.
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Folder\tC:\\users\\me\\Temp\\..\\Temp\\dotdot",
                                                L"not used: C:\\users\\me\\Temp\\number (not text)",
                                                L"not used: C:\\users\\me\\Temp\\plural (unknown kind \"Folders\")",
                                                L"not used: Temp\\relative (not a full path)"}));

    // The last line selected, "Remove entry" deletes that stored value.
    SendMessageW(form.List().Handle(), LB_SETCURSEL, 3, 0);
    // Copied before the click, because which of the three unused values is on the last line is not
    // assumed.
    const std::wstring last = form.List().Lines()[3];
    ClickRemoveEntry(form);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(form.Unused().size(), 2u);
    EXPECT_EQ(LoadUnusedKeepEntries().size(), 2u) << testing::PrintToString(last);
    EXPECT_EQ(std::count(form.List().Lines().begin(), form.List().Lines().end(), last), 0);
    EXPECT_EQ(LoadKeepEntries().size(), 1u);
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
}

// An entry that is itself a link keeps nothing, since no scan walks or
// removes through one: its runner makes C:\vltests\keeplinks\folderlink a
// Unix link to the folder "real" beside it, which Wine lists as 0x410. The
// link is asked about by its bare name (with a trailing backslash Wine would
// read the folder it leads to) and its dots resolved; an entry on the
// network is not looked at. The stored list keeps every value as it was.
TEST_F(KeepListWindowTest, AnEntryThatIsALinkIsListedAsNotUsed) {
    const std::wstring links = L"C:\\vltests\\keeplinks\\";
    MakeDirs(links + L"real");
    WriteFile(links + L"real\\keep.txt");
    // MakeDirs makes plain folders, so without the link prepared beforehand the rest would test
    // nothing.
    ASSERT_TRUE(IsFolder(links + L"folderlink")) << "the runner made no link";
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
    const std::wstring link = links + L"folderlink";
    // Registry value names ignore case, so the trailing backslash is what makes this a value
    // separate from `link`.
    const std::wstring linkWithBackslash = links + L"FolderLink\\";
    // real\..\.\folderlink comes down to folderlink beside real, so the link shows only once the
    // dots are resolved.
    const std::wstring linkByDots = links + L"real\\..\\.\\folderlink";
    const std::wstring real = links + L"real";
    const std::wstring onTheNetwork = L"\\\\vlnoserver\\share\\folderlink";
    for (const std::wstring& folder : {link, linkWithBackslash, linkByDots, real, onTheNetwork})
        SetString(HKEY_CURRENT_USER, kKeepKey, folder, L"Folder");
    SetString(HKEY_CURRENT_USER, kKeepKey, links + L"real\\keep.txt", L"File");

    KeepListCalls calls = SystemKeepListCalls();
    calls.Tell = &FakeTell;
    KeepListWindow form(calls);
    std::vector<std::wstring> lines = form.List().Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The three entries keep their shown order. The unused lines are sorted by character code:
    // "FolderLink" before "folderlink" before "real".
    std::sort(lines.begin() + 3, lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Folder\t" + onTheNetwork, L"Folder\t" + real,
                                                L"File\t" + links + L"real\\keep.txt",
                                                L"not used: " + linkWithBackslash + L" (a link)",
                                                L"not used: " + link + L" (a link)",
                                                L"not used: " + linkByDots + L" (a link)"}));
    EXPECT_EQ(form.Entries().size(), 3u);
    EXPECT_EQ(LoadKeepEntries().size(), 6u);  // an analysis loads them all, looking at none

    // Its line removes the value as it is stored, backslash and case included.
    const int line = static_cast<int>(std::find(form.List().Lines().begin(), form.List().Lines().end(),
                                                L"not used: " + linkWithBackslash + L" (a link)") -
                                      form.List().Lines().begin());
    SendMessageW(form.List().Handle(), LB_SETCURSEL, line, 0);
    ClickRemoveEntry(form);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kKeepKey, linkWithBackslash));
    // `link` leads to the same folder but is a value of its own, so a removal by resolved path
    // would wrongly take it too.
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kKeepKey, link));
    EXPECT_EQ(form.Unused().size(), 2u);
    DeleteTree(HKEY_CURRENT_USER, kKeepKey);
}

}  // namespace
