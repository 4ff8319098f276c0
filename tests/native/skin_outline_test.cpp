// The outline cut from a skin, the drag band and the lit picture buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/skin/SkinOutline.h"

using wingui::PixelBuffer;
using skin::Rect;
using skin::RegionOp;
using skin::RegionSink;

namespace {

constexpr std::uint32_t kKey = 0x929292;  // RGB(146, 146, 146)
constexpr std::uint32_t kBody = 0xF0F0F0;
constexpr std::uint32_t kRed = 0x9A1C24;

// Regions as pixel sets over the picture, with a record of every call, so
// that a test sees both the outline and how it was built.
class PixelRegions : public RegionSink {
public:
    PixelRegions(int width, int height) : width_(width), height_(height) {}

    Region CreateRect(const Rect& r) override {
        Mask mask(static_cast<size_t>(width_ * height_), false);
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, width_); ++x) mask[Index(x, y)] = true;
        live_[++lastId_] = mask;
        ++created;
        return lastId_;
    }
    void Combine(Region dest, Region a, Region b, RegionOp op) override {
        const Mask& ma = Live(a);
        const Mask& mb = Live(b);
        Mask out(ma.size());
        for (size_t i = 0; i < out.size(); ++i) {
            switch (op) {
            case RegionOp::And: out[i] = ma[i] && mb[i]; break;
            case RegionOp::Or: out[i] = ma[i] || mb[i]; break;
            case RegionOp::Diff: out[i] = ma[i] && !mb[i]; break;
            }
        }
        Live(dest) = out;
        ++ops[op];
    }
    void Delete(Region region) override {
        ASSERT_EQ(live_.erase(region), 1u) << "deleted a region that is not alive";
    }

    bool Contains(Region region, int x, int y) { return Live(region)[Index(x, y)]; }
    size_t LiveCount() const { return live_.size(); }
    // The region as rows of '#' (in) and '.' (out), for readable failures.
    std::string Picture(Region region) {
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) out += Contains(region, x, y) ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    int created = 0;
    std::map<RegionOp, int> ops;

private:
    using Mask = std::vector<bool>;
    size_t Index(int x, int y) const { return static_cast<size_t>(y * width_ + x); }
    Mask& Live(Region region) {
        auto it = live_.find(region);
        if (it == live_.end()) {
            ADD_FAILURE() << "used region " << region << " after deleting it";
            static Mask none;
            none.assign(static_cast<size_t>(width_ * height_), false);
            return none;
        }
        return it->second;
    }

    int width_, height_;
    Region lastId_ = 0;
    std::map<Region, Mask> live_;
};

// Expected outline: everything but the listed cut pixels.
void ExpectOutline(PixelRegions& regions, RegionSink::Region outline, int w, int h,
                   const std::function<bool(int, int)>& cut) {
    std::string expected;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) expected += cut(x, y) ? '.' : '#';
        expected += '\n';
    }
    EXPECT_EQ(regions.Picture(outline), expected);
}

bool InFrame(int x, int y, int w, int h) { return x < 20 || y < 20 || x >= w - 20 || y >= h - 20; }

TEST(SkinRegion, SingleColourPictureKeepsOnlyTheInnerRectangle) {
    const int w = 48, h = 44;
    PixelBuffer picture(w, h, kKey);
    PixelRegions regions(w, h);
    auto outline = skin::SkinRegion(picture, regions);

    ExpectOutline(regions, outline, w, h, [&](int x, int y) { return InFrame(x, y, w, h); });
    // One cut per row of each band: rows of the top and bottom bands are one
    // run each, and so are the rows of the side bands.
    EXPECT_EQ(regions.ops[RegionOp::Diff], 20 + 20 + 2 * (h - 40));
    EXPECT_EQ(regions.ops[RegionOp::And], 3);
    EXPECT_EQ(regions.ops[RegionOp::Or], 1);
    EXPECT_EQ(regions.LiveCount(), 1u) << "only the outline itself may be left for the caller";
}

