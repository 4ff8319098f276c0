// The item-list window: the found items of one category in a read-only box.
#pragma once

#include "ui/Skin.h"
#include "ui/vcl/Memo.h"
#include "ui/vcl/StringList.h"

class TForm2b : public TSingleButtonForm {
public:
    TForm2b();
    ~TForm2b() override;

    vcl::TMemo InfoList;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Opens an item-list window with the items after its empty first line,
// shows it modally and releases it.
void ShowItemList(const vcl::TStringList& items);
