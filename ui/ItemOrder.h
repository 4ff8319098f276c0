// The order the item-list window shows its lines in: natural order
// (base/NaturalOrder.h), the found items themselves staying in the order
// the analysis found them, which the ticks and the removal follow.
#pragma once

#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"

// The entries of the list as they are to be shown: the first is the number
// of the entry shown on top. Ties cannot happen but between equal lines,
// which keep the analysis's order.
std::vector<int> NaturalOrder(const FoundFiles& files);
std::vector<int> NaturalOrder(const std::vector<std::wstring>& lines);
