#include "base/StringList.h"

#include "base/Text.h"

namespace base {

void StringList::AddObject(std::wstring_view text, int object) {
    items_.emplace_back(text);
    objects_.push_back(object);
}

void StringList::AddStrings(const StringList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    objects_.insert(objects_.end(), other.objects_.begin(), other.objects_.end());
}

void StringList::Clear() {
    items_.clear();
    objects_.clear();
}

int StringList::IndexOf(std::wstring_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SamePath(items_[i], text)) return static_cast<int>(i);
    return -1;
}

std::wstring StringList::Text() const {
    std::wstring out;
    for (const auto& line : items_) {
        out += line;
        out += L"\r\n";
    }
    return out;
}

}  // namespace base
