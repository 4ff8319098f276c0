// The size of the Details window, kept across showings and starts of the
// program as one settings value ("640,720,0": width, height, and 1 when
// maximised; the width and height are those of the window restored).
// Pure: the window reads and writes the value and asks the work area.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct DetailsSize {
    int width = 500;
    int height = 600;
    bool maximised = false;
    bool operator==(const DetailsSize&) const = default;
};

// Small enough for any screen, large enough for a few lines, their sizes and
// the Close button.
inline constexpr int kDetailsMinWidth = 360;
inline constexpr int kDetailsMinHeight = 260;

std::wstring DetailsSizeText(const DetailsSize& size);
// Nothing for a value of another form (the window then opens as drawn).
std::optional<DetailsSize> ReadDetailsSize(std::wstring_view text);
// The size to open at on a work area of the given size: at least the
// smallest size, and no larger than the work area, so that a size saved on
// a larger screen never puts the window beyond this one.
DetailsSize FitDetailsSize(DetailsSize size, int areaWidth, int areaHeight);
