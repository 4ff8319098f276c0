#include "ui/ItemListWindow.h"

#include "resources/Art.h"
#include "base/ExternalNames.h"

namespace {
constexpr int kInfoListTop = 32;
}

ItemListWindow::ItemListWindow() : OneButtonWindow({kInfoListTop, std::nullopt}) {
    CreateSkinned(external::kItemListWindowClass, L"Details", ART_SKIN_DETAILS);
    AddActionLabel(16, L"Details");
    list_.Create(Handle(), 14, kInfoListTop, 470, 505, FontFor(SkinFont(11, false)));
    AddPictureButton(closeButton_, 190, 562, L"Close");

    BindCloseButtonAndCutOutline();
    // The list is where the focus starts, as it holds what the window is for.
    SetStopsBeforeButton({WindowStop(list_.Handle(), wingui::AccessibleRole::TextBox, L"Details")}, true);
}

ItemListWindow::~ItemListWindow() { DestroyHandle(); }

void ItemListWindow::AddItems(const base::StringList& items) { list_.AddLines(items); }


HBRUSH ItemListWindow::OnControlColor(HDC dc, HWND control) {
    if (control != list_.Handle()) return SkinnedWindow::OnControlColor(dc, control);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

void ShowItemList(const base::StringList& items) {
    auto form = std::make_unique<ItemListWindow>();
    form->AddItems(items);
    form->ShowModal();
    wingui::Window::Release(std::move(form));
}
