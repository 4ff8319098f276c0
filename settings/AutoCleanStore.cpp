/*
 * Keeps the automatic cleaning settings as separate text values of the current user, in the forms
 * that the autoclean functions write and read. Loading parses each value by itself, so an
 * unreadable one falls back without touching the others. The choice and the record of a run are
 * saved by separate calls.
 */
#include "settings/AutoCleanStore.h"

#include "base/ExternalNames.h"
#include "win32/Registry.h"

namespace {

std::wstring Read(const wchar_t* name) { return win32::RegReadString(HKEY_CURRENT_USER, external::kSettingsKey, name); }
bool Write(const wchar_t* name, const std::wstring& text) {
    return win32::RegWriteString(HKEY_CURRENT_USER, external::kSettingsKey, name, text);
}

}  // namespace

AutoCleanSettings LoadAutoCleanSettings() {
    AutoCleanSettings s;
    s.Choice = autoclean::ParseChoice(Read(external::kAutoCleanValueName));
    s.LowSpaceLimitGB = autoclean::ParseLimitGB(Read(external::kLowSpaceLimitValueName));
    s.Record.LastRun = autoclean::ParseWall(Read(external::kAutoCleanLastRunValueName));
    // 0 stands for an unknown time, which Schedule::Check handles specially when there is no last
    // run either.
    s.Record.ArmedSince = autoclean::ParseWall(Read(external::kAutoCleanSinceValueName)).value_or(0);
    s.LastFreed = Read(external::kAutoCleanLastFreedValueName);
    s.LastLog = Read(external::kAutoCleanLastLogValueName);
    return s;
}

bool SaveAutoCleanChoice(const autoclean::Choice& choice, int lowSpaceLimitGB, autoclean::WallSeconds now) {
    bool written = true;
    // A missing or unreadable value also parses as off, so off is written every time to make the
    // stored text explicit.
    if (autoclean::ParseChoice(Read(external::kAutoCleanValueName)) != choice || choice.When == autoclean::Cadence::Off) {
        written = Write(external::kAutoCleanValueName, autoclean::ChoiceText(choice)) &&
                  Write(external::kAutoCleanSinceValueName, autoclean::WallText(now));
    }
    // Written even when the choice failed, and that failure still reaches the result.
    return Write(external::kLowSpaceLimitValueName, lowSpaceLimitGB > 0 ? std::to_wstring(lowSpaceLimitGB) : L"off") &&
           written;
}

// Each write is tried whatever became of the one before; joining the calls with && would skip the
// later ones.
bool SaveAutoCleanRun(autoclean::WallSeconds started, const std::wstring& freed, const std::wstring& log) {
    const bool a = Write(external::kAutoCleanLastRunValueName, autoclean::WallText(started));
    const bool b = Write(external::kAutoCleanLastFreedValueName, freed);
    const bool c = Write(external::kAutoCleanLastLogValueName, log);
    return a && b && c;
}
