#include "ui/vcl/StringList.h"

#include "ui/vcl/Text.h"

namespace vcl {

void TStringList::AddObject(std::wstring_view text, int object) {
    items_.emplace_back(text);
    objects_.push_back(object);
}

void TStringList::AddStrings(const TStringList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    objects_.insert(objects_.end(), other.objects_.begin(), other.objects_.end());
}

void TStringList::Clear() {
    items_.clear();
    objects_.clear();
}

int TStringList::IndexOf(std::wstring_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i], text)) return static_cast<int>(i);
    return -1;
}

std::wstring TStringList::Text() const {
    std::wstring out;
    for (const auto& line : items_) {
        out += line;
        out += L"\r\n";
    }
    return out;
}

}  // namespace vcl
