// The cleaning categories: one row of one table each. A row says everything
// the program knows of its category: its mask position, its texts, what its
// link opens and where its items are. Every loop over the categories, every
// window row and every log section reads this table.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/StringList.h"
#include "cleaning/ScanFiles.h"
#include "cleaning/locations/Locations.h"

namespace categories {

// What the link of the information window opens; the windows do the opening.
enum class LinkOpens : unsigned char {
    Nothing,
    FirstLocation,   // the first folder the category scans
    RegistryEditor,  // the registry editor, walked to the key in linkTarget
    Address,         // the web address in linkTarget
};

// Where a file category's items are: each folder of a location list, or one
// folder, scanned only when it exists.
struct Source {
    base::StringList Locations::* list = nullptr;
    std::wstring Locations::* folder = nullptr;
    bool recursive = true;
    ScanFiles files = ScanFiles::All;
    // The removal also takes the sub-folders it leaves empty (never the
    // scanned folders themselves).
    bool removesEmptiedFolders = false;
};

struct Row {
    int maskPosition = 0;  // 1-based character of the saved mask
    const wchar_t* caption = L"";
    // The information window's text: an opening the browser caches share,
    // then the category's own.
    const wchar_t* explanationLead = L"";
    const wchar_t* explanation = L"";
    const wchar_t* linkText = L"";
    LinkOpens linkOpens = LinkOpens::Nothing;
    const wchar_t* linkTarget = L"";  // the key or address the link opens
    bool registry = false;  // its items are stale registry values, not files
    Source where{};
};

inline constexpr const wchar_t* kCacheLead =
    L"When you surf the Internet, your browser stores parts of the web pages you visit on your hard drive so that "
    L"they load faster when you visit the site again. Over time these files accumulate, waste disk space and "
    L"reveal which websites you visited. ";

// Numbered from 1 in this order: the row of the cleaner window and of the
// wizard's page, the section of the cleaning log. A new category takes the
// next free mask position, so that a saved mask keeps its meaning.
inline constexpr Row kTable[] = {
    {.maskPosition = 1,
     .caption = L"Files in temporary folders",
     .explanation =
         L"Some applications create temporary files that they need while they run. In the course of time these "
         L"folders accumulate a lot of temporary files that store the history of how your PC was used. This category "
         L"also removes the files in the Recycle Bins of your hard drives.",
     .linkText = L"Click here to see your temporary files",
     .linkOpens = LinkOpens::FirstLocation,
     .where = {.list = &Locations::TempDirs, .removesEmptiedFolders = true}},
    {.maskPosition = 2,
     .caption = L"Internet Explorer cache",
     .explanationLead = kCacheLead,
     .explanation = L"This category removes the Internet Explorer cache and the history of visited pages.",
     .linkText = L"Click here to see the Internet Explorer cache",
     .linkOpens = LinkOpens::FirstLocation,
     .where = {.list = &Locations::IECacheDirs}},
    {.maskPosition = 3,
     .caption = L"Firefox cache",
     .explanationLead = kCacheLead,
     .explanation = L"This category removes the cache of every Firefox profile.",
     .linkText = L"Click here to see the Firefox cache",
     .linkOpens = LinkOpens::FirstLocation,
     .where = {.list = &Locations::FirefoxCacheDirs}},
    {.maskPosition = 4,
     .caption = L"Chrome cache",
     .explanationLead = kCacheLead,
     .explanation = L"This category removes the cache folders of every Chrome profile.",
     .linkText = L"Click here to see the Chrome cache",
     .linkOpens = LinkOpens::FirstLocation,
     .where = {.list = &Locations::ChromeCacheDirs}},
    {.maskPosition = 5,
     .caption = L"Edge cache",
     .explanationLead = kCacheLead,
     .explanation = L"This category removes the cache of every Microsoft Edge profile, and that of the earlier Edge "
                    L"app of Windows 10.",
     .linkText = L"Click here to see the Edge cache",
     .linkOpens = LinkOpens::FirstLocation,
     .where = {.list = &Locations::EdgeCacheDirs}},
    {.maskPosition = 6,
     .caption = L"Opened documents history",
     .explanation =
         L"Many popular applications keep a record of the documents you open, as a list of recently used files. To "
         L"keep your activities private, you should clear this list regularly. This category removes the shortcuts "
         L"in your Recent folder, not the documents themselves.",
     .linkText = L"Click here to see the history of opened documents",
     .linkOpens = LinkOpens::FirstLocation,
     // The history is the shortcuts, not the files beside them.
     .where = {.folder = &Locations::RecentDir, .recursive = false, .files = ScanFiles::ShortcutsOnly}},
    {.maskPosition = 7,
     .caption = L"Temporary registry values",
     .explanation =
         L"The Windows registry is the main store of settings of the operating system and of all installed "
         L"applications. Applications often leave values there that point to a program file that no longer exists, "
         L"for example after they were uninstalled. This category removes such values; they are saved to a backup "
         L"file first, from which they can be restored.",
     .linkText = L"Click here to see temporary registry values",
     .linkOpens = LinkOpens::RegistryEditor,
     .linkTarget = L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU",
     .registry = true},
};

namespace detail {

constexpr int RegistryRow() {
    int found = 0;
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (kTable[i].registry) found = found == 0 ? static_cast<int>(i) + 1 : -1;
    return found;
}

// Every mask position from 1 to the number of rows, each once.
constexpr bool MaskPositionsArePermutation() {
    std::array<bool, std::size(kTable)> taken{};
    for (const Row& row : kTable) {
        if (row.maskPosition < 1 || row.maskPosition > static_cast<int>(std::size(kTable))) return false;
        if (taken[static_cast<std::size_t>(row.maskPosition - 1)]) return false;
        taken[static_cast<std::size_t>(row.maskPosition - 1)] = true;
    }
    return true;
}

// A file category scans a location list or one folder, not both.
constexpr bool FileRowsHaveOneSource() {
    for (const Row& row : kTable)
        if (!row.registry && (row.where.list == nullptr) == (row.where.folder == nullptr)) return false;
    return true;
}

// The file rows clean exactly the places the discovery guards.
constexpr bool FileRowsCleanTheGuardedPlaces() {
    for (const Row& row : kTable)
        if (!row.registry && !IsCleanedPlace(row.where.list, row.where.folder)) return false;
    for (const CleanedPlace& place : kCleanedPlaces) {
        bool named = false;
        for (const Row& row : kTable)
            named = named || (!row.registry && row.where.list == place.list && row.where.folder == place.folder);
        if (!named) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::RegistryRow() > 0, "exactly one category holds the registry values");
static_assert(detail::MaskPositionsArePermutation(), "each mask position belongs to one category");
static_assert(detail::FileRowsHaveOneSource(), "a file category scans a location list or one folder");
static_assert(detail::FileRowsCleanTheGuardedPlaces(), "the file categories clean the places of kCleanedPlaces");

}  // namespace categories

// How many cleaning categories there are, numbered from 1; the mask holds one
// character for each.
constexpr int kCategoryCount = static_cast<int>(std::size(categories::kTable));

// The category whose items are registry values rather than files; its
// removal (the script's import) comes after every file category's.
constexpr int kRegistryCategory = categories::detail::RegistryRow();

// The mask in use, kCategoryCount characters: a stored mask written when there
// were fewer categories keeps its characters and switches the new ones on, a
// longer one (written by a later version) keeps its first kCategoryCount; an
// empty one switches every category on.
std::wstring NormalizeMask(std::wstring_view stored);

// Whether category 1 to kCategoryCount is enabled by the mask: only '1' at its
// mask position enables it.
bool CategoryEnabled(std::wstring_view mask, int category);
// Whether the category is switched off by the mask: only '0' does that, so a
// character that is neither leaves the category usable but not cleaned.
bool CategoryDisabled(std::wstring_view mask, int category);

namespace categories {

// The row of category 1 to kCategoryCount.
const Row& Of(int category);
// Whether the number names a category.
constexpr bool Exists(int category) { return category >= 1 && category <= kCategoryCount; }
// Whether its items are files (every category but the registry's).
bool HoldsFiles(int category);

// The caption that labels a category everywhere (windows and the cleaning
// log), its information window's explanation and link text; anything else
// than a category gives the empty string.
std::wstring Caption(int category);
std::wstring Explanation(int category);
std::wstring LinkText(int category);

// The folders a file category scans, in order: its location list, or its one
// folder when that is set. Empty for the registry and for other numbers.
std::vector<std::wstring> FoldersOf(const Locations& where, int category);

}  // namespace categories
