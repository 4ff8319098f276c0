// The packed pictures of the window artwork.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/PackedPicture.h"

namespace {

std::vector<uint8_t> Header(int width, int height) {
    return {'V', 'L', 'A', '1', static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
}

std::vector<uint8_t> With(std::vector<uint8_t> bytes, std::vector<uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

}  // namespace

TEST(PackedPicture, UnpacksRunsAndRowCopies) {
    // 3 x 2: a run of two blue pixels, one red pixel, then the row above.
    const auto data = With(Header(3, 2), {0x01, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x82});
    const auto picture = UnpackPicture(data.data(), data.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 3);
    EXPECT_EQ(picture->Height, 2);
    const std::vector<uint32_t> expected = {0x0000FF, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};
    EXPECT_EQ(picture->Pixels, expected);
}

TEST(PackedPicture, RefusesDamagedData) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {'V', 'L', 'A', '2', 1, 0, 1, 0, 0x00, 1, 2, 3},             // another format
        Header(2, 1),                                                 // no pixels
        With(Header(2, 1), {0x00, 1, 2}),                             // a colour cut short
        With(Header(2, 1), {0x00, 1, 2, 3}),                          // one pixel short
        With(Header(2, 1), {0x02, 1, 2, 3}),                          // a run past the end
        With(Header(2, 2), {0x81}),                                   // nothing above the first row
        With(Header(1, 1), {0x00, 1, 2, 3, 0x00}),                    // bytes left over
        With(Header(0, 5), {}),                                       // no size
    };
    for (const auto& data : damaged) EXPECT_FALSE(UnpackPicture(data.data(), data.size())) << data.size();
    EXPECT_FALSE(UnpackPicture(nullptr, 0));
}
