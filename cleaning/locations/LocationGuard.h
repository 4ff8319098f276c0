// The folders a cleaning location may never be. Every file of a location is
// deleted, so a location that is a drive root, or that is or holds the
// Windows, system, Program Files, profile, documents, desktop or
// application-data folder, would wipe what is not junk. A location that
// really leads inside one of those folders is cleaned only when its own
// text names that folder's inside: a TEMP set to Documents\Temp on purpose
// is cleaned, a Temp that is a link into Documents is not. Pure: the caller
// supplies the path normalisation (full path, long names, case).
#pragma once

#include <functional>
#include <string>
#include <vector>

// One folder the guard protects, as the system names it and where it
// really is (every link on the way followed; empty when that is not known).
struct ProtectedFolder {
    std::wstring named;
    std::wstring real;
};

class LocationGuard {
public:
    // Gives the full, long form of a path (8.3 names resolved), or empty when
    // it cannot; the guard itself folds case as Windows compares names
    // (base::PathKey) and trailing backslashes.
    using Normalise = std::function<std::wstring(const std::wstring&)>;

    LocationGuard(const std::vector<ProtectedFolder>& protectedFolders, Normalise normalise);
    // Each folder named where it is.
    LocationGuard(const std::vector<std::wstring>& protectedFolders, Normalise normalise);

    // False for a drive or share root, for a folder that is or lies above a
    // protected folder, and for a path that cannot be normalised.
    bool Allows(const std::wstring& location) const;

    // The location's text and the place it really leads to (real): both
    // allowed, and for every protected folder that real lies inside, the
    // text, as the system reads it (full and long, "." and ".." folded),
    // lies inside it too (under any of its spellings).
    bool AllowsLeadingTo(const std::wstring& location, const std::wstring& real) const;

private:
    std::wstring Canonical(const std::wstring& path) const;
    // The canonical text and the normalised form; an empty one where the path
    // cannot be normalised.
    std::vector<std::wstring> FormsOf(const std::wstring& path) const;
    void Add(const std::vector<std::wstring>& spellings);

    Normalise normalise_;
    // One entry per protected folder: its spellings, canonical, each ending
    // with a backslash.
    std::vector<std::vector<std::wstring>> protected_;
};

// The canonical text a comparison works on: the \\?\ and \\?\UNC\ prefixes
// taken off, "/" as "\", runs of backslashes as one (the leading pair of a
// share kept), folded as Windows compares names (base::PathKey), one
// trailing backslash.
std::wstring CanonicalFolderText(const std::wstring& path);

// True for "X:\" and for "\\server\share\" (canonical text), and for anything
// that is not a full path at all.
bool IsRootOrNotFull(const std::wstring& canonical);
// True for "X:\" and for "\\server\share\" (canonical text) only.
bool IsDriveOrShareRoot(const std::wstring& canonical);
