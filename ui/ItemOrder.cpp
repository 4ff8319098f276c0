#include "ui/ItemOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "base/NaturalOrder.h"

namespace {

std::vector<int> Identity(int count) {
    std::vector<int> order(static_cast<size_t>(count < 0 ? 0 : count));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

std::vector<int> NaturalOrder(const FoundFiles& files) {
    const int count = files.Count();
    // The names are written out once, one after the other; each path is read
    // as its folder, kept once by the list, followed by its name, so that no
    // full path is built for the sort.
    std::wstring names, name;
    std::vector<std::uint32_t> starts(static_cast<size_t>(count) + 1);
    std::vector<std::uint32_t> folders(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        files.BuildName(i, name);
        starts[static_cast<size_t>(i)] = static_cast<std::uint32_t>(names.size());
        folders[static_cast<size_t>(i)] = files.FolderOf(i);
        names += name;
    }
    starts[static_cast<size_t>(count)] = static_cast<std::uint32_t>(names.size());
    const auto nameOf = [&](size_t at) {
        return std::wstring_view(names).substr(starts[at], starts[at + 1] - starts[at]);
    };
    std::vector<int> order = Identity(count);
    // The scan finds a folder's files together: most comparisons are of two
    // names in one folder, which need not read the folder at all.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
        if (folders[x] == folders[y]) return base::NaturalCompare(nameOf(x), nameOf(y)) < 0;
        return base::NaturalCompare(base::SplitText{files.FolderPath(folders[x]), nameOf(x)},
                                    base::SplitText{files.FolderPath(folders[y]), nameOf(y)}) < 0;
    });
    return order;
}

std::vector<int> NaturalOrder(const std::vector<std::wstring>& lines) {
    std::vector<int> order = Identity(static_cast<int>(lines.size()));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return base::NaturalCompare(lines[static_cast<size_t>(a)], lines[static_cast<size_t>(b)]) < 0;
    });
    return order;
}
