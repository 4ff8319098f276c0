/*
 * Splits a command line into arguments and takes out the switch that the program entry compares.
 * Each request scans again from the start of the line, so no position is kept between calls.
 */
#include "base/CommandLine.h"

#include "base/Text.h"

namespace {

// Reads one argument starting at pos; returns the position after it.
size_t NextParam(std::wstring_view line, size_t pos, std::wstring& out) {
    out.clear();
    while (pos < line.size() && line[pos] <= L' ') ++pos;
    bool quoted = false;
    // A quote only toggles the grouping, so "C:\a b"\c is one argument; an unclosed quote runs to
    // the end of the line.
    while (pos < line.size() && (quoted || line[pos] > L' ')) {
        if (line[pos] == L'"')
            quoted = !quoted;
        else
            out += line[pos];
        ++pos;
    }
    return pos;
}

}  // namespace

std::wstring ParamStr(std::wstring_view commandLine, int index) {
    std::wstring param;
    size_t pos = 0;
    for (int i = 0; i <= index; ++i) {
        if (pos >= commandLine.size()) return std::wstring();
        pos = NextParam(commandLine, pos, param);
    }
    return param;
}

std::wstring ParseCmdSwitch(std::wstring_view commandLine) {
    return base::UpperAscii(base::Trim(ParamStr(commandLine, 1)));
}

std::wstring QuoteCommandPath(std::wstring_view path) { return L"\"" + std::wstring(path) + L"\""; }
