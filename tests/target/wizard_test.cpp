// The setup wizard as a real window under Wine: its first-run marker, the
// three pages and the moves between them, both "Apply" buttons with the mask
// and the autostart entry they store, the "Start with Windows" box, the
// "Details" links, the drag band and the lit buttons; and the check box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/Settings.h"
#include "ui/SetupWizard.h"
#include "cleaning/Categories.h"
#include "wingui/MessageLoop.h"
#include "win32/KnownFolders.h"
#include "base/ExternalNames.h"

using namespace testsupport;

namespace {

// DeleteTree removes this key with all its values before each test, so anything found in it
// afterwards came from the test or from the wizard itself.
const std::wstring kSettings = L"SOFTWARE\\Orrinvale\\Vesperlock";
// Other programs keep their entries in this key too, so the tests delete just the one value they
// work with and leave the key in place.
const std::wstring kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kSaved = L"Options are saved!";
const std::wstring kNotSaved = L"The options could not be saved.";

// Places on a page, in page coordinates.
constexpr POINT kButtonCaption{198, 338};
constexpr POINT kButtonFace{145, 340};  // on the pictures, left of the caption
constexpr POINT kBackArrow{23, 339};
constexpr POINT kNextArrow{375, 339};
// It lies 22 pixels above the caption's point, outside the button, so moving the mouse here takes
// it off the button without leaving the page.
constexpr POINT kPageBackground{200, 318};
// The rows are 24 pixels apart from y 48, and 6 more pixels reach into the link. Category 1 gives
// y 54, category 4 gives 126 and category 7 gives 198.
POINT DetailsLinkAt(int category) { return {322, 48 + 24 * (category - 1) + 6}; }

// What the wizard opened besides itself.
std::vector<std::wstring> messages;
// The recorders below are free functions with no object of their own, so what they note is kept at
// namespace level. SetUp clears both lists, since they would otherwise carry over from one test to
// the next.
std::vector<std::pair<int, std::wstring>> infos;
void RecordMessage(const std::wstring& text) { messages.push_back(text); }
void RecordInfo(int category, const std::wstring& title, const Locations&) { infos.emplace_back(category, title); }

// Calls the window procedure directly with client coordinates; the real cursor stays where it is.
// The window answers as if the mouse were there, even when another page lies in front of it.
void MouseMove(HWND hwnd, POINT at) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y)); }

// A click as the mouse makes it, handled before the call returns.
void Click(HWND hwnd, POINT at) {
    // A real mouse arrives before it presses. The move lets the button under the point change to
    // its lit picture first, so the press meets the same control as it would for a user.
    MouseMove(hwnd, at);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// A click queued for the modal loop, for clicks that open a window of their own.
void PostClick(HWND hwnd, POINT at) {
    // Posting returns at once, so the step that queues the click ends before the click is handled.
    // With SendMessage the step would still be running while the window it opened turned a loop of
    // its own.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// The user clicks a check box: the system's button reports it to its parent.
void UserClick(const wingui::CheckBox& box) { SendMessageW(box.Handle(), BM_CLICK, 0, 0); }

// The window of each page.
HWND WelcomePage(SetupWizard& form) { return form.Panel(wizard::Page::Welcome).Handle(); }
HWND CategoriesPage(SetupWizard& form) { return form.Panel(wizard::Page::Categories).Handle(); }
HWND StartupPage(SetupWizard& form) { return form.Panel(wizard::Page::Startup).Handle(); }

// Steps run one per timer tick while a modal loop turns.
std::vector<std::function<void()>> steps;
// Index of the step to run next. It is shared with the timer callback, which gets no context
// pointer, so just one script can run at a time.
size_t nextStep = 0;
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // The index moves on before the step is called. If a step turns a message loop itself, the
    // next tick therefore starts the following step and not the same one again.
    if (nextStep < steps.size()) steps[nextStep++]();
    else KillTimer(nullptr, id);
}

// Shows the form modally and runs the steps inside its loop. True when the
// form closed by itself before the steps ran out; otherwise it is closed.
bool ClosedByItself(wingui::Window& form, std::vector<std::function<void()>> script) {
    // Stays false when the form closes early, because the step that sets it comes last and then
    // never runs.
    bool stillOpen = false;
    // This last step closes a form that is still open, so ShowModal returns even when nothing in
    // the script closes it. It also records that the form had to be closed from outside.
    script.push_back([&] {
        stillOpen = true;
        form.Close();
    });
    steps = std::move(script);
    nextStep = 0;
    // A timer without a window gets its id from the system, so the returned value is the one to
    // kill. Windows hands out timer messages after posted ones, so a click queued by one step is
    // handled before the next step begins.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    form.ShowModal();
    // When the form closes early, Tick has not yet reached the end of the script and its timer
    // still runs. Left alive, it could call the remaining steps later, after the locals they refer
    // to are gone.
    KillTimer(nullptr, timer);
    return !stillOpen;
}

// Reads a string value of the user's 64-bit view. A value that cannot be read comes back as
// "(absent)", which makes a failed comparison easy to understand; the type is then left untouched.
std::wstring ReadString(const std::wstring& key, const std::wstring& name, DWORD* type = nullptr) {
    DWORD t = 0;
    std::vector<BYTE> data;
    if (!ReadRawValue(HKEY_CURRENT_USER, key, name, t, data)) return L"(absent)";
    if (type) *type = t;
    // The registry's bytes may include the terminating null. Going through c_str() cuts the text
    // at the first null, so the result compares equal to a plain literal.
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t)).c_str();
}

