// The skinned dialogs as real windows: outline, drag band, the modal loop
// and its release, the information window's link and key, the item list,
// the message window, the registry editor walk, and the embedded artwork.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cleaning/locations/SystemLocations.h"
#include "resources/Art.h"
#include "ui/ItemListWindow.h"
#include "cleaning/Categories.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/MessageWindow.h"
#include "wingui/MessageLoop.h"
#include "support/NamedLabel.h"

namespace {

constexpr COLORREF kKey = RGB(146, 146, 146);

// Steps run one per timer tick while a modal loop turns; each gets the
// dialog's window.
std::vector<std::function<void(HWND)>> steps;
// Shared with the timer callback through globals, because a timer procedure gets no pointer of its
// own to carry context.
size_t nextStep = 0;
HWND dialog = nullptr;

// A timer without a window is delivered through message dispatch, so steps advance only while some
// loop turns. The HWND parameter is then null, which is why the global `dialog` is handed to the
// step.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // The index moves on before the step's body runs: if a step itself handles messages and
    // another tick arrives, the following step runs rather than the same one again.
    if (nextStep < steps.size()) steps[nextStep++](dialog);
    else KillTimer(nullptr, id);
}

// Returns how the dialog ended. Steps still left when it closes are never run, which lets a test
// put a failure report in its last step: it is reached only if the earlier input did not close the
// window.
wingui::ModalOutcome RunModal(wingui::Window& form, std::vector<std::function<void(HWND)>> script) {
    steps = std::move(script);
    nextStep = 0;
    dialog = form.Handle();
    // With a null window the system chooses the timer's id, so it must be kept for the KillTimer
    // below.
    UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    const wingui::ModalOutcome result = form.ShowModal();
    // Tick stops the timer only once the steps have run out; a dialog that closes sooner leaves it
    // ticking into later tests unless it is stopped here.
    KillTimer(nullptr, timer);
    return result;
}

// Takes client coordinates. The messages are posted, so they are handled by the modal loop after
// the calling step has returned, and in this order: the pointer arrives before the button goes
// down.
void Click(HWND hwnd, int x, int y) {
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A click on the information window's link as the mouse makes it; the link
// is centred, below the explanation.
// Clicks the middle of the window's first link, wherever its category puts it.
void ClickLink(CategoryInfoWindow& form) {
    // Only the height of the link is read from the label; x stays at 174, about the middle of the
    // 350 pixel wide window. The messages are sent, not posted, so the click is fully handled on
    // return and no loop is needed.
    const wingui::Label& link = testsupport::NamedLabel(form, "LinkLabel");
    const LPARAM at = MAKELPARAM(174, link.Top() + link.Height() / 2);
    SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form.Handle(), WM_LBUTTONUP, 0, at);
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height.
SIZE ClientSize(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

std::wstring WindowText(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// The offsets count from the window's outer corner. WM_NCHITTEST expects screen coordinates, hence
// the window's position is added first.
LRESULT HitTest(HWND hwnd, int dx, int dy) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + dx, r.top + dy));
}

// ---------------------------------------------------------------- every dialog

