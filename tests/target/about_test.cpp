// The About window as a real window under Wine: its layout and texts, the
// two links handed to the shell (watched, never opened), the drag band, the
// lit "Close" button and the opener that releases it.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "ui/AboutWindow.h"
#include "ui/CategoryInfoWindow.h"
#include "support/NamedLabel.h"
#include "wingui/MessageLoop.h"
#include "wingui/TrayIcon.h"
#include "base/ExternalNames.h"

namespace {

// Global because the recorder is a plain function pointer and cannot capture a fixture. SetUp
// empties it before each test, and loops over several cases empty it again.
std::vector<std::wstring> opened;  // "owner|verb|file|parameters|folder|show"

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                    INT show) {
    wchar_t line[512];
    // A null argument is written as "(null)", since %ls must not be given a null pointer. Opened
    // builds the same line, so the two formats have to change together.
    swprintf(line, 512, L"%p|%ls|%ls|%ls|%ls|%d", static_cast<void*>(owner), verb ? verb : L"(null)",
             file ? file : L"(null)", parameters ? parameters : L"(null)", folder ? folder : L"(null)", show);
    opened.push_back(line);
    // ShellExecute reports success with a value above 32, so the caller sees a launch that worked.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
// Fails without recording anything, so a link opened through this call would leave the list empty
// and fail the comparison.
BOOL WINAPI RefuseShellExecuteEx(SHELLEXECUTEINFOW*) { return FALSE; }
void IgnoreRegedit(const std::wstring&) {}

// Takes client coordinates. The messages are sent, not posted, so the window has handled the whole
// click when this returns and the result can be checked at once.
void Click(HWND hwnd, int x, int y) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class About : public ::testing::Test {
protected:
    void SetUp() override { opened.clear(); }

    // The line RecordShellExecute stores for a link: the window as owner, no parameters or folder,
    // and show command 1, which is SW_SHOWNORMAL.
    static std::wstring Opened(HWND owner, const wchar_t* url) {
        wchar_t line[512];
        swprintf(line, 512, L"%p||%ls|(null)|(null)|1", static_cast<void*>(owner), url);
        return line;
    }

    const ShellCalls fakes{&RecordShellExecute, &RefuseShellExecuteEx, &IgnoreRegedit};
};

TEST_F(About, ABorderlessSkinnedWindowCentredOnTheDesktop) {
    AboutWindow form(fakes);
    HWND hwnd = form.Handle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER), 0);
    wchar_t caption[32] = {};
    GetWindowTextW(hwnd, caption, 32);
    EXPECT_STREQ(caption, L"About");
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 410);
    EXPECT_EQ(client.bottom, 235);
    // Centred across the virtual screen, which spans all monitors and may start at a negative x.
    // With a single 1920-pixel screen starting at 0, left is (1920 - 410) / 2 = 755.
    EXPECT_EQ(window.left, GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - 410) / 2);
    EXPECT_EQ(form.Color, wingui::RGBColor(240, 240, 240));
    // GetWindowRgn copies into a region that must already exist, and the copy belongs to the test,
    // which deletes it below. COMPLEXREGION means the shape is more than one rectangle; the first
    // and last pixels of the 410 by 235 area are cut off.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(hwnd, region), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 409, 234));
    EXPECT_TRUE(PtInRegion(region, 205, 120));
    DeleteObject(region);
}