// A skin with rounded corners drawn in the key colour, two notches in the
// frame and the key colour inside the frame as well.
class FramedSkin : public ::testing::Test {
protected:
    static constexpr int w = 60, h = 50;
    void SetUp() override {
        picture = PixelBuffer(w, h, kBody);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < 3; ++y) picture.Set(x, y, kRed);
        for (const auto& [x, y] : corners) picture.Set(x, y, kKey);
        picture.Set(1, 1, kKey);
        picture.Set(30, 10, kKey);  // a notch in the top band
        picture.Set(31, 10, kKey);
        picture.Set(3, 25, kKey);   // a hole in the left band
        picture.Set(25, 25, kKey);  // key colour inside the frame: stays
        picture.Set(39, 20, kKey);  // the inner rectangle's corner: stays
        picture.Set(40, 29, kKey);  // the right band's first column: cut
    }
    bool Cut(int x, int y) const {
        if ((x == 30 || x == 31) && y == 10) return true;
        if ((x == 3 && y == 25) || (x == 40 && y == 29)) return true;
        for (const auto& [cx, cy] : corners)
            if (cx == x && cy == y) return true;
        return x == 1 && y == 1;
    }
    PixelBuffer picture;
    // Corner cut-outs of all four corners.
    std::vector<std::pair<int, int>> corners = {{0, 0}, {1, 0}, {0, 1}, {w - 1, 0}, {w - 2, 0}, {w - 1, 1},
                                                {0, h - 1}, {1, h - 1}, {0, h - 2}, {w - 1, h - 1}};
};

TEST_F(FramedSkin, KeyColourIsCutInTheFrameOnlyOneOperationPerRun) {
    PixelRegions regions(w, h);
    auto outline = skin::SkinRegion(picture, regions);
    ExpectOutline(regions, outline, w, h, [&](int x, int y) { return Cut(x, y); });
    EXPECT_TRUE(regions.Contains(outline, 25, 25));
    EXPECT_TRUE(regions.Contains(outline, 39, 20));

    // Runs: row 0 has two (left pair, right pair), row 1 has two (0..1 joined
    // with (1,1) into one, and w-1), the notch is one run, the hole one,
    // the right band's pixel one, and the bottom corners three (row h-2:
    // left; row h-1: left pair, right).
    EXPECT_EQ(regions.ops[RegionOp::Diff], 2 + 2 + 1 + 1 + 1 + 3);
    EXPECT_EQ(regions.LiveCount(), 1u);
}

TEST(BandRegion, RunsEndAtTheBandEdgesAndNeverLeaveTheBand) {
    // Row 1 is key colour from x 0 to 9; the band takes columns 2..6.
    PixelBuffer picture(10, 4, kBody);
    for (int x = 0; x < 10; ++x) picture.Set(x, 1, kKey);
    picture.Set(4, 2, kKey);
    EXPECT_EQ(skin::KeyRuns(picture, 2, 1, 7, 3), (std::vector<Rect>{{2, 1, 7, 2}, {4, 2, 5, 3}}));

    // A run that reaches the right edge of the band ends there.
    picture.Set(6, 3, kKey);
    EXPECT_EQ(skin::KeyRuns(picture, 5, 3, 7, 4), (std::vector<Rect>{{6, 3, 7, 4}}));

    PixelRegions regions(10, 4);
    auto band = skin::BandRegion(picture, 2, 1, 7, 3, regions);
    // The whole picture less the cuts: key pixels outside the band stay.
    EXPECT_TRUE(regions.Contains(band, 0, 1));
    EXPECT_TRUE(regions.Contains(band, 9, 1));
    EXPECT_TRUE(regions.Contains(band, 0, 0));
    EXPECT_FALSE(regions.Contains(band, 2, 1));
    EXPECT_FALSE(regions.Contains(band, 6, 1));
    EXPECT_TRUE(regions.Contains(band, 7, 1));
    EXPECT_FALSE(regions.Contains(band, 4, 2));
    EXPECT_EQ(regions.ops[RegionOp::Diff], 2);
    EXPECT_EQ(regions.LiveCount(), 1u);
}

TEST(BandRegion, EmptyBandsCutNothing) {
    PixelBuffer picture(8, 8, kKey);
    EXPECT_TRUE(skin::KeyRuns(picture, 0, 5, 8, 5).empty());
    EXPECT_TRUE(skin::KeyRuns(picture, 0, 6, 8, 2).empty()) << "bottom above top: no rows";
    EXPECT_TRUE(skin::KeyRuns(picture, 4, 0, 4, 8).empty());
    // A picture too small to have pixel (1, 1) has no key colour.
    EXPECT_TRUE(skin::KeyRuns(PixelBuffer(1, 1, kKey), 0, 0, 1, 1).empty());
}

