// What the windows ask of the shell: opening a place, starting a program,
// walking the registry editor to a key.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

// The shell requests of the information and About windows, handed to them so
// that tests can watch the requests without anything being opened.
struct ShellCalls {
    decltype(&::ShellExecuteW) ShellExecute;
    decltype(&::ShellExecuteExW) ShellExecuteEx;
    void (*OpenRegeditAt)(const std::wstring& keyPath);
};
// The real requests.
ShellCalls SystemShellCalls();

// Brings up the registry editor, starting it through the shell when none
// runs, and walks its key tree to the key by key strokes. The path begins
// with the root key's name.
void OpenRegeditAt(const std::wstring& keyPath, const ShellCalls& shell = SystemShellCalls());
