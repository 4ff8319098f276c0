#include "cleaning/FoundItems.h"

FoundFiles* FoundItems::FilesOf(int category) {
    return categories::HoldsFiles(category) ? &files_[static_cast<size_t>(category - 1)] : nullptr;
}

const FoundFiles* FoundItems::FilesOf(int category) const {
    return const_cast<FoundItems*>(this)->FilesOf(category);
}

int FoundItems::CountOf(int category) const {
    if (category == kRegistryCategory) return Registry.Count();
    const FoundFiles* found = FilesOf(category);
    return found ? found->Count() : 0;
}

void FoundItems::Clear() {
    for (FoundFiles& files : files_) files.Clear();
    Registry.Reset();
}
