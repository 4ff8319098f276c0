// Reduction of a command or registry string to the one file path it names.
#pragma once

#include <functional>
#include <string>

// The steps of the reduction, with the environment expansion supplied by the
// caller; pure.
std::wstring ReduceToTargetPath(const std::wstring& text,
                                const std::function<std::wstring(const std::wstring&)>& expand);
