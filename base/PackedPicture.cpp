/*
 * Decodes packed picture bytes in one forward pass, appending pixels until width times height are
 * made. Each operation is checked against the bytes left and the pixels still wanted, so damaged
 * data gives no picture instead of a partial one.
 */
#include "base/PackedPicture.h"

namespace {

constexpr size_t kHeaderSize = 8;

unsigned ReadU16(const uint8_t* at) { return static_cast<unsigned>(at[0]) | (static_cast<unsigned>(at[1]) << 8); }

}  // namespace

std::optional<UnpackedPicture> UnpackPicture(const uint8_t* data, size_t size) {
    if (!data || size < kHeaderSize || data[0] != 'V' || data[1] != 'L' || data[2] != 'A' || data[3] != '1')
        return std::nullopt;
    UnpackedPicture picture;
    picture.Width = static_cast<int>(ReadU16(data + 4));
    picture.Height = static_cast<int>(ReadU16(data + 6));
    const size_t width = static_cast<size_t>(picture.Width);
    const size_t total = width * static_cast<size_t>(picture.Height);
    if (total == 0) return std::nullopt;
    picture.Pixels.reserve(total);
    size_t at = kHeaderSize;
    while (picture.Pixels.size() < total) {
        if (at >= size) return std::nullopt;
        const uint8_t op = data[at++];
        // The low seven bits hold the count less one: 0x02 paints three pixels, 0x82 copies three.
        const size_t count = (op & 0x7Fu) + 1u;
        if (picture.Pixels.size() + count > total) return std::nullopt;
        if (op < 0x80) {
            if (size - at < 3) return std::nullopt;
            const uint32_t colour = static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                                    (static_cast<uint32_t>(data[at + 2]) << 16);
            at += 3;
            picture.Pixels.insert(picture.Pixels.end(), count, colour);
        } else {
            if (picture.Pixels.size() < width) return std::nullopt;  // nothing above the first row
            // The source index moves on with each added pixel, so a copy longer than one row
            // repeats the row it has just made.
            for (size_t k = 0; k < count; ++k) picture.Pixels.push_back(picture.Pixels[picture.Pixels.size() - width]);
        }
    }
    if (at != size) return std::nullopt;
    return picture;
}
