// What a screen reader reads from the program's windows, asked as it asks
// (AccessibleObjectFromWindow): the name and role of every control the
// keyboard reaches; and the keys themselves, taken from the queue by the
// program's message loop: Tab, Shift+Tab, Space, Enter and Alt+F4.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cleaning/locations/SystemLocations.h"
#include "settings/Settings.h"
#include "cleaning/Categories.h"
#include "support/TestSupport.h"
#include "ui/CleanerWindow.h"
#include "ui/MessageWindow.h"
#include "ui/SetupWizard.h"
#include "wingui/Accessible.h"
#include "wingui/MessageLoop.h"

namespace {

struct Read {
    std::wstring name;
    long role = 0;
    long state = 0;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& read) {
    std::string name(read.name.begin(), read.name.end());
    return out << '"' << name << "\" role " << read.role;
}

// The client object of the window, and each of its children, as read out.
class Reader {
public:
    explicit Reader(HWND window) {
        CoInitialize(nullptr);
        answer_ = SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        result_ = AccessibleObjectFromWindow(window, OBJID_CLIENT, wingui::kAccessibleInterface, reinterpret_cast<void**>(&object_));
    }
    // Why there is no object: the window's answer and the system's result.
    std::string Why() const {
        char text[96];
        std::snprintf(text, sizeof(text), "answer %lld, result 0x%08lx", static_cast<long long>(answer_),
                      static_cast<unsigned long>(result_));
        return text;
    }
    ~Reader() {
        if (object_) object_->Release();
        CoUninitialize();
    }
    bool Ok() const { return object_ != nullptr; }

    Read At(long child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        Read read;
        BSTR name = nullptr;
        if (object_->get_accName(id, &name) == S_OK && name) read.name = name;
        SysFreeString(name);
        VARIANT value;
        VariantInit(&value);
        if (object_->get_accRole(id, &value) == S_OK && value.vt == VT_I4) read.role = value.lVal;
        VariantInit(&value);
        if (object_->get_accState(id, &value) == S_OK && value.vt == VT_I4) read.state = value.lVal;
        return read;
    }
    std::vector<Read> Children() {
        long count = 0;
        object_->get_accChildCount(&count);
        std::vector<Read> children;
        for (long child = 1; child <= count; ++child) {
            Read read = At(child);
            read.state = 0;  // compared on their own
            children.push_back(read);
        }
        return children;
    }
    std::wstring Description(long child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        BSTR text = nullptr;
        std::wstring result;
        if (object_->get_accDescription(id, &text) == S_OK && text) result = text;
        SysFreeString(text);
        return result;
    }
    HRESULT Press(long child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        return object_->accDoDefaultAction(id);
    }
    long Focus() {
        VARIANT focus;
        VariantInit(&focus);
        return object_->get_accFocus(&focus) == S_OK && focus.vt == VT_I4 ? focus.lVal : 0;
    }

private:
    IAccessible* object_ = nullptr;
    LRESULT answer_ = 0;
    HRESULT result_ = S_OK;
};

std::vector<Read> Links(const wchar_t* name) { return std::vector<Read>(kCategoryCount, {name, ROLE_SYSTEM_LINK}); }

void Append(std::vector<Read>& to, const std::vector<Read>& more) { to.insert(to.end(), more.begin(), more.end()); }

// A key as the keyboard queues it for the window with the focus, handled by
// the program's own loop.
void Key(WPARAM key, bool alt = false) {
    HWND target = GetFocus();
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? (1L << 29) : 0);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, (1L << 30) | (1L << 31) | (alt ? (1L << 29) : 0));
    wingui::Application.ProcessMessages();
}

void ShiftTab() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Key(VK_TAB);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Brings the window to the front and gives it the keyboard; its messages wait.
void Raise(HWND window) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

void Activate(HWND window) {
    Raise(window);
    wingui::Application.ProcessMessages();
}


}  // namespace

