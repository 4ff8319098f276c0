// The setup wizard.
#pragma once

// Creates the wizard, shows it modally and releases it. The callers keep
// WizardOpen set around the call.
void ShowWizard();