TEST(SkinnedDialogs, BorderlessAsLargeAsTheSkinCutOutAndDraggedAboveTheirThreshold) {
    const Locations where;
    CategoryInfoWindow info(where);
    PlainItems items;
    ItemListWindow list(items);
    MessageWindow message;
    struct Case {
        const char* what;
        HWND hwnd;
        SIZE size;
        const wchar_t* caption;
        // The first row that no longer drags: with 40, row 39 answers HTCAPTION and row 40
        // HTCLIENT.
        int threshold;
        bool sizable;  // a sizing frame the window draws none of, its edges the grips
    };
    const Case cases[] = {
        {"information", info.Handle(), {350, 300}, L"Information", 40, false},
        {"item list", list.Handle(), {500, 600}, L"Details", 32, true},
        {"message", message.Handle(), {350, 200}, L"Information", 40, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.hwnd, nullptr) << c.what;
        const LONG style = GetWindowLongW(c.hwnd, GWL_STYLE);
        // WS_CAPTION includes the border and dialog frame bits, so this rules out every ordinary
        // frame; WS_THICKFRAME is a separate bit and is checked on its own.
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_BORDER), 0) << c.what;
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizable) << c.what;
        RECT window;
        GetWindowRect(c.hwnd, &window);
        EXPECT_EQ(window.right - window.left, c.size.cx) << c.what;
        // Window and client width must both equal the skin's width, so even the sizable list gives
        // no pixels to a frame.
        EXPECT_EQ(ClientSize(c.hwnd).cx, c.size.cx) << c.what;
        EXPECT_EQ(ClientSize(c.hwnd).cy, c.size.cy) << c.what;
        EXPECT_EQ(WindowText(c.hwnd), c.caption) << c.what;

        // Centred on the desktop.
        EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - c.size.cx) / 2 +
                                   GetSystemMetrics(SM_XVIRTUALSCREEN)) << c.what;

        // The outline: corners cut, the inside kept.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies into a region that must exist already. A plain rectangle would come
        // back as SIMPLEREGION and a window without an outline as ERROR.
        EXPECT_EQ(GetWindowRgn(c.hwnd, region), COMPLEXREGION) << c.what;
        EXPECT_FALSE(PtInRegion(region, 0, 0)) << c.what;
        EXPECT_FALSE(PtInRegion(region, c.size.cx - 1, c.size.cy - 1)) << c.what;
        EXPECT_TRUE(PtInRegion(region, c.size.cx / 2, 0)) << c.what;
        EXPECT_TRUE(PtInRegion(region, c.size.cx / 2, c.size.cy / 2)) << c.what;
        // The copy belongs to the test, not to the window, so it is deleted on each pass.
        DeleteObject(region);

        // The drag band ends strictly above the threshold row.
        EXPECT_EQ(HitTest(c.hwnd, 100, 2), c.sizable ? HTTOP : HTCAPTION) << c.what;
        // Row 2 of the sizable list is its top grip, row 8 must already drag: the grip may take
        // only a thin strip off the band.
        EXPECT_EQ(HitTest(c.hwnd, 100, 8), HTCAPTION) << c.what;
        EXPECT_EQ(HitTest(c.hwnd, 100, c.threshold - 1), HTCAPTION) << c.what;
        EXPECT_EQ(HitTest(c.hwnd, 100, c.threshold), HTCLIENT) << c.what;
        // Thirty pixels in from the bottom right corner is ordinary client area, also in the list,
        // whose corner grip must not reach that far.
        EXPECT_EQ(HitTest(c.hwnd, c.size.cx - 30, c.size.cy - 30), HTCLIENT) << c.what;
    }
}

