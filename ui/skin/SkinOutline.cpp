/*
 * Computes the outline, placing, stretching and dragging of skinned windows from plain numbers and
 * pixels, and switches their picture buttons. For the outline, SkinRegion joins four BandRegion
 * results, each of which cuts away the runs that KeyRuns finds. Regions exist only as handles of
 * the RegionSink, so each one made here is either deleted or handed to the caller.
 */
#include "ui/skin/SkinOutline.h"

#include <algorithm>
#include <cstddef>

namespace skin {

std::vector<Rect> KeyRuns(const PixelBuffer& picture, int left, int top, int right, int bottom) {
    std::vector<Rect> runs;
    // One pixel just inside the corner sets the key for every band of the picture.
    const std::uint32_t key = picture.At(1, 1);
    for (int y = top; y < bottom; ++y) {
        int x = left;
        while (x < right) {
            // A run: the longest stretch of one colour, ending at the band's edge.
            const std::uint32_t colour = picture.At(x, y);
            int end = x + 1;
            while (end < right && picture.At(end, y) == colour) ++end;
            // A row coloured K K A K from x 0, with key K, gives the runs 0 to 2 and 3 to 4.
            // Without a key colour nothing is cut.
            if (colour == key && key != PixelBuffer::kNoColour) runs.push_back({x, y, end, y + 1});
            x = end;
        }
    }
    return runs;
}

RegionSink::Region BandRegion(const PixelBuffer& picture, int left, int top, int right, int bottom,
                              RegionSink& sink) {
    RegionSink::Region result = sink.CreateRect({0, 0, picture.Width(), picture.Height()});
    for (const Rect& run : KeyRuns(picture, left, top, right, bottom)) {
        RegionSink::Region cut = sink.CreateRect(run);
        sink.Combine(result, result, cut, RegionOp::Diff);
        // Deleted on each turn, since a picture can have many runs and handles would pile up.
        sink.Delete(cut);
    }
    return result;
}

RegionSink::Region SkinRegion(const PixelBuffer& picture, RegionSink& sink) {
    const int w = picture.Width();
    const int h = picture.Height();
    const int f = kFrameWidth;
    // The four bands tile the frame; the top and bottom ones take the corners.
    RegionSink::Region topBand = BandRegion(picture, 0, 0, w, f, sink);
    RegionSink::Region leftBand = BandRegion(picture, 0, f, f, h - f, sink);
    RegionSink::Region rightBand = BandRegion(picture, w - f, f, w, h - f, sink);
    RegionSink::Region bottomBand = BandRegion(picture, 0, h - f, w, h, sink);
    RegionSink::Region inner = sink.CreateRect({f, f, w - f, h - f});

    // Each band region is the whole picture less that band's own runs, so And gathers the cuts of
    // all four. The top band's handle becomes the result and is therefore not deleted.
    RegionSink::Region result = topBand;
    sink.Combine(result, topBand, leftBand, RegionOp::And);
    sink.Delete(leftBand);
    sink.Combine(result, result, rightBand, RegionOp::And);
    sink.Delete(rightBand);
    sink.Combine(result, result, bottomBand, RegionOp::And);
    sink.Delete(bottomBand);
    sink.Combine(result, result, inner, RegionOp::Or);
    sink.Delete(inner);
    return result;
}

Rect FitInside(const Rect& window, const Rect& area) {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int left = window.left, top = window.top;
    if (left + width > area.right) left = area.right - width;
    if (top + height > area.bottom) top = area.bottom - height;
    // Left and top are corrected last so that they win. In an area from 0 to 1000, a window 1200
    // wide is first pushed to -200, then back to 0.
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    return {left, top, left + width, top + height};
}

namespace {

// The skin's row or column for a place of the stretched picture.
int SourceOf(int at, int size, int skinSize, int before, int after) {
    // With size 300, skin size 200 and edges of 20, place 10 reads 10, place 290 reads 190, and
    // everything from 20 to 279 repeats 20.
    if (at < before) return at;
    if (at >= size - after) return skinSize - (size - at);
    return before;
}

}  // namespace

PixelBuffer StretchSkin(const PixelBuffer& skin, int width, int height, const FixedEdges& edges) {
    // The extra 1 keeps at least one repeated column between the edges: with sides of 20, a width
    // of 30 becomes 41.
    width = std::max(width, 2 * edges.side + 1);
    height = std::max(height, edges.top + edges.bottom + 1);
    PixelBuffer stretched(width, height);
    for (int y = 0; y < height; ++y) {
        const int fromY = SourceOf(y, height, skin.Height(), edges.top, edges.bottom);
        for (int x = 0; x < width; ++x)
            stretched.Set(x, y, skin.At(SourceOf(x, width, skin.Width(), edges.side, edges.side), fromY));
    }
    return stretched;
}

bool InDragBand(int screenX, int screenY, int windowLeft, int windowTop, const DragBand& band) {
    // Strict: the threshold row itself is client area.
    if (screenY >= windowTop + band.threshold) return false;
    // Only the lower and right limits are tested, so the point must already be known to lie on the
    // window.
    return !band.xLimit || screenX < windowLeft + *band.xLimit;
}


void BindPictureButton(const PictureButton& button, const wingui::ClickHandler& click,
                       const wingui::MouseMoveHandler& mouseMove) {
    wingui::Control* parts[] = {button.normal, button.highlighted, button.caption};
    // The pointer meets whichever part is on top, so all three must react alike.
    for (wingui::Control* part : parts) {
        part->Cursor = wingui::CursorShape::Hand;
        part->OnClick = click;
        part->OnMouseMove = mouseMove;
    }
}

void HoverButton(const std::vector<PictureButton>& group, std::size_t index) {
    const PictureButton& button = group.at(index);
    // Movement arrives again and again over a lit button; leaving early avoids switching the
    // pictures each time.
    if (button.highlighted->Visible()) return;
    RestoreButtons(group);
    // Shown before the normal picture is hidden, so the button never lacks both.
    button.highlighted->SetVisible(true);
    button.normal->SetVisible(false);
}

void RestoreButtons(const std::vector<PictureButton>& group) {
    for (const PictureButton& button : group) {
        // A visible normal picture is the sign of an unlit button.
        if (button.normal->Visible()) continue;
        button.normal->SetVisible(true);
        button.highlighted->SetVisible(false);
    }
}

}  // namespace skin
