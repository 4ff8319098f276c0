// How the program changes the registry: it never writes values itself but
// has the system's reg.exe import a script into the 64-bit view (the only
// view of 32-bit Windows; see RegImportWayFor for how reg.exe is told), and reads
// the values before and after in that same view. The removal of stale values
// and the restore of a backup share these steps: the script is written into
// a new file, held open (readable by others, not writable, renamable or
// deletable) until reg.exe has finished, checked to hold exactly the bytes
// written, and only then imported.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/Handles.h"
#include "win32/Registry.h"

// The view every key is opened in, by the walk, the checks and the restore,
// because reg.exe imports into it; 32-bit Windows ignores the flag.
inline constexpr REGSAM kRegImportView = KEY_WOW64_64KEY;

using RegRawValue = win32::RegRawValue;

// True when the one key (keyPath with or without its leading backslash) is a
// registry link: the system would follow it to another key, one of the
// machine's among them.
bool IsRegistryLink(HKEY root, const std::wstring& keyPath);

// True when a key on the way to keyPath, the key itself included, is a
// registry link or cannot be looked at: reg.exe would follow a link and
// write or delete wherever it leads. A key that does not exist ends the
// look: reg.exe would make it a plain key.
bool KeyPathLeadsThroughLink(HKEY root, const std::wstring& keyPath);

enum class RegValueState { Present, Gone, Unknown };

// Looks at a value in the 64-bit view (keyPath with its leading backslash),
// reading it when raw is given. Gone only when the system says the key or the
// value does not exist; any other failure is Unknown.
RegValueState ReadRegValue(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                           RegRawValue* raw = nullptr);

// How reg.exe's run on the script went.
enum class RegImportRun {
    Finished,    // it ended within its wait
    NotStarted,  // it could not be started: nothing was imported
    TimedOut,    // it had not ended when its wait ran out; what it did by then counts
};

// How long the removal and the restore wait for reg.exe.
inline constexpr DWORD kRegImportWaitMs = 10000;

// Runs sysDir + "reg.exe" hidden and detached on the script, in the way the
// running system takes (RegImportWayFor, RegImportCommandLine), and waits
// for it at most waitMs.
RegImportRun RunRegImport(const std::wstring& sysDir, const std::wstring& script, DWORD waitMs = kRegImportWaitMs);

// A script on disk, held open from its writing until the import has finished,
// so that nobody can put other lines in its place. It is written through a
// handle of its own, then held with read access only, because an importer that
// lets others read but not write could not open a file we still hold for
// writing.
class HeldScript {
public:
    // Writes and holds the script, and checks through the hold that it holds
    // these bytes; tried again when another program came in between.
    bool WriteAndHold(const std::wstring& path, const std::string& bytes);
    // True when the file holds exactly these bytes, read back through the held handle.
    bool StillHolds(const std::string& bytes) const;

private:
    bool Write(const std::wstring& path, const std::string& bytes);

    win32::FileHandle file_;
};

enum class HeldImportStatus {
    Imported,     // written, held, verified, reg.exe run (see Run)
    NotWritten,   // the script could not be written and held: nothing imported
    Stopped,      // the step before the import said no: nothing imported
    Changed,      // the script no longer held what was written: nothing imported
};

struct HeldImportResult {
    HeldImportStatus Status = HeldImportStatus::NotWritten;
    RegImportRun Run = RegImportRun::NotStarted;  // with Imported: how reg.exe's run went
};

// Writes the script's lines (UTF-16LE with a byte-order mark) into a new file
// at path and holds it; runs beforeImport while it is held (the removal writes
// its undo script there; false stops the import); checks the bytes once more
// and has reg.exe import it. The script file stays where it is: the caller
// decides whether it is deleted.
HeldImportResult ImportHeldScript(const std::wstring& sysDir, const std::wstring& path,
                                  const std::vector<std::wstring>& lines,
                                  const std::function<bool()>& beforeImport = {});
