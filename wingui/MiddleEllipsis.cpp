#include "wingui/MiddleEllipsis.h"

#include <vector>

namespace wingui {

namespace {

std::wstring Joined(std::wstring_view text, size_t headEnd, size_t tailStart) {
    std::wstring shown(text.substr(0, headEnd));
    shown += kEllipsis;
    shown += text.substr(tailStart);
    return shown;
}

// Characters from the middle: head and tail kept in the ratio 1 to 2, the
// most that fit found by halving.
std::wstring CutCharacters(std::wstring_view text, int room, const std::function<int(std::wstring_view)>& width) {
    size_t low = 0, high = text.size() - 1;  // kept characters: low fits, high + 1 does not
    std::wstring best(1, kEllipsis);
    while (low < high) {
        const size_t kept = (low + high + 1) / 2;
        const size_t head = kept / 3;
        std::wstring shown = Joined(text, head, text.size() - (kept - head));
        if (width(shown) <= room) {
            low = kept;
            best = std::move(shown);
        } else {
            high = kept - 1;
        }
    }
    return best;
}

}  // namespace

std::wstring ShortenInMiddle(std::wstring_view text, int room, const std::function<int(std::wstring_view)>& width) {
    if (text.empty() || width(text) <= room) return std::wstring(text);
    std::vector<size_t> separators;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\\') separators.push_back(i);
    // The first part ends after a separator, the last begins at one; the
    // part between, which the ellipsis stands for, must hold something.
    if (separators.size() >= 2) {
        size_t first = 0, last = separators.size() - 1;  // separators ending the head, beginning the tail
        if (width(Joined(text, separators[first] + 1, separators[last])) <= room) {
            bool tailTurn = true;
            bool tailGrows = true, headGrows = true;
            while (tailGrows || headGrows) {
                const bool growTail = tailTurn ? tailGrows : !headGrows;
                tailTurn = !tailTurn;
                size_t nextFirst = first, nextLast = last;
                if (growTail) --nextLast;
                else ++nextFirst;
                if (nextFirst >= nextLast ||
                    width(Joined(text, separators[nextFirst] + 1, separators[nextLast])) > room) {
                    (growTail ? tailGrows : headGrows) = false;
                    continue;
                }
                first = nextFirst;
                last = nextLast;
            }
            return Joined(text, separators[first] + 1, separators[last]);
        }
    }
    return CutCharacters(text, room, width);
}

}  // namespace wingui