TEST(SkinnedDialogs, ModalLoopEndsOnCloseAndReleaseDestroysTheWindowOnceMessagesAreHandled) {
    auto form = std::make_unique<MessageWindow>();
    // Kept separately because the form is moved away below, while the handle is still needed to
    // ask whether the window exists.
    HWND hwnd = form->Handle();
    int hooked = 0;
    // A registered message has a number that no window message of the dialog shares, so the count
    // below can come only from this test.
    const UINT probe = RegisterWindowMessageW(L"VesperlockTestProbe");
    wingui::Application.OnMessage = [&](MSG& msg, bool&) {
        if (msg.message == probe) ++hooked;
    };
    wingui::ModalOutcome result = RunModal(*form, {
                                     [&](HWND h) {
                                         EXPECT_TRUE(IsWindowVisible(h));
                                         // Posted, since a sent message goes straight to the
                                         // window procedure and would not pass through the loop's
                                         // hook.
                                         PostMessageW(h, probe, 0, 0);
                                     },
                                     [](HWND h) { Click(h, 175, 175); },  // "Ok"
                                 });
    // The hook captures locals of this test by reference and the application object outlives them,
    // so it is taken off before they go.
    wingui::Application.OnMessage = nullptr;
    EXPECT_EQ(result, wingui::ModalOutcome::Cancelled);
    EXPECT_EQ(hooked, 1) << "the modal loop passes every message by the application's hook";
    EXPECT_FALSE(IsWindowVisible(hwnd));

    // Ownership passes to Release, but destruction waits for the message queue: the window still
    // exists right after the call and is gone after ProcessMessages.
    wingui::Window::Release(std::move(form));
    EXPECT_TRUE(IsWindow(hwnd)) << "released only once the queued messages are handled";
    wingui::Application.ProcessMessages();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(SkinnedDialogs, ATerminatedApplicationEndsTheModalLoopAsCancelled) {
    MessageWindow form;
    // A visible, enabled top-level window beside the dialog, to show that the modal loop disables
    // it and enables it again even when it ends by termination.
    HWND other = CreateWindowExW(0, L"STATIC", L"opener", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    wingui::ModalOutcome result = RunModal(form, {[&](HWND) {
                                     EXPECT_FALSE(IsWindowEnabled(other)) << "other windows take no input";
                                     wingui::Application.Terminate();
                                 }});
    EXPECT_EQ(result, wingui::ModalOutcome::Cancelled);
    EXPECT_TRUE(wingui::Application.Terminated());
    EXPECT_TRUE(IsWindowEnabled(other));
    DestroyWindow(other);
    // The application object is shared by the tests of this process and has just been terminated;
    // it is initialised again before later tests run their modal loops.
    wingui::Application.Initialize(GetModuleHandleW(nullptr));
}

// ---------------------------------------------------------------- information window

struct ShellRecord {
    std::vector<std::wstring> opened;  // "owner|verb|file|parameters|folder|show"
    std::vector<std::wstring> regedit;
    // Each line is "verb|file|show|mask", with the mask in hexadecimal.
    std::vector<std::wstring> started;
};
// The fakes are plain functions without a context argument, so they reach the running test's
// record through this pointer. The fixture sets it; outside the fixture it is null and the fakes
// must not be called.
ShellRecord* shell = nullptr;

HINSTANCE WINAPI FakeShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                  INT show) {
    wchar_t line[512];
    // Null arguments are written as "(null)", so a test can tell a missing argument from an empty
    // string.
    swprintf(line, 512, L"%p|%ls|%ls|%ls|%ls|%d", static_cast<void*>(owner), verb ? verb : L"(null)",
             file ? file : L"(null)", parameters ? parameters : L"(null)", folder ? folder : L"(null)", show);
    shell->opened.push_back(line);
    // ShellExecute reports success by a value above 32.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
void FakeOpenRegeditAt(const std::wstring& path) { shell->regedit.push_back(path); }
// Reports a failed start and gives no process handle, so the caller has no editor to wait for and
// no keys to send. Verb and file are formatted without a null check and must be set.
BOOL WINAPI FakeShellExecuteEx(SHELLEXECUTEINFOW* info) {
    wchar_t line[512];
    swprintf(line, 512, L"%ls|%ls|%d|%lx", info->lpVerb, info->lpFile, info->nShow,
             static_cast<unsigned long>(info->fMask));
    shell->started.push_back(line);
    info->hProcess = nullptr;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

class InformationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        shell = &record;
        where_.RecentDir = L"C:\\users\\nobody\\Recent\\";
    }
    void TearDown() override { shell = nullptr; }
    // Builds the line FakeShellExecute would record, so both formats must change together. The
    // final 1 is SW_SHOWNORMAL.
    std::wstring Opened(HWND owner, const std::wstring& file) {
        wchar_t line[512];
        swprintf(line, 512, L"%p|open|%ls|(null)|(null)|1", static_cast<void*>(owner), file.c_str());
        return line;
    }
    ShellRecord record;
    const ShellCalls fakes{&FakeShellExecute, &FakeShellExecuteEx, &FakeOpenRegeditAt};
    Locations where_;  // every location list empty
};

TEST_F(InformationWindow, LinkPerModeWithEmptyLocationLists) {
    const std::wstring mru =
        L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
    for (int mode = 0; mode <= kCategoryCount + 1; ++mode) {
        // Emptied in place: `shell` points at this member, so the fakes keep writing to the same
        // object.
        record = ShellRecord{};
        CategoryInfoWindow form(where_, fakes);
        // Mode 0: no category set yet; one past the last: none that exists.
        if (mode != 0) form.SetCategory(mode, categories::Caption(mode));
        ClickLink(form);
        const std::vector<std::wstring> none;
        // Category 6 opens a single folder that is not taken from a list, so it works although
        // every list is empty.
        if (mode == 6) EXPECT_EQ(record.opened, std::vector<std::wstring>{Opened(form.Handle(), where_.RecentDir)});
        else EXPECT_EQ(record.opened, none) << "mode " << mode;
        // Category 7 leads to a registry key instead of a folder and therefore goes to the
        // registry editor call.
        if (mode == 7) EXPECT_EQ(record.regedit, std::vector<std::wstring>{mru});
        else EXPECT_EQ(record.regedit, none) << "mode " << mode;
        EXPECT_TRUE(IsWindow(form.Handle()));
        EXPECT_EQ(form.Outcome(), wingui::ModalOutcome::Pending) << "the window stays";
    }
}

TEST_F(InformationWindow, LinkOpensTheFirstFolderOfTheCategory) {
    where_.FirefoxCacheDirs.Add(L"C:\\ff\\one\\");
    where_.FirefoxCacheDirs.Add(L"C:\\ff\\two\\");
    CategoryInfoWindow form(where_, fakes);
    form.SetCategory(3, categories::Caption(3));
    ClickLink(form);
    form.SetCategory(4, categories::Caption(4));  // Chrome: still empty
    ClickLink(form);
    // One entry for two clicks: the second Firefox folder is not opened, and after the change to
    // category 4 the link must not keep the earlier category's folder.
    EXPECT_EQ(record.opened, std::vector<std::wstring>{Opened(form.Handle(), L"C:\\ff\\one\\")});
}

TEST_F(InformationWindow, EscClosesItAndTheOpenerFillsTitleTextAndLink) {
    CategoryInfoWindow form(where_, fakes);
    form.SetCategory(4, L"Chrome cache");
    wingui::ModalOutcome result = RunModal(form, {[](HWND h) { PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 0); }});
    EXPECT_EQ(result, wingui::ModalOutcome::Cancelled);
    const wingui::Label& title = testsupport::NamedLabel(form, "ActionLabel");
    EXPECT_EQ(title.Caption(), L"Chrome cache");
    EXPECT_GT(title.Width(), 40) << "the title is sized to its text";
    EXPECT_EQ(testsupport::NamedLabel(form, "LinkLabel").Caption(), L"Click here to see the Chrome cache");

    // Enter presses the one button; other keys leave the window open.
    CategoryInfoWindow second(where_, fakes);
    // The check that Space left the window open waits for the next tick, when the posted key has
    // been handled. The last step is reached only if Enter failed; its click on the button ends
    // the loop so that the test does not hang.
    result = RunModal(second, {[](HWND h) { PostMessageW(h, WM_KEYDOWN, VK_SPACE, 0); },
                               [](HWND h) {
                                   EXPECT_TRUE(IsWindowVisible(h));
                                   PostMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
                               },
                               [](HWND h) {
                                   ADD_FAILURE() << "Enter did not close the information window";
                                   Click(h, 175, 270);
                               }});
    EXPECT_EQ(result, wingui::ModalOutcome::Cancelled);
}

