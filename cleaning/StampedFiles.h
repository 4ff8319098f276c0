// Files named by the local time they were written,
// "<prefix>YYYYMMDD-HHMMSS<extension>" (the cleaning logs, the registry
// backups), of which only the newest few are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StampedFileKind {
    std::wstring_view Prefix;     // e.g. "clean-"
    std::wstring_view Extension;  // e.g. ".txt"
};

std::wstring StampedFileName(const StampedFileKind& kind, int year, int month, int day, int hour, int minute,
                             int second);
// True for names StampedFileName can give (letters in any case); only those
// are ever pruned.
bool IsStampedFileName(const StampedFileKind& kind, std::wstring_view name);
// The wildcard that lists a folder's files of the kind.
std::wstring StampedFileWildcard(const StampedFileKind& kind);
// Of the names given, those of the kind to delete so that keep remain, oldest
// first: the one just written (named `written`, when given) and the newest of
// the others. Neither `written` nor names of another kind are ever returned,
// so a file just written is kept even when later stamps are already there.
std::vector<std::wstring> StampedFilesToPrune(const StampedFileKind& kind, std::vector<std::wstring> names,
                                              size_t keep, std::wstring_view written = {});
