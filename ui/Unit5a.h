// The message window: one short message and an "Ok" button.
#pragma once

#include <string>

#include "ui/Skin.h"

class TForm5a : public TSingleButtonForm {
public:
    TForm5a();
    ~TForm5a() override;

    vcl::TLabel InfoLabel;
};

// Opens a message window with the text, shows it modally and releases it.
void ShowMessageWindow(const std::wstring& text);
