// Test-only look at the program's windows from another process of the same
// prefix, for the end-to-end scripts. Not part of the product.
//   winlook rect <class>     left top right bottom of the visible window of that class
//   winlook count <class>    how many visible windows of that class there are
//   winlook exists <class>   exit code 0 when a window of that class exists, shown or not
//   winlook page             the wizard's page in front: 1, 2 or 3
//   winlook boxes            the wizard's seven category boxes as a mask, then "Start with Windows"
//   winlook memo             the lines of the item-list window's text box
//   winlook text <class>     the caption of the visible window of that class
//   winlook workarea <class> left top right bottom of the work area of the monitor holding that window
//   winlook hscroll          1 when the item-list window's text box scrolls sideways instead of wrapping
//   winlook texts <class>    the lines of the system's text boxes and list boxes of the visible window of
//                            that class, each box after a line "[Edit]" or "[ListBox]", the selected
//                            line of a list box after "* "
//   winlook tips             the texts of the visible tool tips and balloon notices, one a line
//   winlook hold <file> <s>  keeps the file open (no sharing of deletion) for s seconds: a file in use
//   winlook holdpass <s>     holds the copies' pass lock for s seconds: another copy in the middle of a pass
//   winlook read <class>     what a screen reader reads of the visible window of that class: one line
//                            "name, role" per control, "*" before the one with the focus
//   winlook lines <class>    the lines of the list box of the visible window of that class, "*" before
//                            the selected one; nothing when the list is hidden
// Exit code 1 when the window asked about is not there.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/ExternalNames.h"

