/*
 * Stores found files in blocks that are only appended to, and rebuilds names and paths on demand.
 * A folder is registered first and gets a number; each file then adds a fixed-size entry with that
 * number, a reference to its name's bytes and its size. Reading goes the other way, from index to
 * entry to folder and name. New data goes into the last block of its kind, so the counters and
 * block lists must change together.
 */
#include "cleaning/FoundFiles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// A stored name: a 16-bit header (length in characters, top bit set when the
// characters take two bytes each), then the characters.
constexpr uint16_t kWideFlag = 0x8000;
constexpr size_t kMaxNameLength = 0x7FFF;

bool FitsOneByte(std::wstring_view name) {
    return std::all_of(name.begin(), name.end(), [](wchar_t c) { return static_cast<uint32_t>(c) < 0x100; });
}

}  // namespace

uint32_t FoundFiles::AddFolder(std::wstring_view folder, int locationLength, std::optional<FileIdentity> identity) {
    folders_.push_back({std::wstring(folder), locationLength, identity});
    return static_cast<uint32_t>(folders_.size() - 1);
}

// A name that does not fit whole in the last block opens a new one, so none spans two blocks. One
// character above 0xFF makes the whole name wide. The length must be checked before the call:
// 32,767 wide characters take 2 + 65,534 bytes, exactly one block.
uint32_t FoundFiles::StoreName(std::wstring_view name) {
    const bool wide = !FitsOneByte(name);
    const size_t bytes = 2 + name.size() * (wide ? 2 : 1);
    if (nameBlocks_.empty() || kNameBlockBytes - nameBlockUsed_ < bytes) {
        nameBlocks_.push_back(std::make_unique<uint8_t[]>(kNameBlockBytes));
        nameBlockUsed_ = 0;
    }
    uint8_t* at = nameBlocks_.back().get() + nameBlockUsed_;
    // Five narrow characters give 0x0005 and 7 bytes in all, five wide ones 0x8005 and 12.
    const uint16_t header = static_cast<uint16_t>(name.size() | (wide ? kWideFlag : 0));
    at[0] = static_cast<uint8_t>(header & 0xFF);
    at[1] = static_cast<uint8_t>(header >> 8);
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<uint16_t>(name[i]);
        if (wide) {
            at[2 + 2 * i] = static_cast<uint8_t>(c & 0xFF);
            at[3 + 2 * i] = static_cast<uint8_t>(c >> 8);
        } else {
            at[2 + i] = static_cast<uint8_t>(c);
        }
    }
    // Must be taken before the offset advances. Offset 100 in the third block gives 2 << 16 | 100
    // = 131172.
    const uint32_t reference = static_cast<uint32_t>((nameBlocks_.size() - 1) << 16 | nameBlockUsed_);
    nameBlockUsed_ += bytes;
    return reference;
}

void FoundFiles::AppendName(uint32_t reference, std::wstring& out) const {
    const uint8_t* at = nameBlocks_[reference >> 16].get() + (reference & 0xFFFF);
    const uint16_t header = static_cast<uint16_t>(at[0] | at[1] << 8);
    const size_t length = header & kMaxNameLength;
    const size_t start = out.size();
    out.resize(start + length);
    for (size_t i = 0; i < length; ++i)
        out[start + i] = (header & kWideFlag) ? static_cast<wchar_t>(at[2 + 2 * i] | at[3 + 2 * i] << 8)
                                              : static_cast<wchar_t>(at[2 + i]);
}

bool FoundFiles::AddFile(uint32_t folder, std::wstring_view name, uint64_t size) {
    // No file system gives names this long; a block holds the longest that fits.
    if (name.size() > kMaxNameLength) return false;
    // A multiple of 4096 means there is no block yet or the last one is full: entry 4096 opens the
    // second block at slot 0.
    if (count_ % kEntriesPerBlock == 0) entryBlocks_.push_back(std::make_unique<Entry[]>(kEntriesPerBlock));
    entryBlocks_.back()[count_ % kEntriesPerBlock] = Entry{folder, StoreName(name), size};
    ++count_;
    totalSize_ += size;
    return true;
}

// Only the folder added last is compared, so a folder met again after another one gets a second
// number; its paths still come out right. "C:\a\b.txt" is cut at 5, into "C:\a\" and "b.txt".
bool FoundFiles::Add(std::wstring_view path, int locationLength, uint64_t size, std::optional<FileIdentity> identity) {
    const size_t cut = path.rfind(L'\\') + 1;  // 0 without a backslash: the folder is empty
    const std::wstring_view folder = path.substr(0, cut);
    uint32_t number;
    if (!folders_.empty() && folders_.back().path == folder && folders_.back().locationLength == locationLength &&
        folders_.back().identity == identity)
        number = static_cast<uint32_t>(folders_.size() - 1);
    else
        number = AddFolder(folder, locationLength, identity);
    return AddFile(number, path.substr(cut), size);
}

void FoundFiles::Clear() {
    std::vector<Folder>().swap(folders_);  // the memory goes too
    std::vector<std::unique_ptr<Entry[]>>().swap(entryBlocks_);
    std::vector<std::unique_ptr<uint8_t[]>>().swap(nameBlocks_);
    // Counts as full, as in a new object, so the next name opens a block. Folder numbers given out
    // earlier no longer hold.
    nameBlockUsed_ = kNameBlockBytes;
    count_ = 0;
    totalSize_ = 0;
    kept_ = 0;
    recent_ = 0;
}

// Reads by index come through here; the check is against count_ because the last block usually has
// unused slots.
const FoundFiles::Entry& FoundFiles::EntryAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= count_) throw std::out_of_range("found file index");
    const size_t i = static_cast<size_t>(index);
    return entryBlocks_[i / kEntriesPerBlock][i % kEntriesPerBlock];
}

void FoundFiles::BuildPath(int index, std::wstring& path) const {
    const Entry& entry = EntryAt(index);
    path.assign(folders_[entry.folder].path);
    AppendName(entry.name, path);
}

void FoundFiles::BuildName(int index, std::wstring& name) const {
    name.clear();
    AppendName(EntryAt(index).name, name);
}

uint32_t FoundFiles::FolderOf(int index) const { return EntryAt(index).folder; }

std::wstring FoundFiles::Path(int index) const {
    std::wstring path;
    BuildPath(index, path);
    return path;
}

int FoundFiles::LocationLength(int index) const { return folders_[EntryAt(index).folder].locationLength; }

uint64_t FoundFiles::Size(int index) const { return EntryAt(index).size; }

std::vector<std::wstring> FoundFiles::Items() const {
    std::vector<std::wstring> items;
    items.reserve(count_);
    for (int i = 0; i < Count(); ++i) items.push_back(Path(i));
    return items;
}
