// The message window: one short message and an "Ok" button.
#pragma once

#include <string>

#include "ui/skin/SkinnedWindow.h"

class MessageWindow : public OneButtonWindow {
public:
    MessageWindow();
    ~MessageWindow() override;

    void SetMessage(const std::wstring& text);

    // Every label with its name, the button's caption included.
    NamedLabels Labels();

private:
    wingui::Label infoLabel_;
};

// Opens a message window with the text, shows it modally and releases it.
void ShowMessageWindow(const std::wstring& text);
