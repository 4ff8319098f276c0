// The order in which a person reads a list of paths: "chunk2" before
// "chunk10". Pure.
#pragma once

#include <string_view>

namespace base {

// A text given in two pieces read as one, such as a folder (ending with its
// backslash) and a file name, so that a long list need not build each path.
struct SplitText {
    std::wstring_view head;
    std::wstring_view tail;
};

// Negative when a comes before b, positive after, 0 only for equal texts.
// - A run of the digits 0 to 9 counts by its value, however long it is:
//   "chunk2" before "chunk10", "v9" before "v99999999999999999999999".
//   Leading zeros do not change the value; of two names that differ in
//   nothing else, the one with fewer zeros comes first ("a1" before "a01").
// - Other characters compare as paths compare (base::PathKey): each UTF-16
//   unit upper-cased by the system's table, then by its code, so that case
//   decides only between names that differ in nothing else (upper case
//   first, by code). A digit run sorts where the digit "0" would.
// - Zeros and case decide at the end of the name (a file's or a folder's,
//   between separators) they are found in, after the rest of that name, so
//   that everything in a folder comes together, in the folder's place.
// - A backslash or slash, the path separator, comes before every other
//   character: a folder's entries follow the folder before any name that
//   merely begins as it does ("Temp\project\a" before "Temp\project-old").
int NaturalCompare(std::wstring_view a, std::wstring_view b);
int NaturalCompare(const SplitText& a, const SplitText& b);

}  // namespace base
