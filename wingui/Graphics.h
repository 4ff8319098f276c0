// GDI owners and the pictures and fonts of the windowless controls.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "wingui/Controls.h"
#include "wingui/PixelBuffer.h"
#include "win32/Handles.h"

namespace wingui {

template <typename T>
struct GdiObjectTraits {
    using Type = T;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DeleteObject(h); }
};
struct MemoryDcTraits {
    using Type = HDC;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DeleteDC(h); }
};

using BitmapHandle = win32::UniqueHandle<GdiObjectTraits<HBITMAP>>;
using FontHandle = win32::UniqueHandle<GdiObjectTraits<HFONT>>;
using RegionHandle = win32::UniqueHandle<GdiObjectTraits<HRGN>>;
using BrushHandle = win32::UniqueHandle<GdiObjectTraits<HBRUSH>>;
using MemoryDc = win32::UniqueHandle<MemoryDcTraits>;

// Selects an object into a device context for the guard's lifetime.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A device-independent picture, as loaded from the program's resources.
class Bitmap : public Graphic {
public:
    explicit Bitmap(HBITMAP bitmap);
    // The packed picture resource of the running module (ui/PackedPicture.h)
    // as a 24-bit section, or null when it is missing or damaged.
    static std::shared_ptr<Bitmap> FromResource(int id);
    // A picture made at run time, as a 24-bit section; null when the system
    // cannot make it.
    static std::shared_ptr<Bitmap> FromPixels(const PixelBuffer& pixels);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    HBITMAP Handle() const { return bitmap_.get(); }
    // Every pixel, for the outline and for tests that look at the art.
    wingui::PixelBuffer Pixels() const;

private:
    BitmapHandle bitmap_;
    int width_ = 0;
    int height_ = 0;
};

// The face to create for a wanted one: itself when installed, otherwise the
// system's user-interface font (Segoe UI is missing on older systems and
// under Wine).
std::wstring ResolveFontName(const std::wstring& wanted);

// Creates the system font for a font description.
FontHandle CreateFontFor(const FontStyle& font);

// The screen's dots per inch as the system tells this program: the user's
// setting where the system leaves the drawing to the program, 96 where it
// enlarges the program's windows itself.
int ScreenDpi();
// A pixel size drawn at 96 dots per inch, at the screen's setting.
int ScaledToScreen(int pixels);

// Colour to draw with: system colours resolved.
COLORREF ResolveColor(ColorRef color);

}  // namespace wingui
