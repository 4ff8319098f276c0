// The texts of the seven cleaning categories: the caption that labels them
// everywhere, and the explanation and link text of the information window.
#pragma once

#include <string>

namespace categories {

// Category 1 to 7; anything else gives the empty string.
std::wstring Caption(int category);
std::wstring Explanation(int category);
std::wstring LinkText(int category);

}  // namespace categories
