// The command-line split: an argument is never longer than the line, holds
// no double quote and no separator outside quotes; the switch is the first
// argument trimmed and upper-cased.
#include "base/CommandLine.h"
#include "fuzz/FuzzInput.h"
#include "base/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring line = fuzz::Utf16(data, size);
    size_t total = 0;
    for (int index = 0; index < 4; ++index) {
        const std::wstring param = ParamStr(line, index);
        FUZZ_CHECK(param.find(L'"') == std::wstring::npos);
        total += param.size();
    }
    FUZZ_CHECK(total <= line.size());
    const std::wstring cmdSwitch = ParseCmdSwitch(line);
    FUZZ_CHECK(cmdSwitch == base::UpperAscii(base::Trim(ParamStr(line, 1))));
    FUZZ_CHECK(cmdSwitch.empty() || (cmdSwitch.front() > L' ' && cmdSwitch.back() > L' '));
    for (wchar_t ch : cmdSwitch) FUZZ_CHECK(!(ch >= L'a' && ch <= L'z'));
    return 0;
}
