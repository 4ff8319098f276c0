// The item-list window as a real window: its lines with their sizes, the
// ticks by a click on the box, Space, Ctrl+A and Ctrl+Shift+A, the context
// menu of each kind of category and what "Always keep" unticks.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ExternalNames.h"
#include "ui/ItemListWindow.h"
#include "wingui/MessageLoop.h"

namespace {

// Steps run one per timer tick while the window's modal loop turns.
std::vector<std::function<void()>> steps;
// Index of the step the next tick runs. Tick and whoever starts a script share it with steps, so
// each start sets it back to 0; the test before leaves it past its own last step.
size_t nextStep = 0;

// Runs on the test's own thread, called by whichever message loop is turning: the form's, a
// message window's or an open menu's. That lets a later step look at a menu or message while the
// call that opened it has not yet returned.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // The index moves on before the step's body runs. A tick that arrives while a step is still
    // inside a nested loop therefore takes the following step and does not repeat this one.
    if (nextStep < steps.size()) steps[nextStep++]();
    else KillTimer(nullptr, id);
}

// Blocks until the form closes, so the script's last step has to call Close. The steps may capture
// the test's locals by reference, because those locals outlive this call.
void RunModal(ItemListWindow& form, std::vector<std::function<void()>> script) {
    steps = std::move(script);
    nextStep = 0;
    // A timer without a window posts to the thread's queue and is handled by the loop that
    // dispatches it. WM_TIMER is only delivered when no posted message waits, so input posted by
    // one step is taken from the queue before the next step checks its effect.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    form.ShowModal();
    // The step that closes the form is usually the last one, so Tick has had no further turn to
    // stop the timer. Left running, it would fire into the script of a later test.
    KillTimer(nullptr, timer);
}

// The sizes cover each way of writing one: plain bytes, a fraction of a KB, a MB figure that is
// rounded, zero, and the singular "1 byte". The name subway.tmp begins like the folder sub without
// lying in it, which the folder tests rely on. The files are already in the order the list shows
// them, so here line and item numbers agree.
PlainItems SomeFiles() {
    return PlainItems::Files({{L"C:\\users\\root\\Temp\\a.tmp", 100},
                              {L"C:\\users\\root\\Temp\\b.tmp", 1536},
                              {L"C:\\users\\root\\Temp\\sub\\c.tmp", 3 * 1024 * 1024 + 100 * 1024},
                              {L"C:\\users\\root\\Temp\\sub\\deeper\\d.tmp", 0},
                              {L"C:\\users\\root\\Temp\\subway.tmp", 1}});
}

PlainItems SomeValues() {
    return PlainItems::Values({{L"HKEY_CURRENT_USER\\Software\\Tool: Path = C:\\Gone\\tool.exe",
                                L"HKEY_CURRENT_USER\\Software\\Tool\\Path"},
                               {L"HKEY_CURRENT_USER\\Software\\Tool: Help = C:\\Gone\\tool.chm",
                                L"HKEY_CURRENT_USER\\Software\\Tool\\Help"}});
}

// Fakes of the keep list's store: records what was saved.
struct KeepRecord {
    // Entries in the order they were saved; a refused save leaves no trace here.
    std::vector<KeepEntry> saved;
    bool refuse = false;
    // The first call captures this, so the record must outlive the form that holds the calls; the
    // tests declare it before the form for that reason. The second call gives a path back as it
    // came, so the tests can compare against the paths they put in.
    KeepCalls Calls() {
        return {[this](const KeepEntry& entry) {
                    // Read at the time of the save and not when Calls is made. Returning false
                    // stands for a keep list that could not be written.
                    if (refuse) return false;
                    saved.push_back(entry);
                    return true;
                },
                [](const std::wstring& path) { return path; }};
    }
};

HWND ListOf(const ItemListWindow& form) { return form.List().Handle(); }

// Reads the text through the list control itself, so it checks what the list would draw and not
// what the items hold. The longest lines used here have about 350 characters and fit the 600 of
// the buffer; a longer one would come back cut. A column without text gives an empty string.
std::wstring ItemText(HWND list, int item, int column) {
    wchar_t text[600] = {};
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = text;
    request.cchTextMax = 600;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
    return text;
}

// The box the list draws: 2 ticked, 1 unticked.
int BoxOf(HWND list, int item) {
    // The number of the state image sits in bits 12 to 15 of the item state, so 0x2000 shifts down
    // to 2 and 0x1000 to 1.
    return static_cast<int>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK) >> 12);
}

std::vector<bool> Ticks(ItemListSource& items) {
    std::vector<bool> ticks;
    for (int i = 0; i < items.Count(); ++i) ticks.push_back(items.Ticks().Ticked(i));
    return ticks;
}