TEST_F(About, LayoutAndTexts) {
    AboutWindow form(fakes);
    auto label = [&form](const char* name) -> const wingui::Label& { return testsupport::NamedLabel(form, name); };
    const skin::ButtonControls& button = form.Button();
    struct Case {
        const char* name;
        // A reference into the form, so the form has to outlive the table.
        const wingui::Control& control;
        int left, top;
        int width, height;  // 0: sized to its text, not checked
    };
    const Case cases[] = {
        {"Background", form.BackgroundPicture(), 0, 0, 410, 235},
        {"CloseButton.highlighted", button.highlighted, 144, 196, 116, 26},
        {"VersionLabel", label("VersionLabel"), 188, 60, 0, 0},
        {"CopyrightLabel", label("CopyrightLabel"), 104, 82, 241, 13},
        {"SiteLink", label("SiteLink"), 172, 130, 0, 0},
        {"EmailLink", label("EmailLink"), 172, 154, 0, 0},
        {"ActionLabel", label("ActionLabel"), 16, 4, 0, 0},
        {"CloseButton.normal", button.normal, 144, 196, 116, 26},
        {"CloseButton.caption", button.caption, 149, 201, 106, 14},  // centred where a 90-pixel label at 157 centres it
        {"LogoImage", form.Logo(), 24, 64, 72, 72},
        {"NameLabel", label("NameLabel"), 120, 32, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control.Left(), c.left) << c.name;
        EXPECT_EQ(c.control.Top(), c.top) << c.name;
        if (c.width) {
            EXPECT_EQ(c.control.Width(), c.width) << c.name;
            EXPECT_EQ(c.control.Height(), c.height) << c.name;
        }
        // The highlighted face is the one control that starts hidden; it is exempted here and
        // checked after the loop.
        EXPECT_TRUE(c.control.Visible() || &c.control == &button.highlighted) << c.name;
    }
    EXPECT_FALSE(button.highlighted.Visible());
    // The captions of the two links end where the links begin, less a gap.
    EXPECT_EQ(label("SiteCaption").BoundsRect().Right, 164);
    EXPECT_EQ(label("EmailCaption").BoundsRect().Right, 164);
    EXPECT_EQ(label("SiteCaption").Alignment, wingui::TextAlign::Right);

    EXPECT_EQ(label("ActionLabel").Caption(), L"About");
    EXPECT_EQ(label("NameLabel").Caption(), L"Vesperlock");
    EXPECT_EQ(label("VersionLabel").Caption(), L"Version 2.1");
    EXPECT_EQ(label("SiteCaption").Caption(), L"Internet:");
    EXPECT_EQ(label("EmailCaption").Caption(), L"E-mail:");
    EXPECT_EQ(label("SiteLink").Caption(), L"www.orrinvale.example");
    EXPECT_EQ(label("EmailLink").Caption(), L"support@orrinvale.example");
    EXPECT_NE(label("CopyrightLabel").Caption().find(L"Orrinvale"), std::wstring::npos);
    EXPECT_NE(label("LicenseLabel").Caption().find(L"MIT"), std::wstring::npos);
    EXPECT_EQ(button.caption.Caption(), L"Close");
    for (const wingui::Label* link : {&label("SiteLink"), &label("EmailLink")}) {
        EXPECT_TRUE(link->Font.Underline);
        EXPECT_EQ(link->Font.Color, wingui::kBlue);
        EXPECT_EQ(link->Cursor, wingui::CursorShape::Hand);
    }
}

TEST_F(About, TheLinksOpenTheHomeAndSupportPagesThroughTheShell) {
    AboutWindow form(fakes);
    struct Case {
        const char* what;
        const wingui::Label& link;
        const wchar_t* url;
    };
    const Case cases[] = {
        {"site address", testsupport::NamedLabel(form, "SiteLink"), L"http://www.orrinvale.example/"},
        // The e-mail address opens the support page; no mail program starts.
        {"e-mail address", testsupport::NamedLabel(form, "EmailLink"), L"http://www.orrinvale.example/support/"},
    };
    for (const Case& c : cases) {
        opened.clear();
        // The offset lands inside the link's text: the site link starts at 172,130, so the click
        // goes to 177,136.
        Click(form.Handle(), c.link.Left() + 5, c.link.Top() + 6);
        // Comparing the whole list also catches a link that opens twice.
        EXPECT_EQ(opened, std::vector<std::wstring>{Opened(form.Handle(), c.url)}) << c.what;
        EXPECT_EQ(form.Outcome(), wingui::ModalOutcome::Pending) << "the window stays";
    }
    opened.clear();
    Click(form.Handle(), 168, 136);  // between caption and link
    Click(form.Handle(), 300, 40);   // on the name
    EXPECT_TRUE(opened.empty());
}

// Enter follows a link that Tab reached, as in the system's dialogs, and
// closes the window anywhere else (its button, the name).
TEST_F(About, EnterFollowsTheFocusedLinkAndClosesElsewhere) {
    struct Case {
        const char* what;
        int backTabs;  // Shift+Tab from the button, where the focus starts
        bool follows;
    };
    const Case cases[] = {
        {"the button", 0, false},
        {"the e-mail link", 1, true},
        {"the site link", 2, true},
        {"the name", 3, false},
    };
    for (const Case& c : cases) {
        // A new window for each case, because Enter hides it in some of them and the count of back
        // tabs holds only from the starting focus.
        AboutWindow form(fakes);
        ShowWindow(form.Handle(), SW_SHOW);
        for (int i = 0; i < c.backTabs; ++i) form.MoveFocus(true);
        opened.clear();
        // No message loop runs here, so the key is handed straight to PreviewKey. It must report
        // the key as handled in all four cases, whether Enter follows a link or closes the window.
        const MSG enter{form.Handle(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(wingui::Window::PreviewKey(enter)) << c.what;
        EXPECT_EQ(opened.size(), c.follows ? 1u : 0u) << c.what;
        EXPECT_EQ(IsWindowVisible(form.Handle()) != FALSE, c.follows) << c.what << ": the window stays";
    }
}

TEST_F(About, TheTop32PixelsDragTheWindow) {
    AboutWindow form(fakes);
    RECT r;
    // WM_NCHITTEST carries screen coordinates, so the window's corner is added to each point. Rows
    // 0 to 31 answer as caption and row 32 is the first that does not.
    GetWindowRect(form.Handle(), &r);
    struct Case {
        int x, y;
        LRESULT expected;
    };
    const Case cases[] = {
        {30, 10, HTCAPTION},  // on the title text
        {400, 2, HTCAPTION}, {200, 31, HTCAPTION}, {200, 32, HTCLIENT}, {200, 210, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y)), c.expected)
            << c.x << "," << c.y;
}

TEST_F(About, TheCloseButtonLightsUnderThePointerAndTheBackgroundPutsItOut) {
    AboutWindow form(fakes);
    struct Case {
        const char* over;
        int x, y;
        bool lit;
    };
    // The order matters, as the button's state carries over from one case to the next. The link
    // and the logo expect it lit only because the caption before them lit it and neither puts it
    // out; moving them after a background case would break them.
    const Case cases[] = {
        {"face", 148, 200, true}, {"caption", 200, 207, true}, {"background", 200, 180, false},
        {"caption", 200, 207, true}, {"a link", 180, 136, true},  // links are not the background
        {"logo", 50, 90, true},      {"background", 380, 120, false},
    };
    for (const Case& c : cases) {
        SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(form.Button().highlighted.Visible(), c.lit) << c.over;
        EXPECT_EQ(form.Button().normal.Visible(), !c.lit) << c.over;
    }
}

// Steps of a modal showing, one per timer tick.
std::vector<std::function<void()>> steps;
size_t nextStep = 0;
// Runs on the thread's timer, dispatched by whichever message loop is active, here the modal one
// inside ShowAbout. The index moves on before the step is called, so a step that pumps messages
// itself cannot be entered twice. Once the steps run out, the timer stops itself.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    if (nextStep < steps.size()) steps[nextStep++]();
    else KillTimer(nullptr, id);
}

