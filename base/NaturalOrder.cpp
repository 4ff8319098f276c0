#include "base/NaturalOrder.h"

#include <algorithm>
#include <cstddef>

#include "base/TextCase.h"

namespace base {

namespace {

struct Whole {
    std::wstring_view text;
    std::size_t size() const { return text.size(); }
    wchar_t operator[](std::size_t i) const { return text[i]; }
};

struct Joined {
    std::wstring_view head, tail;
    std::size_t size() const { return head.size() + tail.size(); }
    wchar_t operator[](std::size_t i) const { return i < head.size() ? head[i] : tail[i - head.size()]; }
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Where a character other than a digit sorts: the separators first, then
// every unit by its upper-case code.
unsigned Rank(wchar_t c) {
    if (c == L'\\' || c == L'/') return 0;
    if (c < 0x80) return 1u + (c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    wchar_t upper = c;
    platform::UpperCaseUnits(&upper, 1);
    return 1u + upper;
}

// A run of digits sorts where its first digit, "0" at the least, would.
constexpr unsigned kDigitRunRank = 1u + L'0';

int Sign(bool less) { return less ? -1 : 1; }

// Compares two texts that are the same unit for unit before start, which is
// not inside a run of digits.
template <class A, class B>
int CompareFrom(const A& a, const B& b, std::size_t start) {
    std::size_t i = start, j = start;
    // Within one name, the first run whose leading zeros differ decides a
    // tie, then the first unit that differs only in case: at the name's end.
    int zeros = 0, units = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = IsDigit(a[i]), digitB = IsDigit(b[j]);
        if (digitA && digitB) {
            std::size_t zerosA = 0, zerosB = 0;
            for (; i < a.size() && a[i] == L'0'; ++i) ++zerosA;
            for (; j < b.size() && b[j] == L'0'; ++j) ++zerosB;
            std::size_t endA = i, endB = j;
            while (endA < a.size() && IsDigit(a[endA])) ++endA;
            while (endB < b.size() && IsDigit(b[endB])) ++endB;
            // Without its leading zeros the longer run is the larger number:
            // no run is ever read into an integer, which it could overflow.
            if (endA - i != endB - j) return Sign(endA - i < endB - j);
            for (; i < endA; ++i, ++j)
                if (a[i] != b[j]) return Sign(a[i] < b[j]);
            if (zeros == 0 && zerosA != zerosB) zeros = Sign(zerosA < zerosB);
            continue;
        }
        const unsigned rankA = digitA ? kDigitRunRank : Rank(a[i]);
        const unsigned rankB = digitB ? kDigitRunRank : Rank(b[j]);
        if (rankA != rankB) return Sign(rankA < rankB);
        if (units == 0 && a[i] != b[j]) units = Sign(a[i] < b[j]);
        if (rankA == 0) {
            // Two folder names alike but for zeros or case: settled here, so
            // that a folder's entries stay together.
            if (zeros != 0) return zeros;
            if (units != 0) return units;
        }
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return Sign(i >= a.size());
    return zeros != 0 ? zeros : units;
}

// The start of the digit run that holds the unit before at, or at.
template <class T>
std::size_t BeforeDigitRun(const T& text, std::size_t at) {
    while (at > 0 && IsDigit(text[at - 1])) --at;
    return at;
}

std::size_t CommonPrefix(std::wstring_view a, std::wstring_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter),
                                                  b.begin()).first - a.begin());
}

}  // namespace

// Paths in one list share long beginnings: the part alike unit for unit is
// passed over at once, and the comparison proper starts where they part.
int NaturalCompare(std::wstring_view a, std::wstring_view b) {
    const std::size_t same = CommonPrefix(a, b);
    if (same == a.size() && same == b.size()) return 0;
    return CompareFrom(Whole{a}, Whole{b}, BeforeDigitRun(Whole{a}, same));
}

int NaturalCompare(const SplitText& a, const SplitText& b) {
    const Joined joinedA{a.head, a.tail}, joinedB{b.head, b.tail};
    std::size_t same = CommonPrefix(a.head, b.head);
    if (same == a.head.size() && same == b.head.size()) {
        same += CommonPrefix(a.tail, b.tail);
        if (same == joinedA.size() && same == joinedB.size()) return 0;
    }
    return CompareFrom(joinedA, joinedB, BeforeDigitRun(joinedA, same));
}

}  // namespace base
