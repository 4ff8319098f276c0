// The window artwork's storage format: pictures packed as runs of one colour
// and copies of the row above, which is what flat, generated artwork is made
// of (resources/make_art.py writes it). Decoding needs nothing of the system.
//
// Layout: "VLA1", width and height as 16-bit little-endian numbers, then
// operations until width x height pixels are made, top row first:
//   0x00-0x7F n: n + 1 pixels of the colour in the next three bytes (blue, green, red)
//   0x80-0xFF n: n - 0x7F pixels copied from one row above
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct UnpackedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;  // 0x00RRGGBB, rows top to bottom
};

// The picture, or nothing when the data is not a whole picture of this format.
std::optional<UnpackedPicture> UnpackPicture(const uint8_t* data, size_t size);
