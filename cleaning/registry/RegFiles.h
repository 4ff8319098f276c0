// Where the registry category keeps its files: the script a removal pass
// writes into the temporary folder for the system's importer, and the
// folder of the undo backups.
#pragma once

#include <string>

#include "cleaning/locations/Locations.h"

// Full path of the registry script that a removal pass leaves behind; empty
// when the temporary folder is unknown.
std::wstring RegScriptPath(const Locations& where);
// Deletes a leftover registry script, ignoring failure.
void DeleteLeftoverRegScript(const Locations& where);

// Folder of the undo scripts: Orrinvale\Vesperlock\Backup under the user's
// local application-data folder; empty when that folder is unknown. The ten
// newest undo scripts are kept; importing one restores the values it names.
std::wstring RegBackupDir();
