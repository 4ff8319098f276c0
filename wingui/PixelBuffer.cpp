/*
 * Keeps a picture in one array, row after row, and checks coordinates on reading and writing.
 */
#include "wingui/PixelBuffer.h"

#include <cstddef>

namespace wingui {

// A negative size counts as 0. The array's size comes from width_ and height_, so they must stay
// declared before pixels_.
PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

std::uint32_t PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kNoColour;
    // At width 10, x 3 and y 2 give index 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void PixelBuffer::Set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

}  // namespace wingui