// Makes exactly the given lines selected and moves the focus separately, since the focused line
// need not be one of the selected ones.
void Select(HWND list, std::vector<int> lines, int focused) {
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    // Item -1 addresses all lines at once. The mask names the selected bit and the state leaves it
    // clear, so whatever an earlier step selected is dropped.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int line : lines) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&state));
    }
    LVITEMW focus{};
    focus.stateMask = LVIS_FOCUSED;
    focus.state = LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&focus));
}

// A point of the line's box, found as the list's own hit test finds it.
POINT BoxPoint(HWND list, int item) {
    RECT line{};
    // On the way in, left carries the code for the part of the line that is wanted; the list then
    // overwrites it with the real edge.
    line.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&line));
    // Tries each pixel along the middle of the line, up to 60 from its left edge, so the tests
    // depend on no fixed place or size of the box.
    for (int x = line.left; x < line.left + 60; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, (line.top + line.bottom) / 2};
        // Both tests are needed: the hit must lie on this very line, and on its state image and
        // not on its text.
        if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == item &&
            (hit.flags & LVHT_ONITEMSTATEICON))
            return hit.pt;
    }
    // A fatal check cannot be used in a function that returns a value. The failure is noted and a
    // likely point returned, so the script goes on to the step that closes the form.
    ADD_FAILURE() << "no box on line " << item;
    return {line.left + 8, (line.top + line.bottom) / 2};
}

// Takes a point in the window's client coordinates. The messages are posted so that the step
// returns first. The button-up is already queued when the list handles the button-down, which
// matters because a list view can wait for it inside that handling.
void PostClick(HWND window, POINT at) {
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// Holds the keys down for this thread's GetKeyState while the guard lives.
class KeysDown {
public:
    // Sets the high bit of each key's byte, the bit GetKeyState reports as "down". This reaches
    // only messages handled while the guard lives, so a key message must be sent and not posted: a
    // posted one would be handled after the keys are up again.
    explicit KeysDown(std::vector<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys) state[key] |= 0x80;
        SetKeyboardState(state);
    }
    // Puts back the whole state and not just the keys set, so a key that was already down stays
    // down.
    ~KeysDown() { SetKeyboardState(saved_); }

private:
    // One byte for each virtual key, as it was before the guard.
    BYTE saved_[256];
};

// The 1 is a repeat count of one with the "was already down" bit clear, which makes this a fresh
// press.
void PostKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released, as the system sets them for a
    // key-up.
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// Looks through the top-level windows of the class and passes over hidden ones, since a window of
// that class may exist without being on the screen. Gives null when none is visible.
HWND VisibleWindow(const wchar_t* className) {
    for (HWND hwnd = FindWindowW(className, nullptr); hwnd; hwnd = FindWindowExW(nullptr, hwnd, className, nullptr))
        if (IsWindowVisible(hwnd)) return hwnd;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lines

TEST(ItemList, OneLinePerItemWithEachFilesSizeAtItsEnd) {
    PlainItems items = SomeFiles();
    ItemListWindow form(items);
    HWND list = ListOf(form);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5) << "no empty first line";
    struct Case {
        int line;
        const wchar_t* path;
        const wchar_t* size;
    };
    const Case cases[] = {
        {0, L"C:\\users\\root\\Temp\\a.tmp", L"100 bytes"},
        {1, L"C:\\users\\root\\Temp\\b.tmp", L"1.5 KB"},
        {2, L"C:\\users\\root\\Temp\\sub\\c.tmp", L"3.1 MB"},
        {3, L"C:\\users\\root\\Temp\\sub\\deeper\\d.tmp", L"0 bytes"},
        {4, L"C:\\users\\root\\Temp\\subway.tmp", L"1 byte"},
    };
    // Units step by 1024: 1536 / 1024 is 1.5 KB, and 3 MB with 100 KB more is 3172 / 1024, about
    // 3.098, shown as 3.1 MB.
    for (const Case& c : cases) {
        EXPECT_EQ(ItemText(list, c.line, 0), c.path) << c.line;
        EXPECT_EQ(ItemText(list, c.line, 1), c.size) << c.line;
    }
    // The size column ends at the list's right edge while the paths are short.
    const int pathWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int sizeWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_GT(sizeWidth, 0);
    EXPECT_LE(pathWidth + sizeWidth, client.right);
    // Together with the check above, this bounds the free strip at the right: none of the size
    // column is cut off, and the gap stays below a scroll bar's width plus 4 pixels.
    EXPECT_GT(pathWidth + sizeWidth, client.right - GetSystemMetrics(SM_CXVSCROLL) - 4);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0)
        << "the first line has the focus";
}

