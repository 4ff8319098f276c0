/*
 * Keeps strings in the order added, duplicates included; look-up walks from the front and compares
 * with SamePath, so its cost grows with the list.
 */
#include "base/StringList.h"

#include "base/Text.h"

namespace base {

void StringList::AddStrings(const StringList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

void StringList::Clear() {
    items_.clear();
}

int StringList::IndexOf(std::wstring_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SamePath(items_[i], text)) return static_cast<int>(i);
    return -1;
}

// An empty list gives empty text, with no line break.
std::wstring StringList::Text() const {
    std::wstring out;
    for (const auto& line : items_) {
        out += line;
        out += L"\r\n";
    }
    return out;
}

}  // namespace base
