#include "wingui/TickList.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <queue>

#include "wingui/Graphics.h"
#include "wingui/MessageLoop.h"
#include "wingui/MiddleEllipsis.h"

namespace wingui {

namespace {

// State images are counted from 1 in an item's state.
constexpr UINT kUntickedImage = 1;
constexpr UINT kTickedImage = 2;
// The longest lines by character count whose width is measured: enough to
// find the widest among lines of the same length in another mix of letters.
constexpr size_t kLinesMeasured = 32;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
// The list's own space between the edge of a line's text and its column.
constexpr int kTextMargin = 12;
const wchar_t* const kListProperty = L"Vesperlock.TickList";

// The two boxes of the state images, drawn as the system draws a flat check
// box, unticked then ticked. The view owns the list once it has taken it.
HIMAGELIST MakeTickImages() {
    const int size = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0);
    if (!images) return nullptr;
    win32::WindowDc screen(nullptr);
    BitmapHandle boxes(CreateCompatibleBitmap(screen.get(), 2 * size, size));
    {
        MemoryDc dc(CreateCompatibleDC(screen.get()));
        SelectGuard select(dc.get(), boxes.get());
        BrushHandle mask(CreateSolidBrush(kMaskColour));
        const RECT all{0, 0, 2 * size, size};
        FillRect(dc.get(), &all, mask.get());
        const int inset = size / 8;
        for (int i = 0; i < 2; ++i) {
            RECT box{i * size + inset, inset, (i + 1) * size - inset, size - inset};
            DrawFrameControl(dc.get(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 1 ? DFCS_CHECKED : 0));
        }
    }
    // Copied into the list, which needs the bitmap out of every context.
    ImageList_AddMasked(images, boxes.get(), kMaskColour);
    return images;
}

void AddColumn(HWND view, int column, int width, int format) {
    LVCOLUMNW c{};
    c.mask = LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    c.fmt = format;
    c.cx = width;
    c.iSubItem = column;
    SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
}

}  // namespace

bool TickList::Create(HWND parent, int left, int top, int width, int height, HFONT font, TickListModel& model,
                      const std::wstring& widestNote) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    model_ = &model;
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    // One line per item, no header: the list reads as the text box it
    // replaces; both ways scroll.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_OWNERDATA |
                        LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;
    window_.reset(CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, left, top, width, height, parent,
                                  nullptr, instance, nullptr));
    if (!window_) return false;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    noteWidth_ = widestNote.empty() ? 0 : TextWidth(widestNote) + 16;
    // A line cut at the view's edge shows whole in its tip.
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(MakeTickImages()));
    // The ticks are ours: the view asks for them with each line.
    SendMessageW(Handle(), LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    AddColumn(Handle(), 0, 0, LVCFMT_LEFT);
    if (noteWidth_ > 0) AddColumn(Handle(), 1, noteWidth_, LVCFMT_RIGHT);
    SetPropW(Handle(), kListProperty, this);
    listProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TickList::KeyProc)));
    Reload();
    return true;
}

void TickList::Reload() {
    if (!Handle()) return;
    const int count = model_->Count();
    SendMessageW(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
    lineWidth_ = noteWidth_ > 0 ? 0 : LineWidth();
    FitColumns();
    if (count > 0) {
        LVITEMW focus{};
        focus.stateMask = LVIS_FOCUSED;
        focus.state = LVIS_FOCUSED;
        SendMessageW(Handle(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
        SendMessageW(Handle(), LVM_ENSUREVISIBLE, 0, FALSE);
    }
    Redraw();
}

void TickList::FitColumns() {
    RECT client{};
    GetClientRect(Handle(), &client);
    // The lines' column fills the view beside the notes, which stay in view:
    // a longer line is shortened in its middle (whole in its tip and its
    // copy). Without notes a longer line widens the column, and the view
    // scrolls sideways.
    const int room = client.right - noteWidth_ - GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, 0, noteWidth_ > 0 ? room : std::max(room, lineWidth_));
}

void TickList::Move(int left, int top, int width, int height) {
    if (!Handle()) return;
    MoveWindow(Handle(), left, top, width, height, TRUE);
    FitColumns();
    Redraw();
}

LRESULT CALLBACK TickList::KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* list = static_cast<TickList*>(GetPropW(hwnd, kListProperty));
    if (!list || !list->listProc_) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_KEYDOWN && list->ListKey(wParam)) return 0;
    if (msg == WM_NCDESTROY) {
        const WNDPROC proc = list->listProc_;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        RemovePropW(hwnd, kListProperty);
        return CallWindowProcW(proc, hwnd, msg, wParam, lParam);
    }
    return CallWindowProcW(list->listProc_, hwnd, msg, wParam, lParam);
}

