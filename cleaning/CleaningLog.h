// The cleaning log's text, its file names and which old logs go, and the
// tray notice after a removal. Pure: the file itself is written by
// CleaningLogFile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/RemovalReport.h"
#include "cleaning/StampedFiles.h"

inline constexpr size_t kLogsKept = 20;

// A size in bytes and, from 1 KB on, in the largest unit of KB, MB and GB
// that keeps it at 1 or more, with one decimal (1 KB = 1024 bytes):
// "512 bytes", "1 byte", "1536 bytes (1.5 KB)".
std::wstring SizeText(std::uint64_t bytes);

// The size alone in its readable unit: "512 bytes", "1.5 KB", "2.0 GB".
std::wstring ShortSizeText(std::uint64_t bytes);

// The size in few characters, for a row of the cleaner window, where it
// shares the line with the count: in bytes below 1 KB, otherwise in the
// largest unit of KB, MB and GB that keeps it at 1 or more, with one decimal
// below 100 and none from 100 on: "512 B", "8.1 MB", "240 MB", "1024 GB".
std::wstring CompactSizeText(std::uint64_t bytes);

struct LogStamp {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// "clean-YYYYMMDD-HHMMSS.txt"; with a copy number from 2 on (when that name is
// taken), "clean-YYYYMMDD-HHMMSS-<copy>.txt".
std::wstring LogFileName(const LogStamp& when, int copy = 1);
// The most copy numbers tried for one second.
inline constexpr int kMostLogCopies = 99;
// True for names LogFileName can give; only those are ever pruned.
bool IsLogFileName(std::wstring_view name);
// The wildcard that lists a folder's logs.
std::wstring LogWildcard();
// The logs to delete so that `keep` of the program's own stay: the one just
// written (named `written`) and the newest others, by the time each records
// in its header (LogRecordedTime; see StampedFilesToPrune).
std::vector<std::wstring> LogsToPrune(std::vector<RecordedFile> files, size_t keep, std::wstring_view written = {});

// How many bytes of a log's start LogRecordedTime reads.
inline constexpr size_t kLogHeaderBytes = 128;

// The time a log records, from the start of its bytes: the UTF-8 byte-order
// mark, then the header's first three lines as WriteLogLines writes them
// ("Vesperlock cleaning log", "Date: YYYY-MM-DD", "Time: HH:MM:SS"), as
// YYYYMMDDHHMMSS; nothing when the bytes do not start so.
std::optional<uint64_t> LogRecordedTime(std::string_view start);

struct LogHeader {
    LogStamp When;
    std::wstring Version;    // "Version 2.1"
    std::wstring StartedBy;  // "the cleaner window", "Shutdown", "/AUTO", "/SHUTDOWN"
};

// Hands the log to line, one line at a time and in order (the writer ends
// each with CRLF): the header, one section per category in the window's
// order, the totals. A line is valid only during its call: the files of a
// category are named as their lines are written, so a log of a million
// files is never held whole.
using LogLine = std::function<void(const std::wstring& line)>;
void WriteLogLines(const LogHeader& header, const RemovalReport& report, const LogLine& line);
// The same lines together, for a report of a few items.
std::vector<std::wstring> BuildLogLines(const LogHeader& header, const RemovalReport& report);

// "23 items kept by your keep list", "1 item kept by your keep list".
std::wstring KeptByListText(int count);

// "20,003 items cleaned, 96.4 MB freed", with "item" for one: the tray's
// notice after a removal, and the cleaner window's line above its rows.
std::wstring BalloonText(int items, std::uint64_t bytes);
// A count with a comma between groups of three digits: "1,210", as every
// count the user reads is written.
std::wstring GroupedNumber(std::uint64_t n);
