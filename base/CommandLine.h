// Command-line reading: arguments split as the program's runtime splits them.
#pragma once

#include <string>
#include <string_view>

// Argument `index` of a full command line (0 is the program itself): pieces
// are separated by characters up to 32; double quotes group and are removed.
std::wstring ParamStr(std::wstring_view commandLine, int index);

// The first argument, trimmed and with a to z upper-cased.
std::wstring ParseCmdSwitch(std::wstring_view commandLine);
