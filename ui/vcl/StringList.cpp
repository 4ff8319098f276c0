/*
 * Keeps texts, integers and optional sizes in vectors matched by index. The sizes may stop short
 * of the other two, and entries past their end read as 0.
 */
#include "ui/vcl/StringList.h"

#include "ui/vcl/Text.h"

namespace vcl {

void TStringList::AddObject(std::wstring_view text, int object) {
    items_.emplace_back(text);
    objects_.push_back(object);
}

void TStringList::AddObject(std::wstring_view text, int object, std::uint64_t size) {
    sizes_.resize(items_.size(), 0);  // entries added without a size count as 0
    AddObject(text, object);
    sizes_.push_back(size);
}

std::uint64_t TStringList::Size(int index) const {
    // A negative index becomes a huge unsigned value and so also yields 0.
    const size_t at = static_cast<size_t>(index);
    return at < sizes_.size() ? sizes_[at] : 0;
}

void TStringList::AddStrings(const TStringList& other) {
    if (!other.sizes_.empty()) {
        // Padding has to come before items_ grows. Three unsized entries joined by one of size 7
        // give 0, 0, 0, 7, which keeps the 7 at index 3.
        sizes_.resize(items_.size(), 0);
        sizes_.insert(sizes_.end(), other.sizes_.begin(), other.sizes_.end());
    }
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    objects_.insert(objects_.end(), other.objects_.begin(), other.objects_.end());
}

void TStringList::Clear() {
    items_.clear();
    objects_.clear();
    sizes_.clear();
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
