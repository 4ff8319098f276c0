/*
 * Defines ShowWizard with an empty body that returns at once.
 */
#include "settings/Unit4.h"

void ShowWizard() {}
