// The category table against the files that restate it outside the C++ code:
// the help page's table, the end-to-end scripts' rows and the artwork's rules.
// Each failure names the file and the line to change.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "cleaning/Categories.h"
#include "ui/CategoryRows.h"

namespace {

// A file that can't be opened gives an empty string, not an error, so the callers must notice that
// themselves.
std::string SourceFile(const std::string& path) {
    std::ifstream in(std::string(VL_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts each character down to a char, which is right for ASCII alone; a caption with an accent
// would no longer match the help page.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }  // ASCII captions

// Lists the categories the given function accepts, with single spaces between and none at the
// ends, as the script writes them: 1, 2 and 6 give "1 2 6".
std::string Numbers(bool (*keep)(int)) {
    std::string list;
    for (int k = 1; k <= kCategoryCount; ++k)
        if (keep(k)) list += (list.empty() ? "" : " ") + std::to_string(k);
    return list;
}

// NAME=value lines (a value in double quotes loses them).
std::map<std::string, std::string> Assignments(const std::string& script) {
    std::map<std::string, std::string> values;
    // The \2 asks for the same quote at the end as at the start, so X="1 2" and X=1 both match and
    // the third group holds the bare value. Names with digits or small letters are passed over.
    static const std::regex line(R"(^([A-Z_]+)=("?)([^"\n]*)\2\s*$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(script.begin(), script.end(), line); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = (*it)[3];
    return values;
}

// Past twelve this gives "many", which the pattern in the counting test can't match, so the two
// lists of words have to grow together.
const char* NumberWord(int n) {
    static const char* const kWords[] = {"no",  "one",   "two",   "three",  "four",  "five",   "six",
                                         "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return n >= 0 && n <= 12 ? kWords[n] : "many";
}

}  // namespace

TEST(CategoryTable, HelpPageListsEveryCategoryInOrder) {
    const std::string page = SourceFile("resources/help/categories.html");
    ASSERT_FALSE(page.empty());
    static const std::regex row(R"(<tr><td>(\d+)</td><td>([^<]*)</td>)");
    int k = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
        ++k;
        // Number and caption are compared as one text, so a row that is misnumbered, renamed or
        // out of order fails at its own place.
        const std::string expected = std::to_string(k) + " " + Narrow(categories::Caption(k));
        EXPECT_EQ((*it)[1].str() + " " + (*it)[2].str(), expected)
            << "resources/help/categories.html: row " << k << " of the table";
    }
    // Catches rows missing at the end, which the loop never reaches.
    EXPECT_EQ(k, kCategoryCount) << "resources/help/categories.html: one table row per category";
}

TEST(CategoryTable, HelpAndReadmeCountTheCategories) {
    // The \s+ also matches a line break, so a count wrapped onto the next line is found. Just
    // small letters match, and a file without such a phrase passes.
    static const std::regex counted(
        R"(\b(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)\s+(<a href="categories.html">)?categories)");
    for (const char* file : {"resources/help/categories.html", "resources/help/cleaning.html", "README.md"}) {
        const std::string text = SourceFile(file);
        ASSERT_FALSE(text.empty()) << file;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), counted); it != std::sregex_iterator(); ++it)
            EXPECT_EQ((*it)[1].str(), NumberWord(kCategoryCount)) << file << ": \"" << it->str() << "\"";
    }
}

TEST(CategoryTable, EndToEndRowsAgree) {
    const std::string path = "tests/e2e/categories.sh";
    auto values = Assignments(SourceFile(path));
    std::string allOn(static_cast<size_t>(kCategoryCount), '1');
    const std::map<std::string, std::string> expected = {
        {"CATEGORY_COUNT", std::to_string(kCategoryCount)},
        {"REGISTRY_CATEGORY", std::to_string(kRegistryCategory)},
        {"FILE_CATEGORIES", Numbers(&categories::HoldsFiles)},
        {"ALL_CATEGORIES", Numbers(&categories::Exists)},
        {"ALL_ON_MASK", allOn},
        {"CLEANER_ROW_TOP", std::to_string(category_rows::kCleanerTop)},
        {"CLEANER_ROW_HEIGHT", std::to_string(category_rows::kCleanerHeight)},
        {"CLEANER_LINK_X", std::to_string(category_rows::kCleanerLinkLeft)},
        {"WIZARD_BOX_TOP", std::to_string(category_rows::kWizardTop)},
        {"WIZARD_BOX_HEIGHT", std::to_string(category_rows::kWizardHeight)},
    };
    // Indexing adds an empty text for a name the script lacks, so a missing line or file fails
    // here as a wrong value.
    for (const auto& [name, value] : expected) EXPECT_EQ(values[name], value) << path << ": " << name;
}

TEST(CategoryTable, ArtworkRulesBetweenTheRows) {
    const std::string path = "resources/make_art.py";
    const std::string script = SourceFile(path);
    const std::map<std::string, int> expected = {
        {"CATEGORY_COUNT", kCategoryCount},
        {"CLEANER_ROW_TOP", category_rows::kCleanerTop},
        {"CLEANER_ROW_HEIGHT", category_rows::kCleanerHeight},
    };
    for (const auto& [name, value] : expected) {
        // The Python script has spaces around the equals sign and plain digits, so Assignments
        // would not read it.
        const std::regex line("^" + name + R"( = (\d+)\s*$)", std::regex::multiline);
        std::smatch found;
        // Must stop the test: without a match, found[1] is empty and std::stoi would throw.
        ASSERT_TRUE(std::regex_search(script, found, line)) << path << ": no line " << name << " = ...";
        EXPECT_EQ(std::stoi(found[1]), value) << path << ": " << name;
    }
}