TEST_F(About, TheOpenerShowsItModallyAndReleasesItOnClose) {
    HWND seen = nullptr;
    steps = {
        [&] {
            seen = FindWindowW(external::kAboutWindowClass, L"About");
            ASSERT_NE(seen, nullptr);
            EXPECT_TRUE(IsWindowVisible(seen));
            // Posted so that the step returns first and the modal loop handles the click itself.
            // The point 200,207 lies on the button's caption, which covers 149 to 254 across and
            // 201 to 214 down.
            PostMessageW(seen, WM_MOUSEMOVE, 0, MAKELPARAM(200, 207));
            PostMessageW(seen, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 207));
            PostMessageW(seen, WM_LBUTTONUP, 0, MAKELPARAM(200, 207));
        },
        [] {
            // Reached only if the loop is still running at the next tick. Queued input is taken
            // before a timer message, so the click has been handled by then. Terminating lets
            // ShowAbout return, so a failure does not hang the test run.
            ADD_FAILURE() << "the Close button did not end the modal loop";
            wingui::Application.Terminate();
        },
    };
    nextStep = 0;
    // With no window, SetTimer ignores the id passed in and returns a new one, which is needed to
    // stop the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    ShowAbout(fakes);
    KillTimer(nullptr, timer);
    // Undoes the Terminate of a failed step, so that later tests do not start with a terminated
    // application.
    if (wingui::Application.Terminated()) wingui::Application.Initialize(GetModuleHandleW(nullptr));
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindowVisible(seen));
    // The window is hidden when ShowAbout returns but released only as queued messages are
    // handled, so they are pumped before checking that the handle is gone.
    wingui::Application.ProcessMessages();
    EXPECT_FALSE(IsWindow(seen)) << "released once the queued messages are handled";
    EXPECT_TRUE(opened.empty());
}

TEST_F(About, WhileItIsShownTheTrayIconsWindowTakesInputAndOtherWindowsDoNot) {
    wingui::TrayIcon tray;  // its window is a visible popup of no size
    ASSERT_TRUE(IsWindowVisible(tray.Window()));
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    // Each starts at the opposite of what is expected, so the test fails if the first step never
    // runs.
    bool trayEnabled = false, otherEnabled = true;
    steps = {
        [&] {
            // Sampled while the window is open, because the other window is enabled again by the
            // time ShowAbout returns.
            trayEnabled = IsWindowEnabled(tray.Window()) != FALSE;
            otherEnabled = IsWindowEnabled(other) != FALSE;
            // Closing from the same step ends the modal loop before the next tick, which would
            // report a failure.
            if (HWND about = FindWindowW(external::kAboutWindowClass, L"About")) PostMessageW(about, WM_CLOSE, 0, 0);
        },
        [] {
            ADD_FAILURE() << "the About window did not close";
            wingui::Application.Terminate();
        },
    };
    nextStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, &Tick);
    ShowAbout(fakes);
    KillTimer(nullptr, timer);
    if (wingui::Application.Terminated()) wingui::Application.Initialize(GetModuleHandleW(nullptr));
    EXPECT_TRUE(trayEnabled) << "the tray icon's menu would not open";
    EXPECT_FALSE(otherEnabled) << "a visible window of the program took input beside the modal one";
    EXPECT_TRUE(IsWindowEnabled(other)) << "enabled again afterwards";
    DestroyWindow(other);
    wingui::Application.ProcessMessages();
}

}  // namespace
