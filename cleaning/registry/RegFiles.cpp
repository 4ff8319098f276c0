/*
 * Puts fixed names together with the temporary and local application-data folders; an empty script
 * path stands for an unknown temporary folder, and the deletion then touches nothing.
 */
#include "cleaning/registry/RegFiles.h"

#include "base/ExternalNames.h"
#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/KnownFolders.h"

std::wstring RegScriptPath(const Locations& where) {
    return where.TempDir.empty() ? std::wstring() : where.TempDir + L"\\" + external::kRegScriptName;
}

void DeleteLeftoverRegScript(const Locations& where) {
    const std::wstring path = RegScriptPath(where);
    if (!path.empty() && FileExists(path)) DeleteOwnFile(path);
}

std::wstring RegBackupDir() { return win32::LocalAppDataPath(external::kBackupFolder); }
