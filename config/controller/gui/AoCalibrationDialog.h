// The analogue output workbench: steps, reads back and line-checks the four
// outputs of the module on the link against a reference input device.
#pragma once

#include <array>
#include <memory>

#include "config/controller/AoCalibration.h"
#include "support/gui/DialogBase.h"

class wxMenu;

class wxCheckBox;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxTimer;
class wxTimerEvent;

namespace AoCalId {
enum : int {
    Dialog = 10244,
    Uid = 10280,
    Cal = 18000,   // + channel
    Step = 19300,  // + channel
    Line = 19350,  // + channel
    Save = 10255,
    UpdateRef = 10277,
    UpdateOffsets = 10278,
    UpdateScales = 10000,
    UpdateOutputs = 10279,
};
}

class dlg_ao_adj : public DialogBase
{
public:
    dlg_ao_adj();
    dlg_ao_adj(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~dlg_ao_adj() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    void OnButton(wxCommandEvent& event);
    void OnSpinUp(wxSpinEvent& event);
    void OnSpinDown(wxSpinEvent& event);
    void OnUpdateSpin(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);

    wxSpinCtrl* Uid() const { return m_uid; }
    wxCheckBox* UpdateBox(int i) const { return m_update[i]; }
    wxTextCtrl* LineCell(int channel, int step) const { return m_lineCells[channel][step]; }
    wxTextCtrl* InputCell(int i) const { return m_inputs[i]; }
    wxTextCtrl* OffsetCell(int i) const { return m_offsets[i]; }
    wxTextCtrl* ScaleCell(int i) const { return m_scales[i]; }
    wxTextCtrl* SetCell(int i) const { return m_set[i]; }
    wxSpinButton* StepButton(int i) const { return m_steps[i]; }
    wxTimer* Timer() const { return m_timer; }

private:
    void ShowTexts(const wxArrayString& texts, wxTextCtrl* const* cells, size_t count);

    std::unique_ptr<AoCalibration> m_cal;
    wxSpinCtrl* m_uid = nullptr;
    std::array<wxCheckBox*, 4> m_update{};
    std::array<std::array<wxTextCtrl*, AoCal_Steps>, AoCal_Channels> m_lineCells{};
    std::array<wxTextCtrl*, AoCal_RefInputs> m_inputs{};
    std::array<wxTextCtrl*, AoCal_Channels> m_offsets{};
    std::array<wxTextCtrl*, AoCal_Channels> m_scales{};
    std::array<wxTextCtrl*, AoCal_Channels> m_set{};
    std::array<wxSpinButton*, AoCal_Channels> m_steps{};
    wxTimer* m_timer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(dlg_ao_adj);
    wxDECLARE_EVENT_TABLE();
};

// Shows the workbench modally, without a parent, and destroys it afterwards.
void dlg_ao_adj_Show();
// The command of the Tools menu item "ADJ AO...".
constexpr int ID_AO_ADJ = 6386;
// Appends "ADJ AO..." to a Tools menu; the menu opens the workbench itself.
void AoAdj_AppendToolsMenuItem(wxMenu* menu);