// A path longer than the list is cut at the size column, which stays in
// view; the whole path is in the line's tip and in its copy.
TEST(ItemList, TheSizeStaysInViewBesideALongPath) {
    // 327 characters in all, far wider than the list but short enough for the buffers that read it
    // back.
    const std::wstring longPath = L"C:\\users\\root\\Temp\\" + std::wstring(300, L'x') + L"\\end.tmp";
    PlainItems items = PlainItems::Files({{L"C:\\users\\root\\Temp\\a.tmp", 1}, {longPath, 2048}});
    ItemListWindow form(items);
    HWND list = ListOf(form);
    RECT client;
    GetClientRect(list, &client);
    const int pathWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int sizeWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_LE(pathWidth + sizeWidth, client.right) << "the size lies beyond the list's right edge";
    EXPECT_EQ(ItemText(list, 1, 0), longPath) << "the line itself stays whole";
    EXPECT_EQ(ItemText(list, 1, 1), L"2.0 KB");

    // Asks for the tip the way the list does, by a notification to its parent, so no mouse has to
    // hover over the line. The form writes its answer into this buffer.
    wchar_t tip[1024] = {};
    NMLVGETINFOTIPW ask{};
    ask.hdr = {list, 0, static_cast<UINT>(LVN_GETINFOTIPW)};
    ask.pszText = tip;
    ask.cchTextMax = 1024;
    ask.iItem = 1;
    SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    EXPECT_EQ(std::wstring(tip), longPath) << "the tip";

    Select(list, {0, 1}, 1);
    ASSERT_TRUE(form.List().CopySelected());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    // The memory belongs to the clipboard, so the text is copied into a string before the unlock
    // and the close. Without data the string is empty and the comparison below fails.
    const std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    // Each path ends with a line break, the last one too.
    EXPECT_EQ(copied, L"C:\\users\\root\\Temp\\a.tmp\r\n" + longPath + L"\r\n") << "Ctrl+C copies the whole paths";
}

// The caption names the category; a line put on the keep list reads "kept"
// where its size was, apart from one only unticked.
TEST(ItemList, TheCaptionNamesTheCategoryAndAKeptLineReadsKept) {
    PlainItems items = SomeFiles();
    KeepRecord record;
    ItemListWindow form(items, record.Calls());
    form.NameCategory(L"Files in temporary folders");
    wchar_t caption[64] = {};
    GetWindowTextW(form.Handle(), caption, 64);
    EXPECT_STREQ(caption, L"Details - Files in temporary folders");
    HWND list = ListOf(form);
    form.List().Toggle(0);  // unticked for this removal only
    form.MenuFor(2).Items().at(0).onClick();  // "Always keep this file"
    EXPECT_EQ(ItemText(list, 0, 1), L"100 bytes");
    EXPECT_EQ(ItemText(list, 2, 1), L"kept");
    EXPECT_EQ(Ticks(items), (std::vector<bool>{false, true, false, true, true}));
}

TEST(ItemList, RegistryLinesHaveNoSize) {
    PlainItems items = SomeValues();
    ItemListWindow form(items);
    HWND list = ListOf(form);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    // Help was given second and comes first, so registry lines are sorted as well.
    EXPECT_EQ(ItemText(list, 0, 0), L"HKEY_CURRENT_USER\\Software\\Tool: Help = C:\\Gone\\tool.chm");
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The message returns FALSE for a column that does not exist, so this fails if an empty size
    // column was added.
    EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column))) << "no size column";
}

TEST(ItemList, KeepsTheWindowsPlaceAndScrollsUpAndDown) {
    std::vector<PlainItems::File> files;
    // 60 short lines are there to overfill the list's height; the long path added after them must
    // not change the list's place or size.
    for (int i = 0; i < 60; ++i) files.push_back({L"C:\\users\\root\\Temp\\f" + std::to_wstring(i) + L".tmp", 1});
    files.push_back({L"C:\\users\\root\\Temp\\" + std::wstring(300, L'x') + L".tmp", 1});
    PlainItems items = PlainItems::Files(std::move(files));
    ItemListWindow form(items);
    HWND list = ListOf(form);
    RECT r;
    GetWindowRect(list, &r);
    // Turns screen coordinates into the form's client coordinates. A RECT is passed as its two
    // corner points, hence the 2.
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 14);
    EXPECT_EQ(r.top, 32);
    // In the window's drawn size of 500 by 600, this leaves 30 pixels of width and 95 of height
    // outside the list, the same margins the resizing test expects.
    EXPECT_EQ(r.right - r.left, 470);
    EXPECT_EQ(r.bottom - r.top, 505);
    const LONG style = GetWindowLongW(list, GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    // With owner data the control stores no text of its own and asks its parent for each line.
    EXPECT_TRUE(style & LVS_OWNERDATA);

    // Shown without being activated and painted at once, so that the scroll bar is settled before
    // its range is read.
    ShowWindow(form.Handle(), SW_SHOWNA);
    UpdateWindow(form.Handle());
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &vertical));
    // nMax is the last position and counts itself, so the number of positions is nMax - nMin + 1.
    // There is something to scroll when that exceeds the page.
    EXPECT_GT(vertical.nMax - vertical.nMin + 1, static_cast<int>(vertical.nPage)) << "scrolls up and down";
    ShowWindow(form.Handle(), SW_HIDE);
}

