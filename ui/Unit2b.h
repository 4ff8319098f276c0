// The item-list window: the found items of one category in a read-only box.
#pragma once

#include "ui/Skin.h"
#include "ui/vcl/Memo.h"
#include "ui/vcl/StringList.h"

class TForm2b : public TSkinForm {
public:
    TForm2b();
    ~TForm2b() override;

    vcl::TMemo InfoList;
    vcl::TImage Button1A;
    vcl::TImage Button1B;
    vcl::TLabel Button1Label;

    void CreateForm();
    void Button1Click(vcl::TControl& sender);
    void Button1MouseMove(vcl::TControl& sender, int x, int y);
    void WndImageMouseMove(vcl::TControl& sender, int x, int y);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<skin::PictureButton> buttons_;
};

// Opens an item-list window with the items after its empty first line,
// shows it modally and releases it.
void ShowItemList(const vcl::TStringList& items);