TEST_F(InformationWindow, RegistryEditorIsStartedByItsFullPathWhenNoneRuns) {
    // A registry editor already open on the machine would take the other branch, which walks the
    // running editor, so the test stops here in that case.
    ASSERT_EQ(FindWindowW(L"RegEdit_RegEdit", nullptr), nullptr);
    OpenRegeditAt(L"HKEY_CURRENT_USER\\Software", fakes);
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::wstring path = windows;
    // The Windows directory has no trailing backslash unless it is a drive's root, so one is added
    // only where it is lacking.
    if (path.back() != L'\\') path += L'\\';
    // The trailing fields are SW_SHOWNORMAL and mask 0x40, SEE_MASK_NOCLOSEPROCESS, which asks for
    // the handle of the started process.
    EXPECT_EQ(record.started, std::vector<std::wstring>{L"open|" + path + L"regedit.exe|1|40"});
}

// A stand-in editor: a main window of the editor's class with a key tree
// that records the key strokes it receives.
std::vector<std::wstring> strokes;
// Left and Right become "<" and ">", any other key "?", and characters are kept as they are, so
// one list shows keys and typed text in the order received.
LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) strokes.push_back(wParam == VK_LEFT ? L"<" : wParam == VK_RIGHT ? L">" : L"?");
    if (msg == WM_CHAR) strokes.push_back(std::wstring(1, static_cast<wchar_t>(wParam)));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(InformationWindow, RunningRegistryEditorIsRestoredAndWalkedFromTheRoot) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RegEdit_RegEdit";
    RegisterClassW(&wc);
    wc.lpfnWndProc = &TreeProc;
    wc.lpszClassName = L"SysTreeView32";
    // A class the program registers itself is found before a global one of the same name, so the
    // child created below uses TreeProc and not the real tree control.
    RegisterClassW(&wc);
    // Created without WS_VISIBLE, so its being visible after the call shows that OpenRegeditAt
    // restored it.
    HWND editor = CreateWindowExW(0, L"RegEdit_RegEdit", L"Registry", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    // A child of another class beside the tree: the key strokes have to go to the window of the
    // tree's class, not to just any child.
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, editor, nullptr, wc.hInstance, nullptr);
    CreateWindowExW(0, L"SysTreeView32", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, editor, nullptr, wc.hInstance,
                    nullptr);
    strokes.clear();
    OpenRegeditAt(L"HKEY_CURRENT_USER\\Software\\A", fakes);

    EXPECT_TRUE(record.started.empty()) << "no second editor";
    EXPECT_TRUE(IsWindowVisible(editor));
    // Thirty Lefts climb to the root from wherever the selection stood. Each part of the path is
    // then preceded by a Right that opens its parent and typed letter by letter, with no Right
    // after the last: 30 + 1 + 17 + 1 + 8 + 1 + 1 = 59 strokes.
    std::vector<std::wstring> expected(30, L"<");
    expected.push_back(L">");
    for (wchar_t c : std::wstring(L"HKEY_CURRENT_USER")) expected.push_back(std::wstring(1, c));
    expected.push_back(L">");
    for (wchar_t c : std::wstring(L"Software")) expected.push_back(std::wstring(1, c));
    expected.push_back(L">");
    expected.push_back(L"A");
    // Compared with no message loop in between, so every stroke must have been delivered by the
    // time OpenRegeditAt returns.
    EXPECT_EQ(strokes, expected);
    // Takes the child windows with it, and keeps the test that expects no running editor from
    // finding this one.
    DestroyWindow(editor);
}

