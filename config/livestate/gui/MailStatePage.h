// The e-mail service state page: one fixed text.
#pragma once

#include "config/gui/WidgetsPage.h"

class eMailState : public _WidgetsPage
{
public:
    eMailState(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    // Builds the controls once.
    void CreateControls() override;
    void LoadFromDoc() override {}
};
