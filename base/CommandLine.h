// Command lines: arguments split as the program's runtime splits them, and
// a program's path quoted for a command line.
#pragma once

#include <string>
#include <string_view>

// Argument `index` of a full command line (0 is the program itself): pieces
// are separated by characters up to 32; double quotes group and are removed.
std::wstring ParamStr(std::wstring_view commandLine, int index);

// The first argument, trimmed and with a to z upper-cased.
std::wstring ParseCmdSwitch(std::wstring_view commandLine);

// The path in double quotes, so that a path with blanks names one program
// only when the system runs the command line.
std::wstring QuoteCommandPath(std::wstring_view path);
