// Test-only look at the program's windows from another process of the same
// prefix, for the end-to-end scripts. Not part of the product.
//   winlook rect <class>     left top right bottom of the visible window of that class
//   winlook count <class>    how many visible windows of that class there are
//   winlook exists <class>   exit code 0 when a window of that class exists, shown or not
//   winlook page             the wizard's page in front: 1, 2 or 3
//   winlook boxes            the wizard's seven category boxes as a mask, then "Start with Windows"
//   winlook memo             the lines of the item-list window's list, one a line
//   winlook items            the same with each line's tick and size: "1|0 <tab> line <tab> size"
//   winlook box <n>          x y of line n's tick box in the item-list window, on the screen
//   winlook line <n>         x y of the middle of line n's text in the item-list window, on the screen
//   winlook selected         the selected lines of the item-list window, each with " hidden" when out of view
//   winlook text <class>     the caption of the visible window of that class
//   winlook workarea <class> left top right bottom of the work area of the monitor holding that window
//   winlook hscroll          1 when the item-list window's list keeps a line to one line and scrolls sideways
//   winlook texts <class>    the lines of the system's text boxes and list boxes of the visible window of
//                            that class, each box after a line "[Edit]" or "[ListBox]", the selected
//                            line of a list box after "* "
//   winlook tips             the texts of the visible tool tips and balloon notices, one a line
//   winlook hold <file> <s>  keeps the file open (no sharing of deletion) for s seconds: a file in use;
//                            prints "held" once it holds it
//   winlook holdpass <s> [<file>]
//                            holds the copies' pass lock for s seconds, or until the file exists: another
//                            copy in the middle of a pass; prints "held" once it holds it
//   winlook captions <class> the texts of the visible windows inside the visible window of that class, at
//                            any depth, one a line: what a dialog's page shows (an installer's labels)
//   winlook read <class>     what a screen reader reads of the visible window of that class: one line
//                            "name, role" per control, "*" before the one with the focus
//   winlook lines <class>    the lines of the list box of the visible window of that class, "*" before
//                            the selected one; nothing when the list is hidden
//   winlook front <class>    exit code 0 when the visible window of that class is the one in front,
//                            which the keyboard reaches
//   winlook await <class> <n> <name> <s>
//                            waits at most s seconds until control n (from 1) of the visible window of
//                            that class reads as name to a screen reader, looking every few
//                            milliseconds: a state that lasts a moment only ("Stop" during a short pass);
//                            prints "watching" as it begins
// Exit code 1 when the window asked about is not there.
#include <windows.h>
#include <commctrl.h>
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
// One line per visible window with a text, its line breaks kept as lines.
BOOL CALLBACK PrintVisibleCaption(HWND hwnd, LPARAM) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return TRUE;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    std::wstring line;
    for (wchar_t c : text)
        if (c != L'\r') line += c;
    PrintUtf8(line + L"\n");
    return TRUE;
}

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

// The name a screen reader reads of one control of the window; empty when
// there is none.
std::wstring NameOf(HWND hwnd, long child) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, kAccessibleInterface, reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    std::wstring text;
    if (object->get_accName(id, &name) == S_OK && name) text = name;
    SysFreeString(name);
    object->Release();
    return text;
}

int AwaitName(const wchar_t* className, long child, const std::wstring& wanted, DWORD seconds) {
    CoInitialize(nullptr);
    std::printf("watching\n");  // a script that starts it before the state can come waits for this line
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    bool seen = false;
    while (!seen && GetTickCount() - start < seconds * 1000) {
        if (HWND hwnd = VisibleWindow(className)) seen = NameOf(hwnd, child) == wanted;
        if (!seen) Sleep(20);
    }
    CoUninitialize();
    return seen ? 0 : 1;
}

// The item-list window's list view; null when none shows.
HWND ItemList() {
    HWND window = VisibleWindow(external::kItemListWindowClass);
    return window ? FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

// Memory in the list's process, where the list writes what it is asked for:
// a list view's answers cross no process boundary on their own.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size) : size_(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_) memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    bool Ready() const { return memory_ != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }
    bool Write(size_t offset, const void* data, size_t size) const {
        return WriteProcessMemory(process_, At(offset), data, size, nullptr) != 0;
    }
    bool Read(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(process_, At(offset), data, size, nullptr) != 0;
    }

private:
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
    size_t size_;
};

constexpr int kTextMax = 4096;

// The text of a line's column, read through the list's own process.
std::wstring ListText(HWND list, const RemoteBuffer& buffer, int line, int column) {
    LVITEMW request{};
    request.iSubItem = column;
    request.cchTextMax = kTextMax;
    request.pszText = reinterpret_cast<wchar_t*>(buffer.At(sizeof(LVITEMW)));
    const wchar_t empty = 0;
    if (!buffer.Write(0, &request, sizeof(request)) || !buffer.Write(sizeof(LVITEMW), &empty, sizeof(empty)))
        return {};
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.At(0)));
    std::vector<wchar_t> text(kTextMax + 1, 0);
    buffer.Read(sizeof(LVITEMW), text.data(), kTextMax * sizeof(wchar_t));
    return text.data();
}

