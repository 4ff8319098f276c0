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
    // The folders in order once: two files of folders of which neither lies
    // in the other come in their folders' order, with no text read. Zeros and
    // case are settled within each name, so a folder's order is its files'.
    // Only a folder with found folders below it is read again, since its
    // files fall among theirs.
    size_t folderCount = 0;
    for (const std::uint32_t folder : folders) folderCount = std::max<size_t>(folderCount, folder + 1);
    std::vector<int> byFolder = Identity(static_cast<int>(folderCount));
    std::sort(byFolder.begin(), byFolder.end(), [&](int a, int b) {
        return base::NaturalCompare(files.FolderPath(static_cast<std::uint32_t>(a)),
                                    files.FolderPath(static_cast<std::uint32_t>(b))) < 0;
    });
    std::vector<int> rank(folderCount);
    std::vector<bool> holdsFolders(folderCount, false);
    for (size_t r = 0; r < folderCount; ++r) {
        const auto folder = static_cast<std::uint32_t>(byFolder[r]);
        rank[folder] = static_cast<int>(r);
        if (r + 1 < folderCount) {
            const std::wstring& path = files.FolderPath(folder);
            const std::wstring& next = files.FolderPath(static_cast<std::uint32_t>(byFolder[r + 1]));
            holdsFolders[folder] = next.size() > path.size() && next.compare(0, path.size(), path) == 0;
        }
    }
    std::vector<int> order = Identity(count);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
        const std::uint32_t fx = folders[x], fy = folders[y];
        if (fx == fy) return base::NaturalCompare(nameOf(x), nameOf(y)) < 0;
        if (!holdsFolders[fx] && !holdsFolders[fy]) return rank[fx] < rank[fy];
        return base::NaturalCompare(base::SplitText{files.FolderPath(fx), nameOf(x)},
                                    base::SplitText{files.FolderPath(fy), nameOf(y)}) < 0;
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
