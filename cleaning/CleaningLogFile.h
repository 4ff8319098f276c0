// Writing the cleaning log of a removal pass into
// Orrinvale\Vesperlock\Logs under the user's local application-data folder.
#pragma once

#include <string>

#include "cleaning/RemovalReport.h"

// The Logs folder; empty when the local application-data folder is unknown.
std::wstring CleaningLogDir();

// Writes the log of one removal pass (UTF-8 with a byte-order mark, CRLF)
// and keeps the 20 newest logs. Returns the log's path, or empty when it
// could not be written: a failure here never stops a removal.
std::wstring WriteCleaningLog(const std::wstring& startedBy, const RemovalReport& report);