// ---------------------------------------------------------------- item list and message

TEST(ItemListWindow, EscInTheListClosesTheWindowAsItsButtonDoes) {
    PlainItems items = PlainItems::Files({{L"C:\\users\\root\\Temp\\b.tmp", 1}});
    ItemListWindow form(items);
    HWND list = form.List().Handle();
    wingui::ModalOutcome result = RunModal(form, {[list](HWND h) {
                                     EXPECT_EQ(GetFocus(), list) << "the list has the focus";
                                     // The key goes to the focused list and not to the form, as
                                     // real typing would, so the window must act on Esc pressed in
                                     // its child.
                                     PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
                                 },
                                 [](HWND h) {
                                     ADD_FAILURE() << "Esc did not close the item list";
                                     Click(h, 240, 570);
                                 }});
    EXPECT_EQ(result, wingui::ModalOutcome::Cancelled);
}

TEST(MessageWindow, ButtonLightsUnderTheMouseAndTheMessageIsShown) {
    MessageWindow form;
    form.SetMessage(L"You have nothing to view");
    EXPECT_EQ(form.Button().caption.Caption(), L"Ok");
    // The label keeps a fixed 300 by 80 area after the message is set, unlike the information
    // window's title, which is sized to its text.
    EXPECT_EQ(testsupport::NamedLabel(form, "InfoLabel").Width(), 300);
    EXPECT_EQ(testsupport::NamedLabel(form, "InfoLabel").Height(), 80);
    SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(120, 165));
    EXPECT_TRUE(form.Button().highlighted.Visible());
    EXPECT_FALSE(form.Button().normal.Visible());
    // Outside the button: the two pictures must swap back, so that exactly one of them shows at
    // any time.
    SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 140));
    EXPECT_FALSE(form.Button().highlighted.Visible());
    EXPECT_TRUE(form.Button().normal.Visible());
}