// Does nothing when the key or the value is missing, so tests can call it without knowing what an
// earlier one left behind.
void DeleteValue(const std::wstring& key, const std::wstring& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle) == ERROR_SUCCESS) {
        RegDeleteValueW(handle, name.c_str());
        RegCloseKey(handle);
    }
}

// Lists the names of all values directly in the key. A key that cannot be opened gives an empty
// list, the same as a key without values.
std::vector<std::wstring> ValueNames(const std::wstring& key) {
    std::vector<std::wstring> names;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) != ERROR_SUCCESS)
        return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumValueW reads the buffer size from this variable and writes the name's length back
        // into it. It must be set again each round, or a short name would leave too small a size
        // for the next one.
        DWORD length = 256;
        // The loop has no count of its own: the error returned past the last value ends it. Any
        // other error ends it as well, with the names gathered so far.
        if (RegEnumValueW(handle, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(handle);
    return names;
}

// The wizard runs inside the test process, so the running program whose path it stores is the test
// executable. This builds the same text to compare the autostart entry with.
std::wstring QuotedSelf() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return L"\"" + std::wstring(path) + L"\"";
}

// Gives each test a clean registry, empty records and its own settings. The helpers read the form
// both through its own interface and through its windows, so a difference between the two shows up
// as a failure.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        DeleteValue(kRun, L"Dusklatch");
        messages.clear();
        infos.clear();
    }

    const Locations where_;  // what the category information links would open

    // The page whose panel is in front where the pages lie, 1 to 3.
    static int FrontPage(SetupWizard& form) {
        // The panels all start at y 34 and are 400 by 366, so this point lies inside each of them.
        // The window found there is thus decided by their stacking order alone.
        POINT inside{200, 200};
        HWND front = ChildWindowFromPointEx(form.Handle(), inside, CWP_SKIPINVISIBLE);
        // The answer comes from the windows themselves; 0 means that none of the three pages lies
        // at the point.
        const int page = front == WelcomePage(form) ? 1 : front == CategoriesPage(form) ? 2
                       : front == StartupPage(form) ? 3 : 0;
        // A mismatch is reported but does not stop the helper, which still returns what the
        // windows show.
        EXPECT_EQ(page, static_cast<int>(form.ActivePage())) << "the page the form believes in front";
        return page;
    }

    // Page 2's boxes as a mask, checking that each window shows its state.
    static std::wstring Boxes(SetupWizard& form) {
        // The first character stands for box 1. With boxes 1 and 3 ticked the result is "1010000".
        std::wstring mask;
        for (int k = 1; k <= 7; ++k) {
            const wingui::CheckBox& box = form.Box(k);
            // Asks the button window for its state, which is kept apart from the object's own
            // Checked(). A box that updates one and forgets the other is caught wherever a test
            // reads the mask.
            const LRESULT shown = SendMessageW(box.Handle(), BM_GETCHECK, 0, 0);
            EXPECT_EQ(shown, box.Checked() ? BST_CHECKED : BST_UNCHECKED);
            mask += box.Checked() ? L'1' : L'0';
        }
        return mask;
    }

    static const wingui::CheckBox& Box(SetupWizard& form, int category) { return form.Box(category); }

    // The wizard writes its saved choices into this very object. Tests change it before or after
    // building a form and read it back afterwards, so it has to outlive the form.
    Settings settings{.Mask = L"1111111", .StartWithWindows = false};
    // Passed to a form, these record messages and information requests instead of opening windows.
    // A test that leaves them out gets the real windows, which are modal and must be closed by its
    // script.
    const WizardCalls fakes{&RecordMessage, &RecordInfo};
};

// ---------------------------------------------------------------- window and creation

