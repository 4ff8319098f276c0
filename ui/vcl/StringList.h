// An ordered list of strings, with the look-up and file saving that the
// location lists, found lists and the registry script need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class TextEncoding {
    Ansi,     // the system's ANSI code page; a UTF-8 code page gets a byte-order mark
    Utf16Le,  // UTF-16 little endian with a byte-order mark
};

class TStringList {
public:
    void Add(std::wstring_view text) { AddObject(text, 0); }
    // Adds an entry together with an integer of the caller's (0 for Add).
    void AddObject(std::wstring_view text, int object);
    // Adds an entry with an integer and a 64-bit size (a found file's bytes).
    void AddObject(std::wstring_view text, int object, std::uint64_t size);
    void AddStrings(const TStringList& other);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::wstring& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<std::wstring>& Items() const { return items_; }
    // The integer stored with an entry.
    int Objects(int index) const { return objects_.at(static_cast<size_t>(index)); }
    // The size stored with an entry; 0 when none was given.
    std::uint64_t Size(int index) const;

    // Position of the first entry equal to text without regard to case, or -1.
    int IndexOf(std::wstring_view text) const;
    bool Contains(std::wstring_view text) const { return IndexOf(text) >= 0; }

    // Every line followed by carriage return and line feed, the last one included.
    std::wstring Text() const;

    // Writes Text() in the given encoding, creating or replacing the file.
    // Returns false when the file could not be written completely.
    bool SaveToFile(const std::wstring& path, TextEncoding encoding = TextEncoding::Ansi) const;

private:
    std::vector<std::wstring> items_;
    std::vector<int> objects_;  // one per entry, in step with items_
    std::vector<std::uint64_t> sizes_;  // empty until a size is added; then up to the last sized entry
};

}  // namespace vcl