TEST(DragBand, ThresholdIsStrictAndTheWizardStopsLeftOfItsCloseButton) {
    struct Case {
        const char* what;
        int x, y;  // screen position of the cursor
        skin::DragBand band;
        bool drags;
    };
    const int left = 300, top = 200;  // the window's top left corner on the screen
    const skin::DragBand cleaner{32, std::nullopt};
    const skin::DragBand dialog{40, std::nullopt};
    const skin::DragBand wizard{40, 362};
    const Case cases[] = {
        {"top row", 310, 200, cleaner, true},
        {"row just above the threshold", 310, 231, cleaner, true},
        {"threshold row itself", 310, 232, cleaner, false},
        {"threshold 40, row 39", 400, 239, dialog, true},
        {"threshold 40, row 40", 400, 240, dialog, false},
        {"far right of a plain band", 1299, 210, dialog, true},
        {"wizard, left of the limit", 661, 210, wizard, true},
        {"wizard, on the limit column", 662, 210, wizard, false},
        {"wizard, over the close picture", 675, 205, wizard, false},
        {"wizard, below the band", 320, 240, wizard, false},
    };
    for (const Case& c : cases) EXPECT_EQ(skin::InDragBand(c.x, c.y, left, top, c.band), c.drags) << c.what;
}

TEST(DragBand, CursorPositionIsReadAsSignedWords) {
    // A monitor left of and above the primary one gives negative positions.
    const std::uint32_t lParam = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(-5)) << 16) |
                                 static_cast<std::uint16_t>(-1200);
    EXPECT_EQ(wingui::PointFromLParam(lParam).X, -1200);
    EXPECT_EQ(wingui::PointFromLParam(lParam).Y, -5);
    EXPECT_TRUE(skin::InDragBand(wingui::PointFromLParam(lParam).X, wingui::PointFromLParam(lParam).Y, -1300, -30, {32, std::nullopt}));
    EXPECT_EQ(wingui::PointFromLParam(0x7FFF0100u).X, 256);
    EXPECT_EQ(wingui::PointFromLParam(0x7FFF0100u).Y, 32767);
}

}  // namespace

TEST(FitInside, MovesTheWindowIntoTheWorkAreaWithoutResizingIt) {
    struct Case {
        skin::Rect window, area, expected;
    } cases[] = {
        // The cleaner window's place on a 1024x768 screen whose work area ends at 748.
        {{520, 454, 1020, 774}, {0, 0, 1024, 748}, {520, 428, 1020, 748}},
        {{100, 100, 600, 420}, {0, 0, 1024, 748}, {100, 100, 600, 420}},      // already inside
        {{-30, -5, 470, 315}, {0, 0, 1024, 748}, {0, 0, 500, 320}},           // off the top left
        {{1500, 900, 2000, 1220}, {1024, 0, 2944, 1040}, {1500, 720, 2000, 1040}},  // second monitor
        {{0, 0, 500, 320}, {0, 100, 400, 300}, {0, 100, 500, 420}},           // larger than the area
    };
    for (const Case& c : cases) EXPECT_EQ(skin::FitInside(c.window, c.area), c.expected);
}

// A resized window's skin: the title band, the strip at the bottom and the
// rounded corners as drawn, the middle repeated or left out.
TEST(SkinOutline, AStretchedSkinKeepsItsEdgesAsDrawn) {
    // Each pixel its own colour, so that where it came from shows.
    wingui::PixelBuffer drawn(60, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x) drawn.Set(x, y, static_cast<std::uint32_t>(y * 1000 + x));
    const skin::FixedEdges edges{10, 12, 8};
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"larger", 150, 200}, {"smaller", 30, 40}, {"as drawn", 60, 80}};
    for (const Case& c : cases) {
        const wingui::PixelBuffer stretched = skin::StretchSkin(drawn, c.width, c.height, edges);
        ASSERT_EQ(stretched.Width(), c.width) << c.what;
        ASSERT_EQ(stretched.Height(), c.height) << c.what;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int fromX = x < 8 ? x : x >= c.width - 8 ? 60 - (c.width - x) : 8;
                const int fromY = y < 10 ? y : y >= c.height - 12 ? 80 - (c.height - y) : 10;
                ASSERT_EQ(stretched.At(x, y), drawn.At(fromX, fromY)) << c.what << " at " << x << "," << y;
            }
    }
    const wingui::PixelBuffer tiny = skin::StretchSkin(drawn, 1, 1, edges);
    EXPECT_EQ(tiny.Width(), 17) << "never narrower than both sides";
    EXPECT_EQ(tiny.Height(), 23) << "never lower than the band and the strip";
}