TEST_F(Wizard, ABorderlessSkinnedWindowWithThreeStackedPagesPage1InFront) {
    SetupWizard form(settings, where_, fakes);
    HWND hwnd = form.Handle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER), 0);
    wchar_t caption[32] = {};
    GetWindowTextW(hwnd, caption, 32);
    EXPECT_STREQ(caption, L"Wizard");
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 400);
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2) << "centred on the screen";
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 400) / 2);

    // GetWindowRgn copies into a region that already exists, so an empty one is made first. The
    // copy belongs to the test, which deletes it below.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // COMPLEXREGION means that the shape is more than one rectangle. The two corner points outside
    // it and the middle of the top edge inside it show where it is cut.
    EXPECT_EQ(GetWindowRgn(hwnd, region), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 399, 399)) << "the pages do not fill the cut corners";
    EXPECT_TRUE(PtInRegion(region, 200, 0));
    DeleteObject(region);

    for (wizard::Page page : {wizard::Page::Welcome, wizard::Page::Categories, wizard::Page::Startup}) {
        const wingui::PagePanel* panel = &form.Panel(page);
        ASSERT_NE(panel->Handle(), nullptr);
        EXPECT_EQ(GetParent(panel->Handle()), hwnd);
        EXPECT_TRUE(GetWindowLongW(panel->Handle(), GWL_STYLE) & WS_CHILD);
        RECT r;
        GetWindowRect(panel->Handle(), &r);
        // Both rectangles are in screen coordinates, so the differences give the place inside the
        // form. The page starts below the title strip, and 34 + 366 reaches the form's full height
        // of 400.
        EXPECT_EQ(r.left - window.left, 0);
        EXPECT_EQ(r.top - window.top, 34);
        EXPECT_EQ(r.right - r.left, 400);
        EXPECT_EQ(r.bottom - r.top, 366);
    }
    EXPECT_EQ(FrontPage(form), 1);
    EXPECT_FALSE(form.StartupChanged);

    // Real check boxes, captioned with the categories, all cleared.
    for (int k = 1; k <= 7; ++k) {
        HWND box = Box(form, k).Handle();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetParent(box), CategoriesPage(form));
        wchar_t text[64] = {};
        GetWindowTextW(box, text, 64);
        EXPECT_EQ(std::wstring(text), categories::Caption(k));
        // A BS_CHECKBOX button does not flip its own state when clicked, unlike BS_AUTOCHECKBOX.
        // The program's code has to set the tick, which is why Boxes compares the window with the
        // object.
        EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK, BS_CHECKBOX);
        RECT r;
        GetWindowRect(box, &r);
        EXPECT_GE(r.right - r.left, 180) << "at least as wide as designed, wider when the caption needs it";
        EXPECT_LE(r.right - r.left, 296) << "clear of the Details links";
        EXPECT_EQ(r.bottom - r.top, 17);
    }
    // The mask in the settings is all ones here, yet the boxes are clear: creation does not load
    // them. They are filled on the way to page 2.
    EXPECT_EQ(Boxes(form), L"0000000");
    EXPECT_EQ(GetParent(form.StartupBox().Handle()), StartupPage(form));
    EXPECT_FALSE(form.StartupBox().Checked());
}

TEST_F(Wizard, CreationWritesTheFirstRunMarkerOnlyWhenItIsAbsent) {
    struct Case {
        const char* what;
        std::function<void()> before;
        DWORD type;
        std::vector<BYTE> data;
    };
    const DWORD one = 1;
    // An existing marker is kept whatever its type or content; only a missing one is written, as a
    // DWORD 0. The bytes are the raw registry data, so "seen" is five UTF-16 units with its null,
    // ten bytes in all.
    const Case cases[] = {
        {"absent", [] {}, REG_DWORD, {0, 0, 0, 0}},
        {"a string", [] { SetString(HKEY_CURRENT_USER, kSettings, L"Wizard", L"seen"); }, REG_SZ,
         {'s', 0, 'e', 0, 'e', 0, 'n', 0, 0, 0}},
        {"a DWORD 1", [&] { SetRawValue(HKEY_CURRENT_USER, kSettings, L"Wizard", REG_DWORD, &one, 4); }, REG_DWORD,
         {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form of the case before has left its marker, so the key is removed again before this
        // case sets up its own start.
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        c.before();
        SetupWizard form(settings, where_, fakes);
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kSettings, L"Wizard", type, data));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(ValueNames(kSettings), std::vector<std::wstring>{L"Wizard"}) << "nothing else is written";
    }
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
}

