/*
 * Holds the result lists that a scan fills and maps a category number to its list. The lists are
 * null until CreateFoundLists has run; FoundCountOf then reports 0, while FoundListOf passes the
 * null on to its caller.
 */
#include "engine/CleanerState.h"

std::unique_ptr<FoundFiles> FoundTemp, FoundIE, FoundFirefox, FoundChrome, FoundEdge, FoundRecent;
std::unique_ptr<vcl::TStringList> FoundRegValues, RegScript;
std::wstring FixedDrives;

// A second call destroys the old lists, so pointers obtained earlier from FoundListOf dangle.
void CreateFoundLists() {
    for (auto* list : {&FoundTemp, &FoundIE, &FoundFirefox, &FoundChrome, &FoundEdge, &FoundRecent})
        *list = std::make_unique<FoundFiles>();
    for (auto* list : {&FoundRegValues, &RegScript}) *list = std::make_unique<vcl::TStringList>();
}

FoundFiles* FoundListOf(int category) {
    switch (category) {
    case 1: return FoundTemp.get();
    case 2: return FoundIE.get();
    case 3: return FoundFirefox.get();
    case 4: return FoundChrome.get();
    case 5: return FoundEdge.get();
    case 6: return FoundRecent.get();
    default: return nullptr;
    }
}

int FoundCountOf(int category) {
    // Category 7 is kept as text lines, not as FoundFiles, so FoundListOf returns null for it.
    if (category == 7) return FoundRegValues ? FoundRegValues->Count() : 0;
    const FoundFiles* found = FoundListOf(category);
    return found ? found->Count() : 0;
}
