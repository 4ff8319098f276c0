#include "ui/Unit3.h"

void ShowAbout() {}