// Registry lines have no size to keep in view: a long one widens its column,
// and the list scrolls sideways.
TEST(ItemList, ALongRegistryLineScrollsSideways) {
    PlainItems items = PlainItems::Values(
        {{L"HKEY_CURRENT_USER\\Software\\Tool: Path = C:\\" + std::wstring(300, L'x') + L"\\tool.exe",
          L"HKEY_CURRENT_USER\\Software\\Tool\\Path"}});
    ItemListWindow form(items);
    HWND list = ListOf(form);
    RECT client;
    GetClientRect(list, &client);
    const int pathWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // Measures the bare text in the list's own font, without the column's padding, so the column
    // may be wider but not narrower. The temporary string lives until the message has returned.
    const int longest = static_cast<int>(SendMessageW(
        list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(ItemText(list, 0, 0).c_str())));
    EXPECT_GE(pathWidth, longest) << "the longest line fits its column";
    EXPECT_GT(pathWidth, client.right);
    ShowWindow(form.Handle(), SW_SHOWNA);
    UpdateWindow(form.Handle());
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof(horizontal);
    horizontal.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &horizontal));
    EXPECT_GT(horizontal.nMax - horizontal.nMin + 1, static_cast<int>(horizontal.nPage)) << "scrolls sideways";
    ShowWindow(form.Handle(), SW_HIDE);
}

// ---------------------------------------------------------------- ticks

TEST(ItemList, AllTickedAtFirstAndTheBoxShowsTheTick) {
    PlainItems items = SomeFiles();
    // Set before the form exists: the window must show the ticks the items already carry and not
    // start them afresh.
    items.Ticks().Set(1, false);
    ItemListWindow form(items);
    HWND list = ListOf(form);
    EXPECT_EQ(BoxOf(list, 0), 2);
    EXPECT_EQ(BoxOf(list, 1), 1);
    EXPECT_EQ(BoxOf(list, 4), 2);
}

TEST(ItemList, AClickOnTheBoxFlipsItsTickAndAClickOnTheTextDoesNot) {
    PlainItems items = SomeFiles();
    ItemListWindow form(items);
    HWND list = ListOf(form);
    // Each step only posts its input; the step after it checks the result, once the modal loop has
    // handled the click.
    RunModal(form, {[&] { PostClick(list, BoxPoint(list, 2)); },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>{true, true, false, true, true}));
                        EXPECT_EQ(BoxOf(list, 2), 1);
                        RECT line{};
                        // LVIR_LABEL asks for the text part alone, so a point 20 pixels into it is
                        // clear of the box.
                        line.left = LVIR_LABEL;
                        SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&line));
                        PostClick(list, {line.left + 20, (line.top + line.bottom) / 2});
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>{true, true, false, true, true}))
                            << "a click on the text only selects";
                        PostClick(list, BoxPoint(list, 2));
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>(5, true)));
                        form.Close();
                    }});
    // Two clicks on the same box have brought every tick back to where it began, yet the ticks
    // still count as changed: what is recorded is that they were touched, not that they differ.
    EXPECT_TRUE(items.Ticks().Changed());
}

TEST(ItemList, SpaceFlipsEverySelectedLineToTheOppositeOfTheFocusedOne) {
    PlainItems items = SomeFiles();
    // Gives the selection mixed ticks, so flipping each line by itself would give a different
    // result from following the focused line.
    items.Ticks().Set(3, false);
    ItemListWindow form(items);
    HWND list = ListOf(form);
    RunModal(form, {[&] {
                        EXPECT_EQ(GetFocus(), list) << "the list has the focus";
                        Select(list, {1, 3, 4}, 1);
                        PostKey(list, VK_SPACE);
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>{true, false, true, false, false}));
                        Select(list, {1, 3}, 3);
                        PostKey(list, VK_SPACE);
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>{true, true, true, true, false}));
                        // A held Space (the repeat bit set) flips nothing more.
                        PostMessageW(list, WM_KEYDOWN, VK_SPACE, static_cast<LPARAM>(0x40000001));
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>{true, true, true, true, false}));
                        EXPECT_TRUE(IsWindowVisible(form.Handle())) << "Space does not close the window";
                        form.Close();
                    }});
}