bool TickList::ListKey(WPARAM key) {
    // With Shift or Ctrl the keys widen or move the selection: the list's own.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) return false;
    switch (key) {
    case VK_HOME:
    case VK_END: {
        const int count = model_->Count();
        if (count == 0) return true;
        const int line = key == VK_HOME ? 0 : count - 1;
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        LVITEMW chosen{};
        chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&chosen));
        SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(line), FALSE);
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        SCROLLINFO sideways{};
        sideways.cbSize = sizeof(sideways);
        sideways.fMask = SIF_RANGE | SIF_PAGE;
        const bool wider = (GetWindowLongW(Handle(), GWL_STYLE) & WS_HSCROLL) &&
                           GetScrollInfo(Handle(), SB_HORZ, &sideways) &&
                           sideways.nMax - sideways.nMin + 1 > static_cast<int>(sideways.nPage);
        if (wider) SendMessageW(Handle(), WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
        return true;
    }
    default:
        return false;
    }
}

int TickList::LineWidth() const {
    const int count = model_ ? model_->Count() : 0;
    if (!Handle() || count == 0) return 0;
    // The lines longest in characters, kept in a heap whose top is the
    // shortest of them; only these are measured.
    using Entry = std::pair<size_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> longest;
    std::wstring line;
    for (int i = 0; i < count; ++i) {
        model_->Line(i, line);
        if (longest.size() < kLinesMeasured) longest.emplace(line.size(), i);
        else if (line.size() > longest.top().first) {
            longest.pop();
            longest.emplace(line.size(), i);
        }
    }
    int widest = 0;
    for (; !longest.empty(); longest.pop()) {
        model_->Line(longest.top().second, line);
        widest = std::max(widest, TextWidth(line));
    }
    // The box before the text and the margins the view keeps round it.
    return widest + GetSystemMetrics(SM_CXSMICON) + 16;
}

