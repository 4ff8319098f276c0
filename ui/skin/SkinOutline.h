// What every skinned window shares and that needs no system call: the
// outline cut from the background picture, the drag band and the picture
// buttons that light up under the mouse pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "wingui/Controls.h"
#include "wingui/PixelBuffer.h"

namespace skin {

using wingui::PixelBuffer;

// Rectangles exclude their right column and bottom row, as the region calls do.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

enum class RegionOp { And = 1, Or = 2, Diff = 4 };

// The region calls the outline is built with. Regions are opaque handles;
// the platform layer maps them onto its own, the tests onto pixel sets.
class RegionSink {
public:
    using Region = std::uintptr_t;
    virtual ~RegionSink() = default;
    virtual Region CreateRect(const Rect& rect) = 0;
    // dest := a op b; dest may be a or b.
    virtual void Combine(Region dest, Region a, Region b, RegionOp op) = 0;
    virtual void Delete(Region region) = 0;
};

// The key-coloured runs of one band, in the order they are cut: rows from
// top to bottom, runs from left to right. Each is one row high.
std::vector<Rect> KeyRuns(const PixelBuffer& picture, int left, int top, int right, int bottom);

// The whole picture less the key-coloured runs of the band (left, top,
// right, bottom). The caller owns the result.
RegionSink::Region BandRegion(const PixelBuffer& picture, int left, int top, int right, int bottom,
                              RegionSink& sink);

// The outline of a window whose background is the picture: everything but
// the key-coloured runs of the outer 20-pixel frame. The caller owns the
// result; every other region made on the way is deleted.
RegionSink::Region SkinRegion(const PixelBuffer& picture, RegionSink& sink);

constexpr int kFrameWidth = 20;

// The strip along the top of a window that moves it like a title bar: the
// cursor is in it when its y is above the threshold and, where a limit is
// set, its x left of the limit (both relative to the window's top left).
struct DragBand {
    int threshold = 40;
    std::optional<int> xLimit;
};

// The window moved, not resized, so that it lies inside the area; a window
// larger than the area keeps its top left corner in it.
Rect FitInside(const Rect& window, const Rect& area);

bool InDragBand(int screenX, int screenY, int windowLeft, int windowTop, const DragBand& band);

// What of a skin stays as drawn when its window changes size: the rows above
// top (the title band), the rows below bottom (the strip behind the
// buttons) and the columns within side of either edge (the rounded corners
// and the border). The rest repeats the skin's middle row and column.
struct FixedEdges {
    int top = 32;
    int bottom = 60;
    int side = kFrameWidth;
};
// The skin drawn at another size; a size smaller than the fixed edges
// together is taken as that size.
PixelBuffer StretchSkin(const PixelBuffer& skin, int width, int height, const FixedEdges& edges);

// A push button drawn as two pictures and a caption at one place.
struct PictureButton {
    wingui::Image* normal = nullptr;
    wingui::Image* highlighted = nullptr;
    wingui::Label* caption = nullptr;
};

// The three controls of a picture button, owned together.
struct ButtonControls {
    wingui::Image normal;
    wingui::Image highlighted;
    wingui::Label caption;

    PictureButton Parts() { return {&normal, &highlighted, &caption}; }
};

// Gives all three parts the hand cursor and the button's handlers.
void BindPictureButton(const PictureButton& button, const wingui::ClickHandler& click,
                       const wingui::MouseMoveHandler& mouseMove);

// Movement over button `index` of the group: it lights up, the others go out.
void HoverButton(const std::vector<PictureButton>& group, std::size_t index);
// Movement over the background: every lit button of the group goes out.
void RestoreButtons(const std::vector<PictureButton>& group);

}  // namespace skin