TEST_F(Wizard, TheCloseButtonClosesOnAnyPageAndSavesNothing) {
    settings.Mask = L"1010101";
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        SetupWizard form(settings, where_, fakes);
        // Each page needs the moves of the one before it: page 1 adds no step, page 2 one and page
        // 3 two. The same closing step then follows for all of them.
        std::vector<std::function<void()>> script;
        if (page >= 2)
            script.push_back([&] {
                Click(WelcomePage(form), kButtonCaption);
                // Leaves a choice that differs from the stored mask. Without it, a close button
                // that saved the boxes could go unnoticed.
                UserClick(form.Box(2));
            });
        if (page == 3)
            script.push_back([&] {
                Click(CategoriesPage(form), kNextArrow);
                UserClick(form.StartupBox());
            });
        script.push_back([&] {
            EXPECT_EQ(FrontPage(form), page);
            EXPECT_TRUE(IsWindowVisible(form.Handle()));
            // The cross belongs to the form and lies in the strip above the pages, so the click
            // goes to the form's window and not to a panel.
            PostClick(form.Handle(), {381, 12});
        });
        EXPECT_TRUE(ClosedByItself(form, script));
        EXPECT_FALSE(IsWindowVisible(form.Handle()));
        EXPECT_EQ(ValueNames(kSettings), std::vector<std::wstring>{L"Wizard"});
        EXPECT_EQ(settings.Mask, L"1010101");
        EXPECT_FALSE(settings.StartWithWindows);
        EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(Wizard, TheDragBandIsTheTitleStripLeftOfTheCloseButton) {
    SetupWizard form(settings, where_, fakes);
    RECT r;
    GetWindowRect(form.Handle(), &r);
    struct Case {
        int x, y;
        LRESULT expected;
    };
    // The points sit on both sides of the band's edges: x 361 still drags and x 362 does not, y 39
    // still drags and y 40 does not. WM_NCHITTEST carries screen coordinates, hence the window's
    // corner added to each.
    const Case cases[] = {
        {5, 2, HTCAPTION},    {30, 10, HTCAPTION},  // on the title text
        {361, 33, HTCAPTION}, {361, 39, HTCAPTION}, // the form's own rule reaches y 39
        {362, 10, HTCLIENT},  {381, 12, HTCLIENT},  // the close button stays clickable
        {100, 40, HTCLIENT},  {200, 300, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y)), c.expected)
            << c.x << "," << c.y;

    // From y 34 down the page in front takes the point and its own hit test.
    for (POINT at : {POINT{100, 34}, POINT{100, 39}}) {
        // Sent straight to the form, y 34 to 39 counts as caption, but a real mouse meets the
        // topmost child window first. That child is the page, which answers as client area, so the
        // drag band in practice ends where the page begins.
        HWND child = ChildWindowFromPointEx(form.Handle(), at, CWP_SKIPINVISIBLE);
        EXPECT_EQ(child, WelcomePage(form)) << at.y;
        EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(r.left + at.x, r.top + at.y)), HTCLIENT) << at.y;
    }
}

// ---------------------------------------------------------------- pages

