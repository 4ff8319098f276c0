// The texts of the seven cleaning categories that only the windows show: the
// explanation and link text of the information window.
#pragma once

#include <string>

#include "cleaning/Categories.h"

namespace categories {

// Category 1 to 7; anything else gives the empty string. The caption that
// labels a category everywhere is categories::Caption (cleaning/Categories.h).
std::wstring Explanation(int category);
std::wstring LinkText(int category);

}  // namespace categories