int TickList::TextWidth(const std::wstring& text) const {
    return static_cast<int>(SendMessageW(Handle(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

std::vector<int> TickList::Selected() const {
    std::vector<int> lines;
    if (!Handle()) return lines;
    for (int i = static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
         i >= 0; i = static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
        lines.push_back(i);
    return lines;
}

int TickList::FocusedLine() const {
    if (!Handle()) return -1;
    return static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

int TickList::LineAt(POINT screen) const {
    if (!Handle()) return -1;
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(Handle(), &hit.pt);
    const int line = static_cast<int>(SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return (hit.flags & LVHT_ONITEM) ? line : -1;
}

POINT TickList::BelowLine(int index) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    RECT line{};
    line.left = LVIR_BOUNDS;
    POINT at{client.left + 24, client.top + 24};
    if (SendMessageW(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line)) &&
        line.bottom > client.top && line.top < client.bottom)
        at = {std::max(line.left, client.left) + 24, line.bottom};
    ClientToScreen(Handle(), &at);
    return at;
}

void TickList::Toggle(int index) {
    if (index < 0 || index >= model_->Count()) return;
    model_->SetTicked(index, !model_->Ticked(index));
    SendMessageW(Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(index), static_cast<LPARAM>(index));
}

void TickList::ToggleSelected() {
    const std::vector<int> lines = Selected();
    if (lines.empty()) return;
    int anchor = FocusedLine();
    if (!std::binary_search(lines.begin(), lines.end(), anchor)) anchor = lines.front();
    const bool ticked = !model_->Ticked(anchor);
    for (int line : lines) model_->SetTicked(line, ticked);
    Redraw();
}

void TickList::TickAll(bool ticked) {
    model_->SetAllTicked(ticked);
    Redraw();
}

void TickList::Redraw() {
    if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

bool TickList::Notify(const NMHDR& header, LRESULT& result) {
    if (!Handle() || header.hwndFrom != Handle()) return false;
    return LineNotify(header, result);
}

bool TickList::LineNotify(const NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item);
        return true;
    case NM_CLICK: {
        // Only a click on the box flips the tick; one on the text selects.
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
        const int line = static_cast<int>(SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (line >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) Toggle(line);
        return true;
    }
    case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
        if (key == 'A' && GetKeyState(VK_CONTROL) < 0) TickAll(GetKeyState(VK_SHIFT) >= 0);
        if (key == 'C' && GetKeyState(VK_CONTROL) < 0) CopySelected();
        return true;
    }
    case LVN_GETINFOTIPW: {
        auto& tip = const_cast<NMLVGETINFOTIPW&>(reinterpret_cast<const NMLVGETINFOTIPW&>(header));
        if (tip.iItem < 0 || tip.iItem >= model_->Count() || !tip.pszText || tip.cchTextMax <= 0) return true;
        model_->Line(tip.iItem, shown_);
        const size_t room = static_cast<size_t>(tip.cchTextMax) - 1;
        const size_t length = std::min(shown_.size(), room);
        std::copy_n(shown_.c_str(), length, tip.pszText);
        tip.pszText[length] = L'\0';
        return true;
    }
    case NM_CUSTOMDRAW: {
        auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
            painting_ = true;
            textRoom_ = 0;
            if (noteWidth_ > 0 && model_->Count() > 0) {
                // From where a line's text begins to the end of its column:
                // the label's own width is that of its text in some lists.
                RECT line{}, label{};
                line.left = LVIR_BOUNDS;
                label.left = LVIR_LABEL;
                const WPARAM top = static_cast<WPARAM>(SendMessageW(Handle(), LVM_GETTOPINDEX, 0, 0));
                if (SendMessageW(Handle(), LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&line)) &&
                    SendMessageW(Handle(), LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&label))) {
                    const int column = static_cast<int>(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, 0, 0));
                    textRoom_ = line.left + column - label.left - kTextMargin;
                }
            }
            result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        } else if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT) {
            painting_ = false;
            result = CDRF_DODEFAULT;
        } else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const int line = static_cast<int>(draw.nmcd.dwItemSpec);
            if (line >= 0 && line < model_->Count() && model_->Dimmed(line)) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
            result = CDRF_DODEFAULT;
        }
        return true;
    }
    default:
        return false;
    }
}

bool TickList::CopySelected() const {
    const std::vector<int> lines = Selected();
    if (lines.empty()) return false;
    std::wstring text, line;
    for (const int index : lines) {
        model_->Line(index, line);
        text += line;
        text += L"\r\n";
    }
    if (!OpenClipboard(Handle())) return false;
    EmptyClipboard();
    bool placed = false;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(target));
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed) GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

void TickList::FillDisplayInfo(LVITEMW& item) {
    if (item.iItem < 0 || item.iItem >= model_->Count()) return;
    if (item.mask & LVIF_TEXT) {
        if (item.iSubItem == 0) {
            model_->Line(item.iItem, shown_);
            if (painting_ && textRoom_ > 0)
                shown_ = ShortenInMiddle(shown_, textRoom_,
                                         [this](std::wstring_view text) { return TextWidth(std::wstring(text)); });
        } else {
            model_->Note(item.iItem, shown_);
        }
        // The view reads the text from here before it asks again.
        item.pszText = shown_.data();
    }
    if (item.mask & LVIF_STATE) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) |
                     INDEXTOSTATEIMAGEMASK(model_->Ticked(item.iItem) ? kTickedImage : kUntickedImage);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

}  // namespace wingui
