// The output freeze page (mcu.OutFreeze): whether outputs keep their last state
// when the controller stops, and which of Q0.0 to Q15.7 do.
#pragma once

#include "config/controller/ProtectBlocks.h"
#include "config/controller/gui/ControllerPage.h"

class wxCheckBox;
class wxFlexGridSizer;

namespace OutputFreezeId {
enum : int { Enable = 10070 };
}

class outputfreeze : public ControllerPage
{
public:
    outputfreeze(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    void OnCheckBox(wxCommandEvent& event);
    void OnDefault(wxCommandEvent& event);
    void EnableOutputs(bool on);
    // The output boxes in mask order (both grids, row by row, "7" to "0").
    std::vector<wxCheckBox*> OutputBoxes() const;
    wxCheckBox* EnableBox() const { return m_enable; }

private:
    wxCheckBox* m_enable = nullptr;
    wxFlexGridSizer* m_grids[2] = {};

    wxDECLARE_EVENT_TABLE();
};
