// The reduced path is always a piece of the unquoted, trimmed input (with an
// expansion that changes nothing) and never longer; reducing never throws.
#include <algorithm>
#include <vector>

#include "cleaning/registry/PathReduction.h"
#include "fuzz/FuzzInput.h"
#include "base/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = fuzz::Utf16(data, size);
    const std::wstring reduced = ReduceToTargetPath(text, [](const std::wstring& s) { return s; });
    std::wstring unquoted = base::Trim(text);
    std::erase(unquoted, L'"');
    FUZZ_CHECK(reduced.size() <= unquoted.size());
    FUZZ_CHECK(unquoted.find(reduced) != std::wstring::npos);
    // Every candidate path is such a piece too, and the first is the reduction.
    const std::vector<std::wstring> candidates =
        ReduceToCandidatePaths(text, [](const std::wstring& s) { return s; });
    FUZZ_CHECK(!candidates.empty() && candidates.front() == reduced);
    for (const auto& candidate : candidates) FUZZ_CHECK(unquoted.find(candidate) != std::wstring::npos);
    // Where only the extension cut can apply (no drive path, comma, launcher
    // or "|,"), the text is cut only where an extension ends a name.
    const std::wstring upperInput = base::UpperAscii(unquoted);
    if (unquoted.find(L":\\") == std::wstring::npos && unquoted.find(L',') == std::wstring::npos &&
        upperInput.rfind(L"START ", 0) != 0 && reduced.size() < unquoted.size()) {
        FUZZ_CHECK(unquoted.compare(0, reduced.size(), reduced) == 0);
        const wchar_t next = unquoted[reduced.size()];
        FUZZ_CHECK(next <= L' ' || next == L'/');
    }
    return 0;
}
