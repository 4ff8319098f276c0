#include "cleaning/FoundItems.h"

#include "cleaning/Categories.h"

#include "cleaning/SystemLocations.h"

std::unique_ptr<FoundFiles> FoundTemp, FoundIE, FoundFirefox, FoundChrome, FoundEdge, FoundRecent;
std::unique_ptr<base::StringList> FoundRegValues, RegScript;
std::wstring FixedDrives;

void CreateFoundLists() {
    for (auto* list : {&FoundTemp, &FoundIE, &FoundFirefox, &FoundChrome, &FoundEdge, &FoundRecent})
        *list = std::make_unique<FoundFiles>();
    for (auto* list : {&FoundRegValues, &RegScript}) *list = std::make_unique<base::StringList>();
}

namespace {

// The lists of one category: where its files are looked for and what was found.
struct CategoryLists {
    base::StringList* locations;  // null for Recent documents: one folder, not a list
    FoundFiles* found;
};

// The one place that maps a file category to its lists.
CategoryLists ListsOf(int category) {
    switch (category) {
    case 1: return {TempDirs.get(), FoundTemp.get()};
    case 2: return {IECacheDirs.get(), FoundIE.get()};
    case 3: return {FirefoxCacheDirs.get(), FoundFirefox.get()};
    case 4: return {ChromeCacheDirs.get(), FoundChrome.get()};
    case 5: return {EdgeCacheDirs.get(), FoundEdge.get()};
    case 6: return {nullptr, FoundRecent.get()};
    default: return {nullptr, nullptr};
    }
}

}  // namespace

FoundFiles* FoundListOf(int category) { return ListsOf(category).found; }

base::StringList* LocationListOf(int category) { return ListsOf(category).locations; }

int FoundCountOf(int category) {
    if (category == kRegistryCategory) return FoundRegValues ? FoundRegValues->Count() : 0;
    const FoundFiles* found = FoundListOf(category);
    return found ? found->Count() : 0;
}
