// Test-only program: opens one of the small dialogs through its real opener,
// as the program does, so that the end-to-end test can look at it and drive
// it. Not part of the product.
//   dialogs_demo.exe info|list|message
// Writes the dialog's screen rectangle to dialog.rect beside itself once the
// dialog shows, and ends when the dialog is closed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "cleaning/locations/SystemLocations.h"
#include "ui/ItemListWindow.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/MessageWindow.h"
#include "wingui/MessageLoop.h"
#include "base/ExternalNames.h"

namespace {

const wchar_t* dialogClass = L"";

std::wstring BesideMe(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

void CALLBACK NoteRect(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(dialogClass, nullptr);
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, id);
    RECT r;
    GetWindowRect(dialog, &r);
    const std::wstring temp = BesideMe(L"dialog.tmp");
    FILE* f = _wfopen(temp.c_str(), L"w");
    if (!f) return;
    std::fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    std::fclose(f);
    MoveFileExW(temp.c_str(), BesideMe(L"dialog.rect").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    wingui::Application.Initialize(instance);
    const std::wstring which = __argc > 1 ? __wargv[1] : L"message";
    SetTimer(nullptr, 0, 100, &NoteRect);
    if (which == L"info") {
        dialogClass = external::kCategoryInfoWindowClass;
        ShowCategoryInfo(1, L"Files in temporary folders", DiscoverLocations());
    } else if (which == L"list") {
        dialogClass = external::kItemListWindowClass;
        PlainItems items = PlainItems::Files(
            {{L"C:\\users\\root\\Temp\\setup-log-0412.txt", 18432},
             {L"C:\\users\\root\\Temp\\~DF3A91.tmp", 512},
             {L"C:\\users\\root\\AppData\\Local\\Temp\\installer\\package-cache\\a-very-long-folder-name-"
              L"that-does-not-fit-on-one-line-of-the-list\\component.msi",
              8493466}});
        items.Ticks().Keep(1);  // put on the keep list: it reads "kept", in grey
        ItemListWindow list(items);
        list.NameCategory(L"Files in temporary folders");
        list.ShowModal();
    } else {
        dialogClass = external::kMessageWindowClass;
        ShowMessageWindow(L"You have nothing to view");
    }
    wingui::Application.ProcessMessages();
    return 0;
}
