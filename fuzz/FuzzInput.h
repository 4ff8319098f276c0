// Turning fuzzer bytes into the UTF-16 texts the pure logic works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Two bytes per character, little endian; an odd last byte is dropped.
inline std::wstring Utf16(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    return text;
}

// The input cut at each 0xFF 0xFF pair into pieces, each read as UTF-16.
inline std::vector<std::wstring> Pieces(const uint8_t* data, size_t size) {
    std::vector<std::wstring> pieces;
    size_t start = 0;
    for (size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xFF) {
            pieces.push_back(Utf16(data + start, i - start));
            start = i + 2;
            ++i;
        }
    }
    pieces.push_back(Utf16(data + start, size - start));
    return pieces;
}

// Stops the run on a broken property, so that the input is kept.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) __builtin_trap(); \
    } while (0)

}  // namespace fuzz
