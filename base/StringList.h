// An ordered list of strings: the location lists, the descriptions and
// script lines of the found registry values, the lines of a text box. Its
// look-up ignores case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

class StringList {
public:
    void Add(std::wstring_view text) { items_.emplace_back(text); }
    void AddStrings(const StringList& other);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::wstring& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<std::wstring>& Items() const { return items_; }

    // Position of the first entry that names what text names (base::SamePath), or -1.
    int IndexOf(std::wstring_view text) const;
    bool Contains(std::wstring_view text) const { return IndexOf(text) >= 0; }

    // Every line followed by carriage return and line feed, the last one included.
    std::wstring Text() const;

private:
    std::vector<std::wstring> items_;
};

}  // namespace base
