// The stored choices and record of automatic cleaning, beside the other
// settings under the settings key (names in base/ExternalNames.h).
#pragma once

#include <string>

#include "settings/AutoCleanRules.h"

struct AutoCleanSettings {
    autoclean::Choice Choice;
    int LowSpaceLimitGB = 0;  // 0: no notice
    autoclean::Record Record;
    std::wstring LastFreed;  // "12 items cleaned, 3.4 MB freed"
    std::wstring LastLog;    // the last automatic run's log; empty when none was written
};

AutoCleanSettings LoadAutoCleanSettings();
// The choice and the limit, and since when the choice holds (only when it
// changed: an unchanged choice keeps its time). False when a write failed.
bool SaveAutoCleanChoice(const autoclean::Choice& choice, int lowSpaceLimitGB, autoclean::WallSeconds now);
// The record of an automatic run that began at started.
bool SaveAutoCleanRun(autoclean::WallSeconds started, const std::wstring& freed, const std::wstring& log);
