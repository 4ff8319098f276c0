// What the item-list window shows of one category: its items' lines, the
// files' sizes, the ticks, and what a keep entry of an item names. The
// cleaner window hands it the engine's found items; tests and the benchmark
// feed it their own lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/registry/StaleValues.h"
#include "ui/ItemOrder.h"

class ItemListSource {
public:
    virtual ~ItemListSource() = default;
    virtual int Count() const = 0;
    // The item's line, written into line (its storage reused): a file's full
    // path, a registry value's description line.
    virtual void Line(int index, std::wstring& line) const = 0;
    // A file's size; none for a registry value.
    virtual std::optional<std::uint64_t> Size(int index) const = 0;
    // The registry category: the items are values, not files.
    virtual bool Values() const = 0;
    // What a keep entry of the item names: a file's full path, a value as
    // "Key\Name".
    virtual std::wstring KeepName(int index) const = 0;
    virtual ItemTicks& Ticks() = 0;
    // The items in the order their lines are shown: natural order
    // (ui/ItemOrder.h), the first entry the item shown on top.
    virtual std::vector<int> ShownOrder() const = 0;
};

// The files one analysis found in a category.
class FoundFilesSource : public ItemListSource {
public:
    FoundFilesSource(const FoundFiles& files, ItemTicks& ticks) : files_(files), ticks_(ticks) {}
    int Count() const override { return files_.Count(); }
    void Line(int index, std::wstring& line) const override { files_.BuildPath(index, line); }
    std::optional<std::uint64_t> Size(int index) const override { return files_.Size(index); }
    bool Values() const override { return false; }
    std::wstring KeepName(int index) const override { return files_.Path(index); }
    ItemTicks& Ticks() override { return ticks_; }
    std::vector<int> ShownOrder() const override { return NaturalOrder(files_); }

private:
    const FoundFiles& files_;
    ItemTicks& ticks_;
};

// The stale registry values one analysis found.
class StaleValuesSource : public ItemListSource {
public:
    StaleValuesSource(const StaleValues& values, ItemTicks& ticks);
    int Count() const override { return lines_.Count(); }
    void Line(int index, std::wstring& line) const override { line = lines_[index]; }
    std::optional<std::uint64_t> Size(int) const override { return std::nullopt; }
    bool Values() const override { return true; }
    std::wstring KeepName(int index) const override;
    ItemTicks& Ticks() override { return ticks_; }
    std::vector<int> ShownOrder() const override { return NaturalOrder(lines_.Items()); }

private:
    const StaleValues& values_;
    base::StringList lines_;  // the description lines, written once
    ItemTicks& ticks_;
};

// Lines given as they are, with their own ticks.
class PlainItems : public ItemListSource {
public:
    // Files: full paths with their sizes.
    struct File {
        std::wstring path;
        std::uint64_t size = 0;
    };
    static PlainItems Files(std::vector<File> files);
    // Registry values: each description line with its "Key\Name".
    struct Value {
        std::wstring line;
        std::wstring keyAndName;
    };
    static PlainItems Values(std::vector<Value> values);

    int Count() const override { return static_cast<int>(lines_.size()); }
    void Line(int index, std::wstring& line) const override { line = lines_.at(static_cast<size_t>(index)); }
    std::optional<std::uint64_t> Size(int index) const override;
    bool Values() const override { return values_; }
    std::wstring KeepName(int index) const override { return keepNames_.at(static_cast<size_t>(index)); }
    ItemTicks& Ticks() override { return ticks_; }
    std::vector<int> ShownOrder() const override { return NaturalOrder(lines_); }

private:
    bool values_ = false;
    std::vector<std::wstring> lines_, keepNames_;
    std::vector<std::uint64_t> sizes_;
    ItemTicks ticks_;
};
