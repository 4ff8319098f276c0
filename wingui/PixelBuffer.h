// A picture in memory, as the skin code reads and the graphics code draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace wingui {

// A picture as rows of colours 0x00RRGGBB, top row first.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, std::uint32_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Outside the picture there is no colour: the result matches no pixel.
    std::uint32_t At(int x, int y) const;
    void Set(int x, int y, std::uint32_t colour);

    static constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace wingui
