/*
 * Supplies the information window's explanation and link text for a category number. Both come
 * from tables in category order, read through Pick, which checks the range. For the browser caches
 * Explanation puts a shared opening before the category's own sentence.
 */
#include "ui/CategoryTexts.h"

#include "cleaning/Categories.h"

namespace categories {

namespace {

const wchar_t* const kTempText =
    L"Some applications create temporary files that they need while they run. In the course of time these folders "
    L"accumulate a lot of temporary files that store the history of how your PC was used. This category also "
    L"removes the files in the Recycle Bins of your hard drives.";

// The browser caches share the first part of their explanation; the second
// says what each category takes.
const wchar_t* const kCacheText =
    L"When you surf the Internet, your browser stores parts of the web pages you visit on your hard drive so that "
    L"they load faster when you visit the site again. Over time these files accumulate, waste disk space and "
    L"reveal which websites you visited. ";
// This and the next three texts follow directly on kCacheText, whose trailing space separates the
// two sentences.
const wchar_t* const kIECacheText = L"This category removes the Internet Explorer cache and the history of visited "
                                    L"pages.";
const wchar_t* const kFirefoxText = L"This category removes the cache of every Firefox profile.";
const wchar_t* const kChromeText = L"This category removes the cache folders of every Chrome profile.";
const wchar_t* const kEdgeText = L"This category removes the cache of every Microsoft Edge profile, and that of the "
                                 L"earlier Edge app of Windows 10.";

const wchar_t* const kRecentText =
    L"Many popular applications keep a record of the documents you open, as a list of recently used files. To "
    L"keep your activities private, you should clear this list regularly. This category removes the shortcuts "
    L"in your Recent folder, not the documents themselves.";
const wchar_t* const kRegistryText =
    L"The Windows registry is the main store of settings of the operating system and of all installed "
    L"applications. Applications often leave values there that point to a program file that no longer exists, "
    L"for example after they were uninstalled. This category removes such values; they are saved to a backup "
    L"file first, from which they can be restored.";

// The position is the category number less one. A missing entry would still compile but leave a
// null pointer, from which Pick must not build a string.
const wchar_t* const kExplanations[kCategoryCount] = {
    kTempText, kIECacheText, kFirefoxText, kChromeText, kEdgeText, kRecentText, kRegistryText,
};

// Categories 2 to 5 are Internet Explorer, Firefox, Chrome and Edge; this range has to follow if
// the table order changes.
bool IsBrowserCache(int category) { return category >= 2 && category <= 5; }

// Same order as kExplanations, so that a category's link matches its explanation.
const wchar_t* const kLinkTexts[kCategoryCount] = {
    L"Click here to see your temporary files",
    L"Click here to see the Internet Explorer cache",
    L"Click here to see the Firefox cache",
    L"Click here to see the Chrome cache",
    L"Click here to see the Edge cache",
    L"Click here to see the history of opened documents",
    L"Click here to see temporary registry values",
};

// Taking the array by reference lets the compiler refuse a table of another length.
std::wstring Pick(const wchar_t* const (&table)[kCategoryCount], int category) {
    // With seven categories, 1 reads entry 0 and 7 reads entry 6, while 0 and 8 give the empty
    // string.
    if (category < 1 || category > kCategoryCount) return {};
    return table[category - 1];
}

}  // namespace

std::wstring Explanation(int category) {
    const std::wstring own = Pick(kExplanations, category);
    // Category 3 gives the shared opening and then the Firefox sentence. A number out of range is
    // no browser cache, so it stays empty instead of returning the opening alone.
    return IsBrowserCache(category) ? kCacheText + own : own;
}
std::wstring LinkText(int category) { return Pick(kLinkTexts, category); }

}  // namespace categories
