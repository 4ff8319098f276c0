/*
 * Holds the texts shown for each cleaning category and looks them up by number, with Caption,
 * Explanation and LinkText each handing its own table to Pick, so that the three share one
 * numbering and one answer to a bad number.
 */
#include "ui/CategoryInfo.h"

namespace categories {

namespace {

// The position in the table is the category number less one, and the three tables run in the same
// order. A new category needs an entry at the same place in each: a text left out at the end would
// be a null pointer, from which std::wstring cannot be built.
const wchar_t* const kCaptions[kCount] = {
    L"Files in temporary folders", L"Internet Explorer cache", L"Firefox cache", L"Chrome cache",
    L"Edge cache", L"Opened documents history", L"Temporary registry values",
};

const wchar_t* const kTempText =
    L"Some applications create temporary files needed for their operation.In the course of time these folders "
    L"accumulate a lot of temporary files storing the history of your PC operation.";
// Used for categories 2 to 5, so the wording must suit each of the browsers.
const wchar_t* const kCacheText =
    L"When you surf the Internet your browser stores some parts of the web pages you visited onto your hard drive "
    L"in order to accelerate the loading when the site is visited next time. Gradually, these files accumulate and "
    L"waste disk space as well as disclose information about Web sites your visited.";
const wchar_t* const kRecentText =
    L"Many popular applications keep record of documents opened as a list of recently accessed files. If you want "
    L"to ensure privacy of your activities you should purge this list on a regular basis.";
const wchar_t* const kRegistryText =
    L"Windows registry is a main storage of operation system settings and all applications installed. "
    L"Applications very often refer to the registry and store there the history of documents opened, URLs "
    L"accessed (if searching in the Web) or file names (if searching the PC itself). This information should be "
    L"purged to ensure the privacy of your work.";

// The browser caches share one explanation.
const wchar_t* const kExplanations[kCount] = {
    kTempText, kCacheText, kCacheText, kCacheText, kCacheText, kRecentText, kRegistryText,
};

const wchar_t* const kLinkTexts[kCount] = {
    L"Click here to see your temporary files",
    L"Click here to see Internet Explorer cache",
    L"Click here to see Firefox cache",
    L"Click here to see Chrome cache",
    L"Click here to see Edge cache",
    L"Click here to see opened documents history",
    L"Click here to see temporary registry values",
};

std::wstring Pick(const wchar_t* const (&table)[kCount], int category) {
    // Numbers start at 1: category 4 reads index 3, which in kCaptions is the Chrome cache. 0, a
    // negative number or kCount + 1 gives an empty string instead of a read outside the table.
    if (category < 1 || category > kCount) return {};
    return table[category - 1];
}

}  // namespace

std::wstring Caption(int category) { return Pick(kCaptions, category); }
std::wstring Explanation(int category) { return Pick(kExplanations, category); }
std::wstring LinkText(int category) { return Pick(kLinkTexts, category); }

}  // namespace categories
