/*
 * Turns packed resources and pixel buffers into GDI bitmaps, and font and colour descriptions into
 * what GDI draws with. Both picture sources pass through an UnpackedPicture and SectionOf, which
 * writes the 24-bit section that a Bitmap then owns; Pixels goes the other way. Fonts go through
 * ResolveFontName, whose cache is shared by the whole program, before the system font is created.
 * Failures to load or make a picture come back as null pointers.
 */
#include "wingui/Graphics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/PackedPicture.h"
#include "wingui/MessageLoop.h"

namespace wingui {

// Takes ownership of the handle. The size stays 0 by 0 when the handle is null or cannot be
// queried.
Bitmap::Bitmap(HBITMAP bitmap) : bitmap_(bitmap) {
    BITMAP info{};
    if (bitmap && GetObjectW(bitmap, sizeof(info), &info)) {
        width_ = info.bmWidth;
        height_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
}

namespace {

std::optional<UnpackedPicture> UnpackResource(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;  // module memory: nothing to free
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    // The data is read in place from the module's memory; the resource size tells the unpacker
    // where it ends.
    return UnpackPicture(static_cast<const uint8_t*>(data), SizeofResource(instance, found));
}

// A 24-bit bottom-up section, as the system makes of a stored 24-bit bitmap:
// the pixels stay unchanged, whatever the screen depth.
HBITMAP SectionOf(const UnpackedPicture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = picture.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) return section;
    const size_t width = static_cast<size_t>(picture.Width);
    // Rows of a section are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels
    // and a stride of (15 + 3) & ~3 = 16.
    const size_t stride = (width * 3 + 3) & ~static_cast<size_t>(3);
    for (size_t y = 0; y < static_cast<size_t>(picture.Height); ++y) {
        // The picture has its top row first, the section its bottom row first: with a height of 4,
        // row 0 goes to row 3 of the section.
        uint8_t* row = static_cast<uint8_t*>(bits) + (static_cast<size_t>(picture.Height) - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            // The value is 0x00RRGGBB, unlike ColorRef. The section stores blue first, so the
            // lowest byte is written first.
            const uint32_t colour = picture.Pixels[y * width + x];
            row[3 * x] = static_cast<uint8_t>(colour);
            row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(colour >> 16);
        }
    }
    GdiFlush();
    return section;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::FromResource(int id) {
    HINSTANCE instance = Application.Instance() ? Application.Instance() : GetModuleHandleW(nullptr);
    const std::optional<UnpackedPicture> picture = UnpackResource(instance, id);
    if (!picture) return nullptr;
    HBITMAP bitmap = SectionOf(*picture);
    if (!bitmap) return nullptr;
    return std::make_shared<Bitmap>(bitmap);
}

std::shared_ptr<Bitmap> Bitmap::FromPixels(const PixelBuffer& pixels) {
    UnpackedPicture picture;
    picture.Width = pixels.Width();
    picture.Height = pixels.Height();
    picture.Pixels.reserve(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
    // Row by row from the top, the order in which SectionOf indexes the pixels.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) picture.Pixels.push_back(pixels.At(x, y));
    HBITMAP bitmap = SectionOf(picture);
    if (!bitmap) return nullptr;
    return std::make_shared<Bitmap>(bitmap);
}

wingui::PixelBuffer Bitmap::Pixels() const {
    wingui::PixelBuffer buffer(width_, height_);
    // Here, and when the read below fails, the caller gets the buffer as constructed, with no
    // pixels copied into it.
    if (!bitmap_ || width_ <= 0 || height_ <= 0) return buffer;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel, rows need no padding, so one DWORD per pixel matches the layout
    // GetDIBits writes.
    std::vector<DWORD> bits(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    const int rows = GetDIBits(win32::WindowDc().get(), bitmap_.get(), 0, static_cast<UINT>(height_), bits.data(), &info,
                               DIB_RGB_COLORS);
    // A partial read counts as a failure. After a full one, the mask below clears the unused top
    // byte and leaves 0x00RRGGBB, the form FromPixels takes.
    if (rows != height_) return buffer;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            buffer.Set(x, y, bits[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] &
                                 0xFFFFFFu);
    return buffer;
}

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // The field has room for LF_FACESIZE characters with the terminator, so a longer name is cut
    // to 31.
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(win32::WindowDc().get(), &query, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring SystemUiFace() {
    NONCLIENTMETRICSW metrics{};
    // The system goes by this size to know the structure's layout, so it must be set before the
    // call.
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return metrics.lfMessageFont.lfFaceName;
    return L"MS Shell Dlg 2";
}

}  // namespace

std::wstring ResolveFontName(const std::wstring& wanted) {
    // Looking a face up enumerates the installed fonts: once per name for the
    // whole program. UI-thread only.
    static std::map<std::wstring, std::wstring> resolved;
    // Fallbacks are remembered too, so a face installed while the program runs is not picked up
    // once its name has been looked up.
    auto it = resolved.find(wanted);
    if (it != resolved.end()) return it->second;
    std::wstring face = FaceInstalled(wanted) ? wanted : SystemUiFace();
    resolved.emplace(wanted, face);
    return face;
}

FontHandle CreateFontFor(const FontStyle& font) {
    LOGFONTW log{};
    log.lfHeight = -font.Height;  // negative: character height, without internal leading
    log.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    log.lfItalic = font.Italic ? TRUE : FALSE;
    log.lfUnderline = font.Underline ? TRUE : FALSE;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(log.lfFaceName, ResolveFontName(font.Name).c_str(), LF_FACESIZE);
    return FontHandle(CreateFontIndirectW(&log));
}

int ScreenDpi() {
    // The temporary WindowDc lives until the end of this statement, so the device context is still
    // held during the query.
    const int dpi = GetDeviceCaps(win32::WindowDc().get(), LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

// MulDiv rounds to the nearest pixel: 11 at 120 dots per inch is 13.75, which gives 14.
int ScaledToScreen(int pixels) { return MulDiv(pixels, ScreenDpi(), 96); }

COLORREF ResolveColor(ColorRef color) {
    // The marker has its top byte set, which RGBColor leaves clear for components of 0 to 255, so
    // no such colour is mistaken for it. The system is asked on each call.
    if (color == kWindowTextColor) return GetSysColor(COLOR_WINDOWTEXT);
    return static_cast<COLORREF>(color);
}

}  // namespace wingui