TEST(ItemList, CtrlATicksAllAndCtrlShiftAUnticksAll) {
    PlainItems items = SomeFiles();
    // Starts from mixed ticks, so that "untick all" is seen to set each line and not to flip it: a
    // flip would tick item 0.
    items.Ticks().Set(0, false);
    ItemListWindow form(items);
    HWND list = ListOf(form);
    RunModal(form, {[&] {
                        KeysDown held({VK_CONTROL, VK_SHIFT});
                        // Sent and not posted, so the list handles the letter while the guard
                        // still holds Ctrl and Shift.
                        SendMessageW(list, WM_KEYDOWN, 'A', 1);
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>(5, false)));
                        EXPECT_EQ(BoxOf(list, 4), 1);
                        KeysDown held({VK_CONTROL});
                        SendMessageW(list, WM_KEYDOWN, 'A', 1);
                    },
                    [&] {
                        EXPECT_EQ(Ticks(items), (std::vector<bool>(5, true)));
                        SendMessageW(list, WM_KEYDOWN, 'A', 1);  // without Ctrl: a letter only
                        EXPECT_EQ(Ticks(items), (std::vector<bool>(5, true)));
                        form.Close();
                    }});
}

// ---------------------------------------------------------------- always keep

// The folder item names the folder, and is left out where keeping the
// folder would keep a whole cleaned place (a file lying directly in Temp).
TEST(ItemList, TheContextMenuOffersWhatEachKindOfCategoryCanKeep) {
    // The cleaned places, given with a closing backslash. They make the folder item disappear for
    // a file directly in Temp; a form without them offers that folder too, as the next test shows.
    const std::vector<std::wstring> places = {L"C:\\users\\root\\Temp\\", L"C:\\users\\root\\Recent\\"};
    struct Case {
        const char* what;
        PlainItems items;
        int line;
        std::vector<std::wstring> captions;
    };
    // Not const, because the form works on the case's own items and can change their ticks.
    Case cases[] = {
        {"a file at the top of a location", SomeFiles(), 1, {L"Always keep this file"}},
        {"a file one folder deeper", SomeFiles(), 2, {L"Always keep this file", L"Always keep folder \"sub\""}},
        {"a file two folders deeper", SomeFiles(), 3, {L"Always keep this file", L"Always keep folder \"deeper\""}},
        {"a registry value", SomeValues(), 1, {L"Always keep this value"}},
    };
    for (Case& c : cases) {
        ItemListWindow form(c.items, SystemKeepCalls(), places);
        std::vector<std::wstring> captions;
        // Held in a variable so that the menu outlives the loop over its items.
        const wingui::PopupMenu menu = form.MenuFor(c.line);
        for (const wingui::PopupMenu::Item& item : menu.Items()) captions.push_back(item.caption);
        EXPECT_EQ(captions, c.captions) << c.what;
        EXPECT_TRUE(form.MenuFor(-1).Items().empty()) << c.what << ": no line, no menu";
    }
}

TEST(ItemList, AlwaysKeepSavesTheEntryAndUnticksEveryLineItKeeps) {
    struct Case {
        const char* what;
        bool values;
        int line;
        // 0 is the file or value itself, 1 the folder it lies in.
        int entry;  // menu entry
        KeepEntry saved;
        std::vector<bool> ticks;
    };
    const Case cases[] = {
        {"this file", false, 2, 0, {KeepKind::File, L"C:\\users\\root\\Temp\\sub\\c.tmp"},
         {true, true, false, true, true}},
        {"this folder, and what lies below it, not a name that begins alike", false, 2, 1,
         {KeepKind::Folder, L"C:\\users\\root\\Temp\\sub"}, {true, true, false, false, true}},
        {"the folder of a top-level file, where no cleaned place is known: all of it", false, 0, 1,
         {KeepKind::Folder, L"C:\\users\\root\\Temp"},
         std::vector<bool>(5, false)},
        {"this value", true, 0, 0, {KeepKind::Value, L"HKEY_CURRENT_USER\\Software\\Tool\\Help"}, {true, false}},
    };
    for (const Case& c : cases) {
        // Every case gets its own items, record and form, since a keep alters the ticks and would
        // carry over. Folder sub takes items 2 and 3, the second through deeper, and leaves
        // subway.tmp; folder Temp takes all five.
        PlainItems items = c.values ? SomeValues() : SomeFiles();
        KeepRecord record;
        ItemListWindow form(items, record.Calls());
        // Runs the entry's action directly, without opening a menu on the screen. The form gets no
        // list of cleaned places, so the folder entry is there even for a.tmp.
        form.MenuFor(c.line).Items().at(static_cast<size_t>(c.entry)).onClick();
        ASSERT_EQ(record.saved.size(), 1u) << c.what;
        EXPECT_EQ(record.saved[0].Kind, c.saved.Kind) << c.what;
        EXPECT_EQ(record.saved[0].What, c.saved.What) << c.what;
        EXPECT_EQ(Ticks(items), c.ticks) << c.what;
        EXPECT_EQ(BoxOf(ListOf(form), c.line), 1) << c.what << ": drawn unticked";
    }
}