namespace {

HWND VisibleWindow(const wchar_t* className) {
    for (HWND hwnd = FindWindowW(className, nullptr); hwnd; hwnd = FindWindowExW(nullptr, hwnd, className, nullptr))
        if (IsWindowVisible(hwnd)) return hwnd;
    return nullptr;
}

int CountVisible(const wchar_t* className) {
    int count = 0;
    for (HWND hwnd = FindWindowW(className, nullptr); hwnd; hwnd = FindWindowExW(nullptr, hwnd, className, nullptr))
        if (IsWindowVisible(hwnd)) ++count;
    return count;
}

// The check boxes of a page panel, in creation order.
std::vector<HWND> Boxes(HWND panel) {
    std::vector<HWND> boxes;
    for (HWND child = FindWindowExW(panel, nullptr, L"Button", nullptr); child;
         child = FindWindowExW(panel, child, L"Button", nullptr))
        boxes.push_back(child);
    return boxes;
}

// The wizard's page panels from the one in front down.
std::vector<HWND> Pages(HWND wizard) {
    std::vector<HWND> pages;
    for (HWND child = GetWindow(wizard, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        pages.push_back(child);
    return pages;
}

char Mark(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0'; }

void PrintUtf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring WindowText(HWND hwnd) {
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

const wchar_t* RoleWord(long role) {
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return L"button";
    case ROLE_SYSTEM_LINK: return L"link";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check box";
    case ROLE_SYSTEM_STATICTEXT: return L"text";
    case ROLE_SYSTEM_TEXT: return L"text box";
    case ROLE_SYSTEM_LIST: return L"list";
    default: return L"other";
    }
}

// IAccessible's id, spelled out: MinGW's oleacc import library resolves
// IID_IAccessible to a stub of code.
const IID kAccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Asked from this process as a screen reader asks, through the system.
int ReadAloud(HWND hwnd) {
    CoInitialize(nullptr);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, kAccessibleInterface, reinterpret_cast<void**>(&object))) ||
        !object)
        return 1;
    long count = 0;
    object->get_accChildCount(&count);
    VARIANT focus;
    VariantInit(&focus);
    object->get_accFocus(&focus);
    for (long child = 1; child <= count; ++child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        BSTR name = nullptr;
        object->get_accName(id, &name);
        VARIANT role;
        VariantInit(&role);
        object->get_accRole(id, &role);
        const bool focused = focus.vt == VT_I4 && focus.lVal == child;
        PrintUtf8(std::wstring(focused ? L"*" : L"") + (name ? name : L"") + L", " +
                  RoleWord(role.vt == VT_I4 ? role.lVal : 0) + L"\n");
        SysFreeString(name);
    }
    object->Release();
    CoUninitialize();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    if (command == L"page" || command == L"boxes") {
        HWND wizard = VisibleWindow(external::kSetupWizardClass);
        if (!wizard) return 1;
        const std::vector<HWND> pages = Pages(wizard);
        if (command == L"page") {
            // Page 1 has no box, page 2 seven, page 3 one.
            const size_t boxes = pages.empty() ? 0 : Boxes(pages.front()).size();
            std::printf("%d\n", boxes == 7 ? 2 : boxes == 1 ? 3 : 1);
            return 0;
        }
        std::string categories, startup;
        for (HWND page : pages) {
            const std::vector<HWND> boxes = Boxes(page);
            if (boxes.size() == 7)
                for (HWND box : boxes) categories += Mark(box);
            if (boxes.size() == 1) startup += Mark(boxes.front());
        }
        std::printf("%s %s\n", categories.c_str(), startup.c_str());
        return 0;
    }
    if (command == L"hscroll") {
        HWND list = VisibleWindow(external::kItemListWindowClass);
        HWND edit = list ? FindWindowExW(list, nullptr, L"Edit", nullptr) : nullptr;
        if (!edit) return 1;
        const LONG style = GetWindowLongW(edit, GWL_STYLE);
        std::printf("%d\n", (style & ES_AUTOHSCROLL) && (style & WS_HSCROLL) && (style & WS_VSCROLL) ? 1 : 0);
        return 0;
    }
    if (command == L"memo") {
        HWND list = VisibleWindow(external::kItemListWindowClass);
        HWND edit = list ? FindWindowExW(list, nullptr, L"Edit", nullptr) : nullptr;
        if (!edit) return 1;
        PrintUtf8(WindowText(edit));
        return 0;
    }
    if (command == L"texts" && argc >= 3) {
        HWND window = VisibleWindow(argv[2]);
        if (!window) return 1;
        for (HWND child = FindWindowExW(window, nullptr, nullptr, nullptr); child;
             child = FindWindowExW(window, child, nullptr, nullptr)) {
            wchar_t kind[32] = {};
            GetClassNameW(child, kind, 32);
            if (_wcsicmp(kind, L"Edit") == 0) {
                PrintUtf8(L"[Edit]\n" + WindowText(child) + L"\n");
            } else if (_wcsicmp(kind, L"ListBox") == 0) {
                PrintUtf8(L"[ListBox]\n");
                const LRESULT count = SendMessageW(child, LB_GETCOUNT, 0, 0);
                const LRESULT selected = SendMessageW(child, LB_GETCURSEL, 0, 0);
                for (LRESULT i = 0; i < count; ++i) {
                    std::vector<wchar_t> line(static_cast<size_t>(SendMessageW(child, LB_GETTEXTLEN, i, 0)) + 1);
                    SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
                    PrintUtf8((i == selected ? L"* " : L"") + std::wstring(line.data()) + L"\n");
                }
            }
        }
        return 0;
    }
    if (command == L"tips") {
        for (HWND tip = FindWindowW(L"tooltips_class32", nullptr); tip;
             tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr))
            if (IsWindowVisible(tip)) PrintUtf8(WindowText(tip) + L"\n");
        return 0;
    }
    if (command == L"hold" && argc >= 4) {
        HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 1;
        Sleep(static_cast<DWORD>(_wtoi(argv[3])) * 1000);
        CloseHandle(file);
        return 0;
    }
    if (command == L"holdpass" && argc >= 3) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, external::kPassMutexName);
        if (!mutex || WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0) return 1;
        Sleep(static_cast<DWORD>(_wtoi(argv[2])) * 1000);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }
    if (argc < 3) return 2;
    if (command == L"exists") return FindWindowW(argv[2], nullptr) ? 0 : 1;
    if (command == L"count") {
        std::printf("%d\n", CountVisible(argv[2]));
        return 0;
    }
    HWND hwnd = VisibleWindow(argv[2]);
    if (!hwnd) return 1;
    if (command == L"rect") {
        RECT r;
        GetWindowRect(hwnd, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == L"workarea") {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return 1;
        const RECT& r = info.rcWork;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == L"read") return ReadAloud(hwnd);
    if (command == L"lines") {
        HWND list = FindWindowExW(hwnd, nullptr, L"ListBox", nullptr);
        if (!list) return 1;
        if (!IsWindowVisible(list)) return 0;
        const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring line(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            PrintUtf8((i == selected ? L"*" : L"") + line + L"\n");
        }
        return 0;
    }
    if (command == L"text") {
        PrintUtf8(WindowText(hwnd) + L"\n");
        return 0;
    }
    return 2;
}