TEST_F(Wizard, NextAndBackArrowsKeepOrReloadTheBoxes) {
    // Only '1' ticks a box. The 'x' in second place shows as a clear one, so this mask appears on
    // page 2 as 1001110.
    settings.Mask = L"1x01110";
    SetupWizard form(settings, where_, fakes);
    struct Case {
        const char* action;
        std::function<void()> act;
        int page;
        const wchar_t* boxes;
    };
    // The cases share one form, so each starts where the last one ended. Both ways into page 2
    // load the stored mask again: Next turns 0001110 back into 1001110, and the back arrow of page
    // 3 drops the tick on box 2. Leaving page 2 changes no box.
    const Case cases[] = {
        {"Next on page 1", [&] { Click(WelcomePage(form), kButtonCaption); }, 2, L"1001110"},
        {"box 1 cleared", [&] { UserClick(form.Box(1)); }, 2, L"0001110"},
        {"back arrow of page 2", [&] { Click(CategoriesPage(form), kBackArrow); }, 1, L"0001110"},
        {"Next again", [&] { Click(WelcomePage(form), kButtonFace); }, 2, L"1001110"},
        {"box 2 ticked", [&] { UserClick(form.Box(2)); }, 2, L"1101110"},
        {"next arrow of page 2", [&] { Click(CategoriesPage(form), kNextArrow); }, 3, L"1101110"},
        {"back arrow of page 3", [&] { Click(StartupPage(form), kBackArrow); }, 2, L"1001110"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(FrontPage(form), c.page) << c.action;
        EXPECT_EQ(Boxes(form), c.boxes) << c.action;
    }
    EXPECT_EQ(settings.Mask, L"1x01110") << "moving saves nothing";
    EXPECT_EQ(ValueNames(kSettings), std::vector<std::wstring>{L"Wizard"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(Wizard, Page2ApplySavesTheMaskAndReportsOnceFromEveryPartOfItsButton) {
    struct Case {
        const char* part;
        POINT at;
        bool litFirst;
        std::vector<int> toggled;
        const wchar_t* mask;
    };
    // Each case starts from seven ticks. Toggling boxes 2 and 7 gives 1011110, toggling all seven
    // gives 0000000, and toggling none saves the mask as it was.
    const Case cases[] = {
        {"normal face", kButtonFace, false, {2, 7}, L"1011110"},
        {"caption", kButtonCaption, false, {1, 2, 3, 4, 5, 6, 7}, L"0000000"},
        {"lit face", kButtonFace, true, {}, L"1111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        settings.Mask = L"1111111";
        messages.clear();
        SetupWizard form(settings, where_, fakes);
        std::vector<std::function<void()>> script{[&] {
            Click(WelcomePage(form), kButtonCaption);
            for (int k : c.toggled) UserClick(Box(form, k));
            if (c.litFirst) MouseMove(CategoriesPage(form), kButtonCaption);
            // Checked before the click is queued, as the queued click brings a mouse move of its
            // own that may change the picture.
            EXPECT_EQ(form.PageButton(wizard::Page::Categories).highlighted.Visible(), c.litFirst);
            PostClick(CategoriesPage(form), c.at);
        }};
        script.push_back([&] {
            EXPECT_EQ(FrontPage(form), 2) << "the wizard stays on page 2";
            EXPECT_EQ(Boxes(form), c.mask);
        });
        // False means that the script ran to its end with the form still open, so the Apply on
        // page 2 did not close it.
        EXPECT_FALSE(ClosedByItself(form, script));
        EXPECT_EQ(settings.Mask, c.mask);
        DWORD type = 0;
        EXPECT_EQ(ReadString(kSettings, L"ItemsToDelete", &type), c.mask);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(messages, std::vector<std::wstring>{kSaved});
        EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch")) << "autostart is unchanged";
        EXPECT_FALSE(settings.StartWithWindows);
    }
}

TEST_F(Wizard, Page2ApplyShowsTheMessageWindowAndTheWizardStaysOpen) {
    // Without the recorders the Apply opens the program's real message window.
    SetupWizard form(settings, where_);
    bool messageShown = false;
    EXPECT_FALSE(ClosedByItself(form, {
        [&] { Click(WelcomePage(form), kButtonCaption); },
        [&] { PostClick(CategoriesPage(form), kButtonCaption); },
        [&] {
            // The message window turns its own loop on this thread, and that loop delivers the
            // timer too. This step therefore runs while the Apply click is still being handled,
            // which is the only time the window can be seen.
            HWND message = FindWindowW(external::kMessageWindowClass, L"Information");
            messageShown = message && IsWindowVisible(message);
            EXPECT_FALSE(IsWindowEnabled(form.Handle())) << "the message is modal";
            if (message) PostClick(message, {175, 175});  // its "Ok"
        },
        [&] {
            HWND message = FindWindowW(external::kMessageWindowClass, L"Information");
            // A window that is hidden and one that is destroyed both count as closed here.
            EXPECT_FALSE(message && IsWindowVisible(message));
            EXPECT_TRUE(IsWindowVisible(form.Handle()));
            EXPECT_EQ(FrontPage(form), 2);
        },
    }));
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(ReadString(kSettings, L"ItemsToDelete"), L"1111111");
}

TEST_F(Wizard, Page3ApplySetsAutostartSavesPage2AsItStandsAndCloses) {
    const std::wstring self = QuotedSelf();
    struct Case {
        const char* what;
        bool autostartOn;       // as read at start-up
        const wchar_t* before;  // the entry before, or null
        int clicks;             // on "Start with Windows"
        bool ticked;
        const wchar_t* after;   // null: no entry; empty: the running program, quoted
        size_t reports;
    };
    // Presetting a clear box to ticked counts as a change, so an untouched page with autostart on
    // still rewrites the entry and reports. Two clicks end where they began but report as well. In
    // the last row the flag is off while an entry exists: Apply removes that entry without a
    // message.
    const Case cases[] = {
        {"untouched, autostart off", false, nullptr, 0, false, nullptr, 0},
        {"untouched, autostart on: rewritten", true, L"\"C:\\elsewhere\\Vesperlock.exe\"", 0, true, L"", 1},
        {"ticked by the user", false, nullptr, 1, true, L"", 1},
        {"clicked twice", false, nullptr, 2, false, nullptr, 1},
        {"cleared by the user", true, L"\"C:\\x.exe\"", 1, false, nullptr, 1},
        {"untouched, an entry made since start-up", false, L"other", 0, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteValue(kRun, L"Dusklatch");
        if (c.before) SetString(HKEY_CURRENT_USER, kRun, L"Dusklatch", c.before);
        settings.Mask = L"1111111";
        settings.StartWithWindows = c.autostartOn;
        messages.clear();
        SetupWizard form(settings, where_, fakes);
        EXPECT_TRUE(ClosedByItself(form, {
            [&] {
                Click(WelcomePage(form), kButtonCaption);
                // Page 2's own Apply is never pressed, so only page 3 can have stored this change.
                // Clearing box 3 turns 1111111 into 1101111.
                UserClick(form.Box(3));  // unsaved on page 2, saved by page 3
                Click(CategoriesPage(form), kNextArrow);
                EXPECT_EQ(form.StartupBox().Checked(), c.autostartOn) << "preset from the autostart flag";
                for (int i = 0; i < c.clicks; ++i) UserClick(form.StartupBox());
                EXPECT_EQ(FrontPage(form), 3);
                PostClick(StartupPage(form), kButtonCaption);
            },
        })) << "page 3's Apply closes the wizard";
        EXPECT_EQ(settings.StartWithWindows, c.ticked);
        if (!c.after) {
            EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
        } else {
            EXPECT_EQ(ReadString(kRun, L"Dusklatch"), self);
        }
        EXPECT_EQ(settings.Mask, L"1101111");
        EXPECT_EQ(ReadString(kSettings, L"ItemsToDelete"), L"1101111");
        // Builds a list with as many copies of the text as reports are expected, so 0 demands that
        // no message came at all.
        EXPECT_EQ(messages, std::vector<std::wstring>(c.reports, kSaved));
    }
}

// Keys that refuse writes: each "Apply" says the options were not saved,
// page 3 even when it would have saved silently; the choices still hold in
// memory.
TEST_F(Wizard, AnApplyWhoseWritesAreRefusedSaysSo) {
    struct Case {
        const char* what;
        // Refers to one of the key constants above, which live as long as the program, so the
        // reference stays good throughout the loop.
        const std::wstring& refusedKey;
        int page;
        int startupClicks;
    };
    const Case cases[] = {
        {"page 2, settings refused", kSettings, 2, 0},
        {"page 3 untouched, settings refused", kSettings, 3, 0},
        {"page 3 ticked, Run key refused", kRun, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTree(HKEY_CURRENT_USER, kSettings);
        // The key has to exist before its rights can be refused. Having the marker in it already
        // also means that the form has no need to write one while writes are refused.
        SetString(HKEY_CURRENT_USER, kSettings, L"Wizard", L"seen");
        SetString(HKEY_CURRENT_USER, kRun, L"Dusklatch", L"x");  // the Run key exists, without an entry
        DeleteValue(kRun, L"Dusklatch");
        settings.Mask = L"1111111";
        settings.StartWithWindows = false;
        messages.clear();
        // Declared before the form, so it is destroyed after it and the refusal holds for the
        // form's whole life. It ends with each round, which lets the next one delete and fill the
        // keys again.
        const KeyAccessRefused refused(HKEY_CURRENT_USER, c.refusedKey, KEY_SET_VALUE);
        SetupWizard form(settings, where_, fakes);
        // The result is not used, since this test looks only at what was reported and kept. The
        // empty second step leaves one more tick between the queued Apply and the step that closes
        // the form.
        ClosedByItself(form, {
            [&] {
                Click(WelcomePage(form), kButtonCaption);
                UserClick(form.Box(1));
                if (c.page == 3) Click(CategoriesPage(form), kNextArrow);
                for (int i = 0; i < c.startupClicks; ++i) UserClick(form.StartupBox());
                PostClick(c.page == 3 ? StartupPage(form) : CategoriesPage(form), kButtonCaption);
            },
            [] {},
        });
        EXPECT_EQ(messages, std::vector<std::wstring>{kNotSaved});
        EXPECT_EQ(settings.Mask, L"0111111") << "the choice holds in memory";
        // With the Run key refused, the flag in memory still follows the box although no entry was
        // written.
        EXPECT_EQ(settings.StartWithWindows, c.startupClicks == 1);
        EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
    }
}

TEST_F(Wizard, TheStartupChoiceChangesWithTheUsersClickAndWithThePresetThatTicksTheBox) {
    SetupWizard form(settings, where_, fakes);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool ticked;
        bool changed;
    };
    // The flag is changed after the form was built, which shows that it is read on each arrival at
    // page 3. The first arrival finds a clear box and leaves it clear, so nothing changes; the
    // second ticks it; the third finds it ticked already and again reports no change.
    const Case cases[] = {
        {"to page 3 with autostart off", [&] {
             settings.StartWithWindows = false;
             Click(WelcomePage(form), kButtonCaption);
             Click(CategoriesPage(form), kNextArrow);
         }, false, false},
        {"again with autostart on", [&] {
             Click(StartupPage(form), kBackArrow);
             settings.StartWithWindows = true;
             Click(CategoriesPage(form), kNextArrow);
         }, true, true},
        {"again, the box already ticked", [&] {
             Click(StartupPage(form), kBackArrow);
             Click(CategoriesPage(form), kNextArrow);
         }, true, false},
        {"clicked", [&] { UserClick(form.StartupBox()); }, false, true},
        {"clicked again", [&] { UserClick(form.StartupBox()); }, true, true},
    };
    for (const Case& c : cases) {
        // Nothing in the form is relied on to reset this, so it is cleared here and tells of the
        // one action that follows.
        form.StartupChanged = false;
        c.act();
        EXPECT_EQ(form.StartupBox().Checked(), c.ticked) << c.what;
        EXPECT_EQ(SendMessageW(form.StartupBox().Handle(), BM_GETCHECK, 0, 0), c.ticked ? BST_CHECKED : BST_UNCHECKED)
            << c.what;
        EXPECT_EQ(form.StartupChanged, c.changed) << c.what;
    }
}

TEST_F(Wizard, DetailsLinksOpenTheInformationOfTheirCategoryAndLeaveTheBoxes) {
    settings.Mask = L"1010011";
    SetupWizard form(settings, where_, fakes);
    Click(WelcomePage(form), kButtonCaption);
    // An unsaved tick turns 1010011 into 1110011. If a link reloaded the boxes from the settings,
    // this tick would be lost and the comparison below would fail.
    UserClick(form.Box(2));
    for (int k = 1; k <= 7; ++k) {
        infos.clear();
        // The click can be sent directly because the recorder returns at once and no window with
        // its own loop opens.
        Click(CategoriesPage(form), DetailsLinkAt(k));
        const std::vector<std::pair<int, std::wstring>> expected{{k, categories::Caption(k)}};
        EXPECT_EQ(infos, expected) << "link " << k;
        EXPECT_EQ(FrontPage(form), 2);
        EXPECT_EQ(Boxes(form), L"1110011");
    }
    infos.clear();
    Click(CategoriesPage(form), {305, 50});  // beside the first link
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(Wizard, ADetailsLinkOpensTheRealInformationWindowModally) {
    SetupWizard form(settings, where_);
    bool infoShown = false;
    EXPECT_FALSE(ClosedByItself(form, {
        [&] { Click(WelcomePage(form), kButtonCaption); },
        [&] { PostClick(CategoriesPage(form), DetailsLinkAt(4)); },
        [&] {
            // Found by its class alone, as the title depends on the category. Like the message
            // window, it is looked for while the click that opened it is still being handled.
            HWND info = FindWindowW(external::kCategoryInfoWindowClass, nullptr);
            infoShown = info && IsWindowVisible(info);
            // Escape closes the window, which ends its modal loop and lets the wizard's script go
            // on.
            if (info) PostMessageW(info, WM_KEYDOWN, VK_ESCAPE, 0);
        },
        [&] {
            HWND info = FindWindowW(external::kCategoryInfoWindowClass, nullptr);
            EXPECT_FALSE(info && IsWindowVisible(info));
            EXPECT_EQ(FrontPage(form), 2);
        },
    }));
    EXPECT_TRUE(infoShown);
}

TEST_F(Wizard, EachPageLightsItsOwnButtonAndTheBackgroundPutsItOut) {
    SetupWizard form(settings, where_, fakes);
    // Holds references to the form's own panel and pictures, so each check reads their present
    // state. The form must outlive it.
    struct Page {
        wingui::PagePanel& panel;
        const wingui::Image& normal;
        const wingui::Image& lit;
    };
    auto page = [&form](wizard::Page p) {
        return Page{form.Panel(p), form.PageButton(p).normal, form.PageButton(p).highlighted};
    };
    const Page pages[] = {page(wizard::Page::Welcome), page(wizard::Page::Categories), page(wizard::Page::Startup)};
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(testing::Message() << "page " << n + 1);
        // The message goes straight to the panel's window, so pages 2 and 3 can be tried while
        // page 1 stays in front.
        MouseMove(pages[n].panel.Handle(), kButtonFace);
        EXPECT_TRUE(pages[n].lit.Visible());
        EXPECT_FALSE(pages[n].normal.Visible());
        MouseMove(pages[n].panel.Handle(), kButtonCaption);  // the caption keeps it lit
        EXPECT_TRUE(pages[n].lit.Visible());
        for (size_t other = 0; other < 3; ++other)
            if (other != n) {
                // A light that spread to another page's button would still be there when the user
                // reached that page.
                EXPECT_FALSE(pages[other].lit.Visible()) << "page " << other + 1;
            }
        MouseMove(pages[n].panel.Handle(), kPageBackground);
        EXPECT_FALSE(pages[n].lit.Visible());
        EXPECT_TRUE(pages[n].normal.Visible());
    }
}

TEST_F(Wizard, TheArrowsAndTheCloseCrossNeverLightUp) {
    SetupWizard form(settings, where_, fakes);
    struct Picture {
        const char* what;
        wingui::WindowlessHost& host;
        POINT at;
        const wingui::Image& image;
    };
    wingui::PagePanel& categories = form.Panel(wizard::Page::Categories);
    wingui::PagePanel& startup = form.Panel(wizard::Page::Startup);
    const Picture pictures[] = {
        {"back arrow of page 2", categories, kBackArrow, form.Arrow(wizard::Page::Categories, wizard::Move::Back)},
        {"next arrow of page 2", categories, kNextArrow, form.Arrow(wizard::Page::Categories, wizard::Move::Forward)},
        {"back arrow of page 3", startup, kBackArrow, form.Arrow(wizard::Page::Startup, wizard::Move::Back)},
        {"close cross", form, {381, 12}, form.CloseCross()},
    };
    for (const Picture& p : pictures) {
        // Taken before the mouse arrives, to be compared with the picture afterwards.
        const auto face = p.image.Picture();
        ASSERT_NE(face, nullptr) << p.what;
        // Makes sure that the point really hits this picture; otherwise the test would pass by
        // moving over something else. Asked again after the move, it shows that no other control
        // has come in front.
        ASSERT_EQ(p.host.ControlAt(p.at.x, p.at.y), &p.image) << p.what;
        MouseMove(p.host.Handle(), p.at);
        // The same picture, with nothing shown over it.
        EXPECT_EQ(p.image.Picture(), face) << p.what;
        EXPECT_EQ(p.host.ControlAt(p.at.x, p.at.y), &p.image) << p.what;
        EXPECT_TRUE(form.PageButton(wizard::Page::Categories).normal.Visible()) << p.what;
        EXPECT_TRUE(form.PageButton(wizard::Page::Startup).normal.Visible()) << p.what;
    }
}

TEST_F(Wizard, EveryOpeningStartsAFreshWizardThatIsReleased) {
    settings.StartWithWindows = true;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        bool fresh = false;
        // ShowWizard builds its form itself, so ClosedByItself has nothing to be given here. The
        // script is therefore loaded and the timer started by hand, in the same order.
        steps = {
            [&] {
                HWND wizard = FindWindowW(external::kSetupWizardClass, L"Wizard");
                ASSERT_NE(wizard, nullptr);
                // The window's user data holds a pointer to the base class. It is turned back into
                // that type first and then cast down, so that the compiler can adjust the address
                // if the two differ.
                auto* form = static_cast<SetupWizard*>(reinterpret_cast<wingui::Window*>(GetWindowLongPtrW(wizard, GWLP_USERDATA)));
                // The first opening ends with the startup box ticked. If the second one used the
                // same form again, this would find that tick or a page other than the first.
                fresh = form->ActivePage() == wizard::Page::Welcome && !form->StartupBox().Checked() &&
                        !form->StartupChanged;
                Click(WelcomePage(*form), kButtonCaption);
                Click(CategoriesPage(*form), kNextArrow);  // ticks the box: autostart is on
                PostClick(wizard, {381, 12});
            },
        };
        nextStep = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
        ShowWizard(settings, where_, fakes);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(fresh);
        // Handles whatever is still queued after the modal loop has ended, before the check that
        // no wizard window is left.
        wingui::Application.ProcessMessages();
        EXPECT_EQ(FindWindowW(external::kSetupWizardClass, nullptr), nullptr) << "released";
    }
}

// ---------------------------------------------------------------- check box

TEST(CheckBox, ItsClickEventRunsForTheUsersClicksOnly) {
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    wingui::PagePanel panel;
    ASSERT_TRUE(panel.Create(host, 0, 0, 200, 100));
    wingui::CheckBox box;
    ASSERT_TRUE(box.Create({.parent = panel.Handle(),
                            .left = 10,
                            .top = 10,
                            .width = 150,
                            .height = 17,
                            .caption = L"Start with Windows",
                            .font = panel.FontFor(wingui::FontStyle{})}));
    int events = 0;
    // Counts the events and checks that the box passes itself, since a handler shared by several
    // boxes could tell them apart only by this argument.
    box.OnClick = [&](wingui::CheckBox& sender) {
        EXPECT_EQ(&sender, &box);
        ++events;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool checked;
        int events;
    };
    // The cases build on one another, and the count is the running total. Setting the state from
    // code never adds to it, while each click or press of the space bar flips the box and adds
    // one, up to 3.
    const Case cases[] = {
        {"ticked by code", [&] { box.SetChecked(true); }, true, 0},
        {"ticked again by code", [&] { box.SetChecked(true); }, true, 0},
        {"clicked", [&] { SendMessageW(box.Handle(), BM_CLICK, 0, 0); }, false, 1},
        {"cleared by code", [&] { box.SetChecked(false); }, false, 1},
        {"space bar", [&] {
             SendMessageW(box.Handle(), WM_KEYDOWN, VK_SPACE, 0);
             // For a key release the top two bits say that the key was down and is now going up,
             // and the low bits hold a repeat count of 1. A button takes the release of the space
             // bar as the click.
             SendMessageW(box.Handle(), WM_KEYUP, VK_SPACE, 0xC0000001);
         }, true, 2},
        {"cleared by code", [&] { box.SetChecked(false); }, false, 2},
        {"clicked again", [&] { SendMessageW(box.Handle(), BM_CLICK, 0, 0); }, true, 3},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(box.Checked(), c.checked) << c.what;
        EXPECT_EQ(SendMessageW(box.Handle(), BM_GETCHECK, 0, 0), c.checked ? BST_CHECKED : BST_UNCHECKED) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
    }
    // The panel goes before its parent. Destroying the host first would take the child windows
    // with it and leave the panel with a handle to a window that is gone.
    panel.Destroy();
    DestroyWindow(host);
}

TEST(Autostart, TheEntryIsTheRunningExecutableQuoted) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(win32::ModuleFilePath(), path);
    // The path has to begin with the drive itself, with no prefix before it, so the test program
    // must be started from drive C.
    EXPECT_EQ(win32::ModuleFilePath().substr(0, 3), L"C:\\");
}

}  // namespace
