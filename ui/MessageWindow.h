// The message window: one short message and an "Ok" button.
#pragma once

#include <string>

#include "ui/skin/SkinnedWindow.h"

class MessageWindow : public OneButtonWindow {
public:
    MessageWindow();
    ~MessageWindow() override;

    wingui::Label InfoLabel;
};

// Opens a message window with the text, shows it modally and releases it.
void ShowMessageWindow(const std::wstring& text);