TEST(ItemList, NeitherCtrlANorItsBoxTicksAKeptLineAgain) {
    PlainItems items = SomeFiles();
    KeepRecord record;
    ItemListWindow form(items, record.Calls());
    form.List().Toggle(3);  // unticked first, then kept with its folder
    form.MenuFor(2).Items().at(1).onClick();
    // Ticking all must pass over items 2 and 3, both kept through the folder sub. Item 3 was
    // unticked before the keep, so this also shows that such a line is marked as kept and not
    // skipped.
    form.List().TickAll(true);
    form.List().Toggle(2);
    EXPECT_EQ(Ticks(items), (std::vector<bool>{true, true, false, false, true}));
}

TEST(ItemList, AKeepListThatCannotBeSavedSaysSoAndUnticksNothing) {
    PlainItems items = SomeFiles();
    KeepRecord record;
    record.refuse = true;
    ItemListWindow form(items, record.Calls());
    std::wstring told;
    // The form is never shown here, so RunModal does not fit. The message window turns its own
    // loop inside the click below, and the tick comes through that loop.
    steps = {[&] {
        HWND message = VisibleWindow(external::kMessageWindowClass);
        ASSERT_NE(message, nullptr) << "no message window";
        told = L"shown";
        // Closing the message window is what lets the click return; until then the test waits
        // inside it.
        PostMessageW(message, WM_CLOSE, 0, 0);
    }};
    nextStep = 0;
    // Has to run before the click, which blocks while the message is open.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    // Entry 1 keeps the whole Temp folder and would untick all five lines if it were saved, so a
    // single lost tick would show that the refusal was ignored.
    form.MenuFor(0).Items().at(1).onClick();
    KillTimer(nullptr, timer);
    EXPECT_EQ(told, L"shown");
    EXPECT_EQ(Ticks(items), std::vector<bool>(5, true));
}

TEST(ItemList, TheAppsKeyOpensTheMenuOfTheFocusedLineBelowIt) {
    PlainItems items = SomeFiles();
    ItemListWindow form(items);
    HWND list = ListOf(form);
    // Noted by the second step and checked after the form has closed, so a missing menu still lets
    // the script run to its end.
    bool menuShown = false;
    RunModal(form, {[&] {
                        Select(list, {3}, 3);
                        // What the system sends for the Apps key and Shift+F10.
                        PostMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
                    },
                    [&] {
                        // #32768 is the window class of the system's menus. This step runs inside
                        // the menu's own loop, while the handling of WM_CONTEXTMENU has not yet
                        // returned.
                        HWND menu = VisibleWindow(L"#32768");
                        menuShown = menu != nullptr;
                        if (menu) {
                            RECT placed, line{};
                            GetWindowRect(menu, &placed);
                            line.left = LVIR_BOUNDS;
                            SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&line));
                            // The line's rectangle comes in the list's client coordinates and the
                            // menu's in screen coordinates; they are compared on the screen.
                            MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&line), 2);
                            EXPECT_EQ(placed.top, line.bottom) << "just below the line";
                        }
                        // Ends the menu's loop, so the list's message handling returns and the
                        // form's loop goes on to the step that closes it.
                        EndMenu();
                    },
                    [&] { form.Close(); }});
    EXPECT_TRUE(menuShown) << "no menu for the Apps key";
    EXPECT_TRUE(Ticks(items) == std::vector<bool>(5, true));
}

// ---------------------------------------------------------------- order, keys, size

// The lines read in natural order; a tick, a keep and a copy go to the item
// shown on the line, whatever its place among the found items.
TEST(ItemList, LinesReadInNaturalOrderAndActOnTheItemShown) {
    // Found as chunk10, chunk2, Chunk1, cache-old and shown as items 2, 1, 0, 3: numbers compare
    // by value, case does not count, and what lies in the folder cache comes before cache-old.
    PlainItems items = PlainItems::Files({{L"C:\\users\\root\\Temp\\cache\\chunk10", 10},
                                          {L"C:\\users\\root\\Temp\\cache\\chunk2", 2},
                                          {L"C:\\users\\root\\Temp\\cache\\Chunk1", 1},
                                          {L"C:\\users\\root\\Temp\\cache-old.tmp", 3}});
    KeepRecord record;
    ItemListWindow form(items, record.Calls(), {}, DetailsSizeStore{});
    HWND list = ListOf(form);
    const std::vector<std::wstring> shown = {L"C:\\users\\root\\Temp\\cache\\Chunk1", L"C:\\users\\root\\Temp\\cache\\chunk2",
                                             L"C:\\users\\root\\Temp\\cache\\chunk10",
                                             L"C:\\users\\root\\Temp\\cache-old.tmp"};
    for (int line = 0; line < 4; ++line) EXPECT_EQ(ItemText(list, line, 0), shown[static_cast<size_t>(line)]) << line;
    EXPECT_EQ(ItemText(list, 1, 1), L"2 bytes");
    form.List().Toggle(1);  // chunk2, the second item found
    EXPECT_EQ(Ticks(items), (std::vector<bool>{true, false, true, true}));
    form.MenuFor(2).Items().at(0).onClick();  // keeps chunk10, the first found
    ASSERT_EQ(record.saved.size(), 1u);
    EXPECT_EQ(record.saved[0].What, shown[2]);
    EXPECT_EQ(ItemText(list, 2, 1), L"kept");
    Select(list, {0, 3}, 0);
    ASSERT_TRUE(form.List().CopySelected());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, shown[0] + L"\r\n" + shown[3] + L"\r\n");
}