TEST(ScreenReader, TheCleanerWindowReadsItsLinksAndButtonsByCaptionAndRole) {
    // One shortcut in a history of opened documents to find; category 3 is
    // switched off.
    Locations where;
    where.RecentDir = testsupport::GetEnv(L"TEMP") + L"\\vl-reader-recent\\";
    testsupport::MakeDirs(where.RecentDir);
    testsupport::WriteFile(where.RecentDir + L"report.lnk");
    Settings settings{.Mask = L"1101110", .StartWithWindows = false};
    settings.SaveMask();  // a showing loads the stored mask
    CleanerWindow window(where, settings, [where] { return where; });
    window.Show();
    Reader reader(window.Handle());
    ASSERT_TRUE(reader.Ok()) << "no accessible object for the cleaner window: " << reader.Why();

    EXPECT_EQ(reader.At(CHILDID_SELF).name, L"Vesperlock");
    std::vector<Read> expected = Links(L"Details");
    Append(expected, {{L"Analyze", ROLE_SYSTEM_PUSHBUTTON}, {L"Shutdown", ROLE_SYSTEM_PUSHBUTTON},
                      {L"Close", ROLE_SYSTEM_PUSHBUTTON}});
    EXPECT_EQ(reader.Children(), expected);
    for (int k = 1; k <= kCategoryCount; ++k)
        EXPECT_EQ(reader.Description(k), categories::Caption(k)) << "the link of row " << k << " says whose it is";
    EXPECT_EQ(reader.Focus(), kCategoryCount + 1) << "the focus starts on the main button";
    // A greyed control is read as unavailable.
    EXPECT_TRUE(reader.At(3).state & STATE_SYSTEM_UNAVAILABLE) << "the link of a category switched off";

    // The name follows the caption: after an analysis a reader says "Remove, button".
    ASSERT_EQ(reader.Press(kCategoryCount + 1), S_OK);
    wingui::Application.ProcessMessages();
    EXPECT_EQ(reader.At(kCategoryCount + 1), (Read{L"Remove", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE |
                                                                                          STATE_SYSTEM_FOCUSED}));
    window.Hide();
    testsupport::RemoveTree(where.RecentDir);
    Settings{.Mask = L"1111111", .StartWithWindows = false}.SaveMask();
}

// A reader's press is carried out once its call has returned, as a press
// may run a whole pass; behind a modal window it is refused, as a key is.
TEST(ScreenReader, APressWaitsForTheReadersCallAndNeverReachesACoveredWindow) {
    const Locations where;
    Settings settings{.Mask = L"0000000", .StartWithWindows = false};
    CleanerWindow window(where, settings, [] { return Locations{}; });
    window.Show();
    Reader reader(window.Handle());
    ASSERT_TRUE(reader.Ok()) << reader.Why();
    const long close = kCategoryCount + 3;

    EnableWindow(window.Handle(), FALSE);  // as while a modal window is open
    EXPECT_NE(reader.Press(close), S_OK);
    wingui::Application.ProcessMessages();
    EXPECT_TRUE(IsWindowVisible(window.Handle())) << "a press reached the window behind a modal one";

    EnableWindow(window.Handle(), TRUE);
    EXPECT_EQ(reader.Press(close), S_OK);
    EXPECT_TRUE(IsWindowVisible(window.Handle())) << "Close was pressed inside the reader's call";
    wingui::Application.ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(window.Handle())) << "the press of Close was lost";
    EXPECT_NE(reader.Press(kCategoryCount + 1), S_OK) << "the main button of the hidden window was pressed";
}

