/*
 * Presents a window that draws its own controls to screen readers as one IAccessible object with
 * numbered child elements. AccessibleWindow::Answer creates the object at the first request and
 * hands it out through LresultFromObject; the object keeps no copy of the controls but asks the
 * AccessibleSource afresh when called. Queries about a child go through Find, which turns the
 * child number into an index and fetches the item, often by way of ItemText or ItemValue, which
 * pick one part of it. The source pointer is cut when the AccessibleWindow goes, and from then on
 * whatever needs it gives RPC_E_DISCONNECTED.
 */
#include "wingui/Accessible.h"

#include <oleacc.h>

namespace wingui {

const IID kAccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The names cross here: AccessibleRole::Text becomes STATICTEXT, a fixed label, while TextBox
// becomes ROLE_SYSTEM_TEXT. An unlisted value is reported as a push button.
long SystemRole(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Text: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Link: return ROLE_SYSTEM_LINK;
    case AccessibleRole::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::TextBox: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::List: return ROLE_SYSTEM_LIST;
    case AccessibleRole::Button:
    default: return ROLE_SYSTEM_PUSHBUTTON;
    }
}

namespace {

// Hands text out as a new BSTR that the caller must free. Empty text gives a null string and
// S_FALSE, which means nothing to tell and is not an error.
HRESULT SetText(BSTR* out, const std::wstring& text) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Builds the state bits of one item, and the order matters: unavailable replaces what was gathered
// so far, while the later bits are added to it. A checked box that is focused but unavailable thus
// yields UNAVAILABLE and CHECKED, without FOCUSED or FOCUSABLE.
long StateOf(const AccessibleItem& item) {
    long state = STATE_SYSTEM_FOCUSABLE;
    if (item.focused) state |= STATE_SYSTEM_FOCUSED;
    if (item.unavailable) state = STATE_SYSTEM_UNAVAILABLE;
    if (item.checked) state |= STATE_SYSTEM_CHECKED;
    if (item.role == AccessibleRole::Link) state |= STATE_SYSTEM_LINKED;
    if (item.role == AccessibleRole::Text || item.role == AccessibleRole::TextBox) state |= STATE_SYSTEM_READONLY;
    return state;
}

// The empty string for other roles becomes S_FALSE in SetText: no default action.
const wchar_t* DefaultActionOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Button: return L"Press";
    case AccessibleRole::Link: return L"Jump";
    case AccessibleRole::CheckBox: return L"Check";
    default: return L"";
    }
}

}  // namespace

