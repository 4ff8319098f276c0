// Reduction of a command or registry string to the one file path it names.
#pragma once

#include <functional>
#include <string>
#include <vector>

using Expansion = std::function<std::wstring(const std::wstring&)>;

// The steps of the reduction, with the environment expansion supplied by the
// caller; pure.
std::wstring ReduceToTargetPath(const std::wstring& text, const Expansion& expand);

// Every path an unquoted command line can name, as the system tries them:
// one per place along the text where a program extension ends a name, in
// order, each finished by the same steps as the reduction. The first is
// ReduceToTargetPath's result; a text without such a place gives that alone.
// A text with more than mostPlaces such places gives none at all: each
// candidate is as long as the text, so their work grows with the square of
// its length, and a caller that cannot judge them all treats the text as
// unknown.
std::vector<std::wstring> ReduceToCandidatePaths(const std::wstring& text, const Expansion& expand,
                                                 size_t mostPlaces = static_cast<size_t>(-1));
