// Failures of system calls that the user cannot act on: written to the
// debugger's output (a debug viewer shows them), never shown in a window.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// Writes "Vesperlock: <what> failed, error <error>" as one debug line.
void DebugLog(const std::wstring& what, DWORD error);

// Writes "Vesperlock: <text>" as one debug line: a fault that has no error
// code of its own.
void DebugLogText(const std::wstring& text);

// Logs a registry open that failed for any reason but the key being absent,
// which is an answer, not a failure.
void DebugLogRegistryOpen(const std::wstring& keyPath, LSTATUS status);

// Logs the exception being handled, stopped where it would have crossed a
// callback of the system: "Vesperlock: <where> stopped an exception: <what>".
// Call it only inside a catch block.
void DebugLogCaughtException(const wchar_t* where);

// Logs a ShellExecuteW call whose result (a value of 32 or less) says it failed.
void DebugLogShellExecute(const std::wstring& target, HINSTANCE result);

}  // namespace win32