// A rectangle of a line (LVIR_BOUNDS, LVIR_LABEL), in the list's client area.
RECT LineRect(HWND list, const RemoteBuffer& buffer, int line, int part) {
    RECT r{};
    r.left = part;
    buffer.Write(0, &r, sizeof(r));
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.At(0)));
    buffer.Read(0, &r, sizeof(r));
    return r;
}

int ListLines(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// A point of line's tick box on the screen, found by the list's hit test.
bool BoxPoint(HWND list, const RemoteBuffer& buffer, int line, POINT& at) {
    const RECT bounds = LineRect(list, buffer, line, LVIR_BOUNDS);
    for (int x = bounds.left; x < bounds.left + 60; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, (bounds.top + bounds.bottom) / 2};
        buffer.Write(0, &hit, sizeof(hit));
        const LRESULT found = SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(buffer.At(0)));
        buffer.Read(0, &hit, sizeof(hit));
        if (found == line && (hit.flags & LVHT_ONITEMSTATEICON)) {
            at = hit.pt;
            ClientToScreen(list, &at);
            return true;
        }
    }
    return false;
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
        HWND list = ItemList();
        if (!list) return 1;
        RECT client;
        GetClientRect(list, &client);
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) +
                                           SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
        const LONG style = GetWindowLongW(list, GWL_STYLE);
        const bool oneLineEach = (style & LVS_TYPEMASK) == LVS_REPORT;
        std::printf("%d\n", oneLineEach && (width <= client.right || (style & WS_HSCROLL)) ? 1 : 0);
        return 0;
    }
    if (command == L"memo" || command == L"items") {
        HWND list = ItemList();
        if (!list) return 1;
        RemoteBuffer buffer(list, sizeof(LVITEMW) + (kTextMax + 1) * sizeof(wchar_t));
        if (!buffer.Ready()) return 1;
        for (int line = 0, count = ListLines(list); line < count; ++line) {
            std::wstring text = ListText(list, buffer, line, 0);
            if (command == L"items") {
                const LRESULT state = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(line), LVIS_STATEIMAGEMASK);
                text = std::wstring((state >> 12) == 2 ? L"1" : L"0") + L"\t" + text + L"\t" +
                       ListText(list, buffer, line, 1);
            }
            PrintUtf8(text + L"\n");
        }
        return 0;
    }
    if (command == L"selected") {
        // The selected lines of the item list, each marked "hidden" when
        // scrolled out of view.
        HWND list = ItemList();
        if (!list) return 1;
        const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        for (int i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
             i >= 0;
             i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
            std::printf("%d%s\n", i, i >= top && i < top + page ? "" : " hidden");
        return 0;
    }
    if ((command == L"box" || command == L"line") && argc >= 3) {
        HWND list = ItemList();
        if (!list) return 1;
        RemoteBuffer buffer(list, sizeof(LVHITTESTINFO) + sizeof(RECT));
        const int line = _wtoi(argv[2]);
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(line), FALSE);
        POINT at{};
        if (command == L"box") {
            if (!buffer.Ready() || !BoxPoint(list, buffer, line, at)) return 1;
        } else {
            const RECT label = LineRect(list, buffer, line, LVIR_LABEL);
            at = {label.left + 30, (label.top + label.bottom) / 2};
            ClientToScreen(list, &at);
        }
        std::printf("%ld %ld\n", at.x, at.y);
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
        std::printf("held\n");  // the script waits for this line
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(_wtoi(argv[3])) * 1000);
        CloseHandle(file);
        return 0;
    }
    if (command == L"holdpass" && argc >= 3) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, external::kPassMutexName);
        if (!mutex || WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0) return 1;
        std::printf("held\n");
        std::fflush(stdout);
        const DWORD start = GetTickCount();
        const DWORD holdMs = static_cast<DWORD>(_wtoi(argv[2])) * 1000;
        while (GetTickCount() - start < holdMs && (argc < 4 || GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES))
            Sleep(50);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }
    if (command == L"await" && argc >= 6)
        return AwaitName(argv[2], _wtol(argv[3]), argv[4], static_cast<DWORD>(_wtoi(argv[5])));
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
    if (command == L"captions") {
        // EnumChildWindows walks every depth: the page dialog inside the wizard and its controls.
        EnumChildWindows(hwnd, PrintVisibleCaption, 0);
        return 0;
    }
    if (command == L"front") return GetForegroundWindow() == hwnd ? 0 : 1;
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
