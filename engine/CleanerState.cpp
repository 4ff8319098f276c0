#include "engine/CleanerState.h"

std::unique_ptr<vcl::TStringList> FoundTemp, FoundIE, FoundFirefox, FoundChrome, FoundEdge, FoundRecent,
    FoundRegValues, RegScript;
std::wstring FixedDrives;

void CreateFoundLists() {
    for (auto* list : {&FoundTemp, &FoundIE, &FoundFirefox, &FoundChrome, &FoundEdge, &FoundRecent, &FoundRegValues,
                       &RegScript})
        *list = std::make_unique<vcl::TStringList>();
}

vcl::TStringList* FoundListOf(int category) {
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
