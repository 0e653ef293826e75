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

    // The eight choices in block order as a block: the code each selects; a
    // choice without a selection gives the code it was set from.
    void GetChoices(InputFilterBlock& block) const;
    // Each choice selects its byte's code; a code the list lacks leaves it
    // without a selection.
    void SetChoices(const InputFilterBlock& block);
    // "0.0" (code 0) in all eight.
    void ResetChoices();
    // The eight choices in block order.
    wxChoice* Choice(size_t i) const { return m_choices[i]; }

private:
    void CollectChoices();

    wxFlexGridSizer* m_grid = nullptr;
    wxButton* m_apply = nullptr;
    std::array<wxChoice*, InputFilterBytes> m_choices{};
    // The codes SetChoices last showed: a code the list lacks is written back
    // as it stood.
    InputFilterBlock m_shown{};

    wxDECLARE_EVENT_TABLE();
};
