// An ordered list of strings, with the look-up and file saving that the
// location lists, found lists and the registry script need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

class StringList {
public:
    void Add(std::wstring_view text) { AddObject(text, 0); }
    // Adds an entry together with an integer of the caller's (0 for Add).
    void AddObject(std::wstring_view text, int object);
    void AddStrings(const StringList& other);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::wstring& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<std::wstring>& Items() const { return items_; }
    // The integer stored with an entry.
    int Objects(int index) const { return objects_.at(static_cast<size_t>(index)); }

    // Position of the first entry that names what text names (base::SamePath), or -1.
    int IndexOf(std::wstring_view text) const;
    bool Contains(std::wstring_view text) const { return IndexOf(text) >= 0; }

    // Every line followed by carriage return and line feed, the last one included.
    std::wstring Text() const;


private:
    std::vector<std::wstring> items_;
    std::vector<int> objects_;  // one per entry, in step with items_
};

}  // namespace base
