// Files named by the local time they were written,
// "<prefix>YYYYMMDD-HHMMSS<extension>" (the cleaning logs, the registry
// backups), of which only the newest few are kept. Any program can put a
// file of such a name in the folder, so the name decides neither which
// files are ours nor which are the newest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
// A file of the kind, with the time it records when it is one of the
// program's own (a file that reads as one); nothing for any other.
struct RecordedFile {
    std::wstring Name;
    std::optional<uint64_t> Recorded;  // larger is later
};

// Of the files given, those to delete so that keep of the program's own
// remain, oldest first by the time they record (not by their names): the
// one just written (named `written`, when given) and the newest of the
// others. Only the program's own files count and go: a file of another kind,
// one that does not read as one of ours, and `written` are never returned.
// The kind's names are those IsStampedFileName accepts, or those isOfKind
// accepts when given (a kind whose names may carry more, as a copy number).
std::vector<std::wstring> StampedFilesToPrune(const StampedFileKind& kind, std::vector<RecordedFile> files,
                                              size_t keep, std::wstring_view written = {},
                                              bool (*isOfKind)(std::wstring_view) = nullptr);