TEST(ScreenReader, TheWizardsCategoriesPageReadsBoxesLinksArrowsAndItsButton) {
    const Locations where;
    Settings settings{.Mask = L"1011111", .StartWithWindows = false};
    SetupWizard form(settings, where, WizardCalls{[](const std::wstring&) {},
                                                  [](int, const std::wstring&, const Locations&) {}});
    const MSG enter{form.Handle(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    ASSERT_TRUE(wingui::Window::PreviewKey(enter)) << "Enter presses Next";
    Reader reader(form.Handle());
    ASSERT_TRUE(reader.Ok()) << "no accessible object for the wizard: " << reader.Why();

    std::vector<Read> expected;
    for (int k = 1; k <= kCategoryCount; ++k) expected.push_back({categories::Caption(k), ROLE_SYSTEM_CHECKBUTTON});
    Append(expected, Links(L"Details"));
    Append(expected, {{L"Back", ROLE_SYSTEM_PUSHBUTTON}, {L"Next", ROLE_SYSTEM_PUSHBUTTON},
                      {L"Apply", ROLE_SYSTEM_PUSHBUTTON}});
    EXPECT_EQ(reader.Children(), expected);
    EXPECT_TRUE(reader.At(1).state & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(reader.At(2).state & STATE_SYSTEM_CHECKED) << "box 2 is cleared by the mask";
    EXPECT_EQ(reader.Description(kCategoryCount + 7), categories::Caption(7));
}

TEST(Keyboard, TabShiftTabAndSpaceWorkTheCleanerWindowsLinksAndButtons) {
    const Locations where;
    Settings settings{.Mask = L"1011111", .StartWithWindows = false};  // the link of row 2 greyed
    settings.SaveMask();  // a showing loads the stored mask
    CleanerWindow window(where, settings, [] { return Locations{}; });
    window.Show();
    Activate(window.Handle());
    const int analyze = kCategoryCount;
    ASSERT_EQ(window.Focus().Focused(), analyze);

    Key(VK_TAB);
    EXPECT_EQ(window.Focus().Focused(), analyze + 1) << "Tab: Shutdown";
    ASSERT_TRUE(window.FocusFrame().has_value()) << "the focused button is framed";
    EXPECT_EQ(window.FocusFrame()->Left, 192 + 3);
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(window.Focus().Focused(), 0) << "Tab from Close wraps round to the first Details link";
    EXPECT_EQ(window.FocusFrame()->Top, 64 - 1);
    ShiftTab();
    EXPECT_EQ(window.Focus().Focused(), analyze + 2) << "Shift+Tab back to Close";

    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(window.Focus().Focused(), 2) << "a greyed link is passed over";

    // Space on Close hides the window as its click does; Alt+F4 does the same.
    for (int i = 0; i < 7; ++i) Key(VK_TAB);
    ASSERT_EQ(window.Focus().Focused(), analyze + 2);
    Key(VK_SPACE);
    EXPECT_FALSE(IsWindowVisible(window.Handle())) << "Space did not press Close";
    Activate(window.Handle());
    ASSERT_TRUE(IsWindowVisible(window.Handle()));
    Key(VK_F4, true);
    EXPECT_FALSE(IsWindowVisible(window.Handle())) << "Alt+F4 did not act as Close";
    Settings{.Mask = L"1111111", .StartWithWindows = false}.SaveMask();
}

TEST(Keyboard, EnterPressesTheFocusedCloseNotTheMainButton) {
    const Locations where;
    Settings settings{.Mask = L"0000000", .StartWithWindows = false};
    CleanerWindow window(where, settings, [] { return Locations{}; });
    window.Show();
    Activate(window.Handle());
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(window.Focus().Focused(), kCategoryCount + 2) << "Tab twice from the main button: Close";
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(window.Handle())) << "Enter on the focused Close did not close";
    EXPECT_EQ(Reader(window.Handle()).At(kCategoryCount + 1).name, L"Analyze")
        << "Enter on Close ran the main button's pass";
}

TEST(Keyboard, EscRightAfterShowingCallsOffTheAutomaticAction) {
    const Locations where;
    Settings settings{.Mask = L"0000000", .StartWithWindows = false};
    CleanerWindow window(where, settings, [] { return Locations{}; });
    window.Action() = AutoAction::Analyze;  // "Clean"; "Shutdown" arms the same timer
    window.Show();
    // Esc is queued before any of the window's messages is handled, as a key
    // pressed at once is, and a queued key comes before a timer that is due:
    // however late a busy machine lets this test go on, the second's timer
    // cannot come first.
    Raise(window.Handle());
    ASSERT_EQ(GetFocus(), window.Handle());
    Key(VK_ESCAPE);
    ASSERT_FALSE(IsWindowVisible(window.Handle()));
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        wingui::Application.ProcessMessages();
        Sleep(20);
    }
    EXPECT_EQ(Reader(window.Handle()).At(kCategoryCount + 1).name, L"Analyze")
        << "the hidden window ran its automatic action";
}

TEST(Keyboard, TheWizardByKeysOnlyTicksABoxAndAppliesWithEnter) {
    const Locations where;
    Settings settings{.Mask = L"1111111", .StartWithWindows = false};
    static std::vector<std::wstring> messages;
    messages.clear();
    SetupWizard form(settings, where, WizardCalls{[](const std::wstring& text) { messages.push_back(text); },
                                                  [](int, const std::wstring&, const Locations&) {}});
    Activate(form.Handle());
    Key(VK_RETURN);
    ASSERT_EQ(form.ActivePage(), wizard::Page::Categories) << "Enter presses Next";
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), form.Box(2).Handle()) << "Tab from Apply wraps to box 1, then box 2";
    ASSERT_TRUE(form.Panel(wizard::Page::Categories).FocusFrame().has_value()) << "the page frames its focused box";
    EXPECT_EQ(form.Panel(wizard::Page::Categories).FocusFrame()->Top, 48 + 24 - 1);
    Key(VK_SPACE);
    EXPECT_FALSE(form.Box(2).Checked()) << "Space toggles the focused box";
    Key(VK_RETURN);
    EXPECT_EQ(settings.Mask, L"1011111") << "Enter presses Apply";
    EXPECT_EQ(messages, std::vector<std::wstring>{L"Options are saved!"});
    EXPECT_EQ(form.ActivePage(), wizard::Page::Categories);
}

namespace {

MessageWindow* openMessage = nullptr;
bool timedOut = false;

void CALLBACK PressAltF4(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SetFocus(openMessage->Handle());
    Key(VK_F4, true);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    timedOut = true;
    openMessage->Close();
}

}  // namespace

TEST(Keyboard, AltF4ClosesAOneButtonWindowAsItsButtonDoes) {
    MessageWindow form;
    form.SetMessage(L"You have nothing to view");
    openMessage = &form;
    timedOut = false;
    SetTimer(nullptr, 0, 200, &PressAltF4);
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, &GiveUp);
    form.ShowModal();
    KillTimer(nullptr, guard);
    EXPECT_FALSE(timedOut) << "Alt+F4 left the message window open";
    EXPECT_TRUE(IsWindow(form.Handle())) << "the close request destroyed the window under its object";
}
