// The About window.
#pragma once

// Creates the About window, shows it modally and releases it. The caller
// keeps AboutOpen set around the call.
void ShowAbout();
