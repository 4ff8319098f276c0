#include "ui/vcl/StringList.h"

#include "ui/vcl/Text.h"

namespace vcl {

void TStringList::AddStrings(const TStringList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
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