// The object of the window's client area; its children are simple
// elements, numbered from 1 in the window's reading order.
class AccessibleWindow::Object : public IAccessible {
public:
    Object(HWND window, AccessibleSource* source) : window_(window), source_(source) {}
    void Detach() { source_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // One pointer serves all three ids because IAccessible derives from IDispatch and that
        // from IUnknown. The reference added here belongs to the caller.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kAccessibleInterface) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, and references_ with it, may be gone by
        // the return.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: not offered; screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        // Without a source the window may be gone too, so its handle is not used any more.
        if (!source_) return RPC_E_DISCONNECTED;
        return CreateStdAccessibleObject(window_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!source_) return RPC_E_DISCONNECTED;
        *count = source_->AccessibleCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        AccessibleItem item;
        int index = 0;
        // The item itself is not used; Find only tells a valid child number from a bad one.
        // CHILDID_SELF fails here as well, since 0 becomes index -1.
        const HRESULT found = Find(child, item, index);
        if (FAILED(found)) return found;
        return S_FALSE;  // a simple element: the parent answers for it
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (IsSelf(child)) return source_ ? SetText(name, source_->AccessibleName()) : RPC_E_DISCONNECTED;
        return ItemText(child, name, [](const AccessibleItem& item) { return item.name; });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        if (value) *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        *description = nullptr;
        if (IsSelf(child)) return S_FALSE;
        return ItemText(child, description, [](const AccessibleItem& item) { return item.description; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        // This is the answer for the window itself; for a child ItemValue overwrites it.
        long value = ROLE_SYSTEM_CLIENT;
        if (!IsSelf(child)) {
            const HRESULT found = ItemValue(child, value, [](const AccessibleItem& item) { return SystemRole(item.role); });
            if (FAILED(found)) return found;
        } else if (!source_) {
            return RPC_E_DISCONNECTED;
        }
        role->vt = VT_I4;
        role->lVal = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        long value = STATE_SYSTEM_FOCUSABLE;
        if (!IsSelf(child)) {
            const HRESULT found = ItemValue(child, value, [](const AccessibleItem& item) { return StateOf(item); });
            if (FAILED(found)) return found;
        } else if (!source_) {
            return RPC_E_DISCONNECTED;
        } else if (GetFocus() == window_) {
            // GetFocus knows only the calling thread's windows, so this relies on the call running
            // on the window's own thread.
            value |= STATE_SYSTEM_FOCUSED;
        }
        state->vt = VT_I4;
        state->lVal = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help) *help = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        if (shortcut) *shortcut = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!source_) return RPC_E_DISCONNECTED;
        const int index = source_->AccessibleFocus();
        if (index < 0) return S_FALSE;
        focus->vt = VT_I4;
        // Indexes start at 0 and child numbers at 1, as 0 is CHILDID_SELF: index 2 is reported as
        // child 3.
        focus->lVal = index + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection) VariantInit(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        if (IsSelf(child)) return S_FALSE;
        return ItemText(child, action, [](const AccessibleItem& item) { return DefaultActionOf(item.role); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        RECT rect{};
        if (IsSelf(child)) {
            if (!source_) return RPC_E_DISCONNECTED;
            GetClientRect(window_, &rect);
            // The rectangle is converted as two points, its corners, from client to screen
            // coordinates.
            MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        } else {
            AccessibleItem item;
            int index = 0;
            const HRESULT found = Find(child, item, index);
            if (FAILED(found)) return found;
            // The item's rectangle is already in screen coordinates. One from (10, 20) to (110,
            // 50) is answered as left 10, top 20, width 100, height 30.
            rect = item.screen;
        }
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) VariantInit(end);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        if (!source_) return RPC_E_DISCONNECTED;
        const POINT point{x, y};
        const int count = source_->AccessibleCount();
        // Controls are tried before the client area that contains them, and where they overlap the
        // lowest index wins. PtInRect leaves out the right and bottom edges, so neighbours sharing
        // an edge do not both claim it.
        for (int i = 0; i < count; ++i) {
            AccessibleItem item;
            if (source_->AccessibleItemAt(i, item) && PtInRect(&item.screen, point)) {
                hit->vt = VT_I4;
                hit->lVal = i + 1;
                return S_OK;
            }
        }
        RECT client{};
        GetClientRect(window_, &client);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (!PtInRect(&client, point)) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (IsSelf(child)) return DISP_E_MEMBERNOTFOUND;
        AccessibleItem item;
        int index = 0;
        const HRESULT found = Find(child, item, index);
        if (FAILED(found)) return found;
        // Find succeeded, so source_ is known to be set here.
        return source_->AccessiblePress(index) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    // Turns a child number into a 0-based index and fetches its item: child 3 gives index 2, while
    // child 0 gives -1 and is refused. The upper bound is left to AccessibleItemAt, which returns
    // false for an item that does not exist.
    HRESULT Find(const VARIANT& child, AccessibleItem& item, int& index) {
        if (!source_) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        index = static_cast<int>(child.lVal) - 1;
        if (index < 0 || !source_->AccessibleItemAt(index, item)) return E_INVALIDARG;
        return S_OK;
    }

    // One text of a child element, picked from what its window tells of it.
    template <class Pick>
    HRESULT ItemText(const VARIANT& child, BSTR* out, Pick pick) {
        AccessibleItem item;
        int index = 0;
        const HRESULT found = Find(child, item, index);
        return FAILED(found) ? found : SetText(out, pick(item));
    }

    // One number of a child element (its role or state), picked likewise.
    template <class Pick>
    HRESULT ItemValue(const VARIANT& child, long& value, Pick pick) {
        AccessibleItem item;
        int index = 0;
        const HRESULT found = Find(child, item, index);
        // On failure value keeps what the caller put there.
        if (SUCCEEDED(found)) value = pick(item);
        return found;
    }

    // Private, so that the object can end only through Release.
    virtual ~Object() = default;

    // The first reference belongs to the AccessibleWindow and is given up in its destructor.
    LONG references_ = 1;
    HWND window_;
    AccessibleSource* source_;
};

AccessibleWindow::~AccessibleWindow() {
    if (!object_) return;
    // Detach has to come before Release: after Release the object may be deleted, and if a screen
    // reader still holds it, it must no longer reach the source.
    object_->Detach();
    object_->Release();
}

LRESULT AccessibleWindow::Answer(HWND window, WPARAM wParam, LPARAM lParam, AccessibleSource& source) {
    // The object id travels as a 32-bit value, sign-extended or not.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    // One object serves all requests and keeps the window and source of the first call, so later
    // calls must bring the same ones.
    if (!object_) object_ = new Object(window, &source);
    // LresultFromObject takes references of its own, so the one in object_ stays with this owner.
    return LresultFromObject(kAccessibleInterface, wParam, object_);
}

}  // namespace wingui