// Home and End select the first and the last line and bring it into view;
// Left and Right scroll sideways only where the lines are wider than the list.
TEST(ItemList, HomeEndLeftAndRightMoveAsInAList) {
    std::vector<PlainItems::File> files;
    for (int i = 0; i < 80; ++i) files.push_back({L"C:\\users\\root\\Temp\\f" + std::to_wstring(i) + L".tmp", 1});
    PlainItems items = PlainItems::Files(std::move(files));
    ItemListWindow form(items, KeepCalls{}, {}, DetailsSizeStore{});
    HWND list = ListOf(form);
    const auto selected = [&] { return form.List().Selected(); };
    // The page counts only lines that fit completely, so a last line cut by the lower edge does
    // not pass as visible.
    const auto visible = [&](int line) {
        const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        return line >= top && line < top + page;
    };
    RunModal(form, {[&] { PostKey(list, VK_END); },
                    [&] {
                        EXPECT_EQ(selected(), std::vector<int>{79}) << "End";
                        EXPECT_EQ(form.List().FocusedLine(), 79);
                        EXPECT_TRUE(visible(79)) << "End scrolls to the last line";
                        PostKey(list, VK_HOME);
                    },
                    [&] {
                        EXPECT_EQ(selected(), std::vector<int>{0}) << "Home";
                        EXPECT_TRUE(visible(0)) << "Home scrolls to the first line";
                        PostKey(list, VK_RIGHT);
                    },
                    [&] {
                        EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0) << "the lines fit: Right does nothing";
                        EXPECT_EQ(selected(), std::vector<int>{0});
                        form.Close();
                    }});

    PlainItems wide = PlainItems::Values(
        {{L"HKEY_CURRENT_USER\\Software\\Tool: Path = C:\\" + std::wstring(300, L'x') + L"\\tool.exe",
          L"HKEY_CURRENT_USER\\Software\\Tool\\Path"}});
    ItemListWindow wideForm(wide, KeepCalls{}, {}, DetailsSizeStore{});
    HWND wideList = ListOf(wideForm);
    // The position after Right is kept until the last step, because Left has scrolled back by the
    // time both are judged.
    int scrolled = 0;
    RunModal(wideForm, {[&] { PostKey(wideList, VK_RIGHT); },
                        [&] {
                            scrolled = GetScrollPos(wideList, SB_HORZ);
                            PostKey(wideList, VK_LEFT);
                        },
                        [&] {
                            EXPECT_GT(scrolled, 0) << "Right scrolls a wider list";
                            EXPECT_EQ(GetScrollPos(wideList, SB_HORZ), 0) << "Left scrolls it back";
                            wideForm.Close();
                        }});
}

