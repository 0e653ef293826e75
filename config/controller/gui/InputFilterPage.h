// The input filter page: one filter time per group of four digital inputs
// (mcu.InFillter), taken into the compiler's parameter head on Apply.
#pragma once

#include <array>

#include "config/controller/ControllerBlocks.h"
#include "config/controller/gui/ControllerPage.h"

class wxChoice;
class wxFlexGridSizer;

class inputfillter : public ControllerPage
{
public:
    inputfillter(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    void OnChoiceChanged(wxCommandEvent& event);
    void OnDefaultClick(wxCommandEvent& event);

    void ResetChoices();
    // The eight choices in block order.
    wxChoice* Choice(size_t i) const { return m_choices[i]; }

private:
    void CollectChoices();

    wxFlexGridSizer* m_grid = nullptr;
    wxButton* m_apply = nullptr;
    std::array<wxChoice*, InputFilterBytes> m_choices{};
    // The bytes the choices were last loaded from: a code the list lacks is
    // written back as it stood.
    std::array<uint8_t, InputFilterBytes> m_loaded{};

    wxDECLARE_EVENT_TABLE();
};