TEST(Fonts, SegoeUiFallsBackToTheSystemsUserInterfaceFont) {
    NONCLIENTMETRICSW metrics{};
    // The size must be filled in before the call; SystemParametersInfo uses it to tell which
    // layout of the structure the caller has.
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_EQ(wingui::ResolveFontName(L"No Such Face At All"), metrics.lfMessageFont.lfFaceName);
    const std::wstring segoe = wingui::ResolveFontName(L"Segoe UI");
    // Either answer is right, depending on whether the machine has Segoe UI installed.
    EXPECT_TRUE(segoe == L"Segoe UI" || segoe == metrics.lfMessageFont.lfFaceName) << segoe.c_str();
}

// ---------------------------------------------------------------- artwork

TEST(Artwork, EveryPictureHasItsSizeAndEverySkinItsKeyColour) {
    struct Case {
        int id;
        int width, height;
        // Set for window backgrounds, whose key colour marks what lies outside the outline; the
        // other pictures are checked for size and depth only.
        bool skin;
    };
    const Case cases[] = {
        {ART_SKIN_CLEANER, 500, 320, true}, {ART_SKIN_DETAILS, 500, 600, true}, {ART_SKIN_ABOUT, 410, 235, true},
        {ART_SKIN_WIZARD, 400, 400, true},  {ART_SKIN_INFO, 350, 300, true},    {ART_SKIN_MESSAGE, 350, 200, true},
        {ART_SKIN_PAGE, 400, 366, false},   {ART_BUTTON_NORMAL, 116, 26, false}, {ART_BUTTON_HOT, 116, 26, false},
        {ART_DOT_OFF, 12, 12, false},       {ART_DOT_ON, 12, 12, false},        {ART_ARROW_BACK, 30, 30, false},
        {ART_ARROW_NEXT, 30, 30, false},    {ART_CLOSE, 22, 21, false},         {ART_LOGO, 72, 72, false},
    };
    for (const Case& c : cases) {
        auto bitmap = wingui::Bitmap::FromResource(c.id);
        ASSERT_TRUE(bitmap) << c.id;
        BITMAP info{};
        GetObjectW(bitmap->Handle(), sizeof(info), &info);
        EXPECT_EQ(info.bmBitsPixel, 24) << c.id;
        EXPECT_EQ(bitmap->Width(), c.width) << c.id;
        EXPECT_EQ(bitmap->Height(), c.height) << c.id;
        if (!c.skin) continue;
        wingui::PixelBuffer pixels = bitmap->Pixels();
        // 0x92 is 146. All three channels are equal, so the value reads the same in red-first and
        // blue-first order.
        const std::uint32_t key = 0x929292;
        EXPECT_EQ(pixels.At(1, 1), key) << c.id;
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_EQ(pixels.At(x, y), key) << c.id << " corner " << x << "," << y;
        EXPECT_NE(pixels.At(c.width / 2, c.height / 2), key) << c.id;
        // The middle of the top edge must be picture, not key, in line with the dialogs' outlines,
        // which keep that point while cutting the corners.
        EXPECT_NE(pixels.At(c.width / 2, 0), key) << c.id;
        (void)kKey;
    }
}

}  // namespace