// The window opens at its kept size within the work area, the list and the
// button follow any size, maximised it fills the work area, and it keeps
// what it had when it closes.
TEST(ItemList, OpensAtItsKeptSizeFollowsResizingAndKeepsTheNewSize) {
    // The primary screen without the taskbar. The limits are taken from it and not written as
    // numbers, so the test runs on any screen size.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    struct Case {
        const char* what;
        // The text form of a size: width, height, and 1 if maximised or else 0.
        std::wstring kept;
        int width, height;
    };
    // A kept size is held between the smallest size and the work area: 9000 comes down to the
    // area, and 20 goes up to kDetailsMinWidth and kDetailsMinHeight.
    const Case cases[] = {
        {"nothing kept: as drawn", L"", 500, 600},
        {"kept", L"640,420,0", 640, 420},
        {"kept on a larger screen", L"9000,9000,0", areaWidth, areaHeight},
        {"kept smaller than the smallest", L"20,20,0", kDetailsMinWidth, kDetailsMinHeight},
    };
    for (const Case& c : cases) {
        PlainItems items = SomeFiles();
        std::vector<std::wstring> saved;
        // The store's functions refer to the case and to saved, both declared outside the form's
        // block, so they are still there when the form ends.
        DetailsSizeStore store{[&] { return c.kept; }, [&](const std::wstring& text) {
                                   saved.push_back(text);
                                   return true;
                               }};
        {
            ItemListWindow form(items, KeepCalls{}, {}, store);
            RECT window{};
            GetWindowRect(form.Handle(), &window);
            EXPECT_EQ(window.right - window.left, c.width) << c.what;
            EXPECT_EQ(window.bottom - window.top, c.height) << c.what;
            EXPECT_GE(window.left, area.left) << c.what;
            EXPECT_GE(window.top, area.top) << c.what;
            EXPECT_LE(window.right, area.right) << c.what;
            EXPECT_LE(window.bottom, area.bottom) << c.what;
        }
        // Checked after the form's block, so a write at its destruction would be seen too. Even a
        // size that had to be fitted to the screen is not written back.
        EXPECT_TRUE(saved.empty()) << c.what << ": the user changed nothing, nothing is written";
    }

    PlainItems items = SomeFiles();
    std::wstring saved;
    DetailsSizeStore store{[] { return std::wstring(); }, [&](const std::wstring& text) {
                               saved = text;
                               return true;
                           }};
    {
        ItemListWindow form(items, KeepCalls{}, {}, store);
        SetWindowPos(form.Handle(), nullptr, 0, 0, 700, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT list{};
        GetWindowRect(ListOf(form), &list);
        // The margins stay fixed: the list becomes 670 by 355, and the button's top goes to 412
        // and its left edge to (700 - 120) / 2 = 290.
        EXPECT_EQ(list.right - list.left, 700 - 30) << "the list follows the width";
        EXPECT_EQ(list.bottom - list.top, 450 - 95) << "and the height";
        EXPECT_EQ(form.Button().normal.Top(), 450 - 38) << "the button stays at the bottom";
        EXPECT_EQ(form.Button().normal.Left(), (700 - 120) / 2) << "in the middle";
        EXPECT_EQ(form.BackgroundPicture().Width(), 700) << "the skin follows";
        const int sizeWidth = static_cast<int>(SendMessageW(ListOf(form), LVM_GETCOLUMNWIDTH, 1, 0));
        const int pathWidth = static_cast<int>(SendMessageW(ListOf(form), LVM_GETCOLUMNWIDTH, 0, 0));
        RECT client{};
        GetClientRect(ListOf(form), &client);
        EXPECT_LE(pathWidth + sizeWidth, client.right) << "the sizes stay in view";
        EXPECT_GT(pathWidth + sizeWidth, client.right - GetSystemMetrics(SM_CXVSCROLL) - 4);
        EXPECT_EQ(form.SizeToKeep(), (DetailsSize{700, 450, false}));

        ShowWindow(form.Handle(), SW_MAXIMIZE);
        RECT window{};
        GetWindowRect(form.Handle(), &window);
        EXPECT_EQ(window.right - window.left, areaWidth) << "maximised: the work area's width";
        EXPECT_EQ(window.bottom - window.top, areaHeight) << "and height";
        // The size is that of the restored window and the flag stands beside it, so a window
        // opened maximised later can still return to 700 by 450.
        EXPECT_EQ(form.SizeToKeep(), (DetailsSize{700, 450, true})) << "the restored size kept with it";
        ShowWindow(form.Handle(), SW_HIDE);
    }
    // Read after the window was hidden and destroyed: neither loses the maximised state or
    // replaces the restored size by the work area's.
    EXPECT_EQ(saved, L"700,450,1");
}

// The list's text is as large as the screen's setting asks, 11 pixels at 96
// dots per inch (run at 144 by itemlist_144: 16 pixels), as the tick boxes
// and scroll bars the system draws in it are.
TEST(ItemList, TheListsTextFollowsTheScreensSetting) {
    wchar_t setting[16] = {};
    // GetEnvironmentVariableW returns 0 when the variable is not set, and the test then expects
    // the usual 96.
    const int dpi = GetEnvironmentVariableW(L"VL_TEST_DPI", setting, 16) ? _wtoi(setting) : 96;
    PlainItems items = SomeFiles();
    ItemListWindow form(items, KeepCalls{}, {}, DetailsSizeStore{});
    // The font belongs to the list, so the test only looks at it and does not delete it.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(ListOf(form), WM_GETFONT, 0, 0));
    LOGFONTW drawn{};
    ASSERT_TRUE(GetObjectW(font, sizeof(drawn), &drawn));
    // A negative lfHeight gives the height of the characters without the leading, hence the minus
    // sign. At 96 the expected value is 11 itself, at 192 it would be 22.
    EXPECT_EQ(-drawn.lfHeight, MulDiv(11, dpi, 96)) << "at " << dpi << " dots per inch";
}
