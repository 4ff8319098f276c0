/*
 * Carries out the scans, removals and log writing that the cleaner's passes ask for, and gives
 * them the mask, message pump and power-off. Scans fill the found lists, RemoveCategory works from
 * those lists and fills report_, and WriteLog reads that report, so it belongs after the removal.
 */
#include "ui/CleanerEngine.h"

#include "cleaning/FoundItems.h"
#include "cleaning/CleaningLogFile.h"
#include "cleaning/FileCheckPass.h"
#include "win32/FileSystem.h"
#include "cleaning/FolderScan.h"
#include "cleaning/SystemLocations.h"
#include "win32/PowerOff.h"
#include "wingui/MessageLoop.h"

void CleanerEngine::ClearFoundLists() {
    // Only the six file categories have a list here; the registry's findings are reset separately.
    for (int k = 1; k <= 6; ++k) FoundListOf(k)->Clear();
    ResetRegScript();
}

void CleanerEngine::ScanCategory(int category) {
    if (category == 6) {
        if (DirectoryExists(RecentDir)) ScanFolder(6, RecentDir, false);
        return;
    }
    const base::StringList* locations = LocationListOf(category);
    // A category without a location list is skipped.
    if (!locations) return;
    const int count = locations->Count();
    for (int i = 0; i < count; ++i) ScanFolder(category, (*locations)[i], true);
}

void CleanerEngine::ScanRegistry() {
    const FileCheckPass fileChecks;  // folders are looked at once for both walks
    ScanRegKey(HKEY_CURRENT_USER, L"\\SOFTWARE\\");
    ScanRegKey(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\");
}

int CleanerEngine::FoundCount(int category) { return FoundCountOf(category); }

int CleanerEngine::RemoveCategory(int category) {
    const FoundFiles* found = FoundListOf(category);
    // Without a found list nothing is deleted and the count is 0.
    return found ? RemoveFiles(*found, &report_.Of(category)) : 0;
}

RegCommitResult CleanerEngine::CommitRegistry() { return CommitRegScript(&report_.Of(kRegistryCategory)); }

std::wstring CleanerEngine::WriteLog(const std::wstring& startedBy) const {
    return WriteCleaningLog(startedBy, report_);
}

std::wstring EngineHost::ReloadMask() {
    settings_.LoadMask();
    return settings_.Mask;
}

// Returns the mask held in memory, without loading it as ReloadMask does.
std::wstring EngineHost::CurrentMask() { return settings_.Mask; }

void EngineHost::Pump() { wingui::Application.ProcessMessages(); }

// The leading :: is needed: without it the member would call itself without end.
void EngineHost::PowerOff() { ::PowerOff(); }
