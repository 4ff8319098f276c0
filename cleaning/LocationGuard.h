// The folders a cleaning location may never be. Every file of a location is
// deleted, so a location that is a drive root, or that is or holds the
// Windows, system, Program Files, profile, documents, desktop or
// application-data folder, would wipe what is not junk. Pure: the caller
// supplies the path normalisation (full path, long names, case).
#pragma once

#include <functional>
#include <string>
#include <vector>

class LocationGuard {
public:
    // Gives the full, long form of a path (8.3 names resolved), or empty when
    // it cannot; the guard itself folds ASCII case and trailing backslashes.
    using Normalise = std::function<std::wstring(const std::wstring&)>;

    LocationGuard(const std::vector<std::wstring>& protectedFolders, Normalise normalise);

    // False for a drive or share root, for a folder that is or lies above a
    // protected folder, and for a path that cannot be normalised.
    bool Allows(const std::wstring& location) const;

private:
    std::wstring Canonical(const std::wstring& path) const;

    Normalise normalise_;
    std::vector<std::wstring> protected_;  // canonical, each ending with a backslash
};

// The canonical text a comparison works on: the \\?\ and \\?\UNC\ prefixes
// taken off, "/" as "\", runs of backslashes as one (the leading pair of a
// share kept), ASCII letters upper-cased, one trailing backslash.
std::wstring CanonicalFolderText(const std::wstring& path);

// True for "X:\" and for "\\server\share\" (canonical text), and for anything
// that is not a full path at all.
bool IsRootOrNotFull(const std::wstring& canonical);
