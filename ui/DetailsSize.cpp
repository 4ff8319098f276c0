/*
 * Turns a window size into a settings string and back, and clamps a size to a work area. Reading
 * consumes one view from its front, number by number and comma by comma. What is left after the
 * second comma must therefore be the flag alone.
 */
#include "ui/DetailsSize.h"

#include <algorithm>

namespace {

// A decimal number of at most six digits at the start of text, passed over.
std::optional<int> Number(std::wstring_view& text) {
    size_t digits = 0;
    int value = 0;
    // Stopping after a seventh digit keeps value within an int, and "1234567" then fails on its
    // count instead of passing as 123456.
    while (digits < text.size() && digits < 7 && text[digits] >= L'0' && text[digits] <= L'9')
        value = value * 10 + (text[digits++] - L'0');
    if (digits == 0 || digits > 6) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool Comma(std::wstring_view& text) {
    if (text.empty() || text.front() != L',') return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::wstring DetailsSizeText(const DetailsSize& size) {
    return std::to_wstring(size.width) + L"," + std::to_wstring(size.height) + (size.maximised ? L",1" : L",0");
}

std::optional<DetailsSize> ReadDetailsSize(std::wstring_view text) {
    const std::optional<int> width = Number(text);
    if (!width || !Comma(text)) return std::nullopt;
    const std::optional<int> height = Number(text);
    if (!height || !Comma(text)) return std::nullopt;
    if (text != L"0" && text != L"1") return std::nullopt;
    return DetailsSize{*width, *height, text == L"1"};
}

DetailsSize FitDetailsSize(DetailsSize size, int areaWidth, int areaHeight) {
    // The minimum is applied last and so wins: an area 300 wide gives 360.
    size.width = std::max(kDetailsMinWidth, std::min(size.width, areaWidth));
    size.height = std::max(kDetailsMinHeight, std::min(size.height, areaHeight));
    return size;
}
