/*
 * Fills the item sources, from found values or from given lists. In the plain source the vectors
 * run in parallel, so one index gives an item's line, keep name and size.
 */
#include "ui/ItemListSource.h"

#include <utility>

StaleValuesSource::StaleValuesSource(const StaleValues& values, ItemTicks& ticks)
    : values_(values), lines_(values.Found()), ticks_(ticks) {}

std::wstring StaleValuesSource::KeepName(int index) const { return values_.ValueText(index); }

PlainItems PlainItems::Files(std::vector<File> files) {
    PlainItems items;
    for (File& file : files) {
        // Copied first, as the next line moves the path away.
        items.keepNames_.push_back(file.path);
        items.lines_.push_back(std::move(file.path));
        items.sizes_.push_back(file.size);
    }
    return items;
}

PlainItems PlainItems::Values(std::vector<Value> values) {
    PlainItems items;
    items.values_ = true;
    for (Value& value : values) {
        items.lines_.push_back(std::move(value.line));
        items.keepNames_.push_back(std::move(value.keyAndName));
    }
    return items;
}

std::optional<std::uint64_t> PlainItems::Size(int index) const {
    // For values sizes_ stays empty, and at() would throw.
    if (values_) return std::nullopt;
    return sizes_.at(static_cast<size_t>(index));
}
