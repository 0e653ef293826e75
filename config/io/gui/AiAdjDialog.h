// The analogue input module's calibration window: its working registers
// (raw values, millivolts, converted values, the reference, one chosen
// channel and the PGA offsets) read once a second for each ticked group.
#pragma once

#include <functional>
#include <wx/timer.h>

#include "comm/device/DeviceRequests.h"
#include "config/io/AiAdjRegisters.h"
#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxMenu;
class wxSpinCtrl;
class wxTextCtrl;

// The Tools menu command that opens the window.
constexpr int ID_AI_ADJ = 6385;

enum : int { AiAdjId_Dialog = 10243, AiAdjId_Ref = 10245, AiAdjId_LoadPga = 10247, AiAdjId_ClearPga = 10248,
             AiAdjId_AutoPga = 10249, AiAdjId_Save = 10250, AiAdjId_ReadPga = 10251 };

class dlg_ai_adj : public DialogBase
{
public:
    // The registers are read through InstallAiAdjRegisterReader and the reference
    // asked through InstallAiAdjReferencePrompt (config/InstallPoints.h).
    dlg_ai_adj();
    dlg_ai_adj(wxWindow* parent, wxWindowID id = AiAdjId_Dialog, const wxString& caption = _("dlg_ai_adj"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~dlg_ai_adj() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    void AiAdj_ReadRaw();
    void AiAdj_ReadFloatMv();
    void AiAdj_ReadFloatT();
    void AiAdj_ReadRefMv();
    void AiAdj_ReadPgaOffset();
    void AiAdj_ReadCjcChannel();
    // One tick of the poll timer.
    void Tick();
    void EditReference();

    wxTimer& Timer() { return m_timer; }
    wxTextCtrl* const* RawFields() const { return m_raw; }
    wxTextCtrl* const* MvFields() const { return m_mv; }
    wxTextCtrl* const* TFields() const { return m_t; }
    wxTextCtrl* const* PgaFields() const { return m_pga; }
    wxTextCtrl* RefField() const { return m_ref; }
    wxTextCtrl* CjcMvField() const { return m_cjcMv; }
    wxTextCtrl* CjcTField() const { return m_cjcT; }
    wxSpinCtrl* CjcChannel() const { return m_cjcChannel; }
    wxCheckBox* RawUpdate() const { return m_rawUpdate; }
    wxCheckBox* MvUpdate() const { return m_mvUpdate; }
    wxCheckBox* TUpdate() const { return m_tUpdate; }
    wxCheckBox* RefUpdate() const { return m_refUpdate; }
    wxCheckBox* CjcUpdate() const { return m_cjcUpdate; }

private:
    void Init();
    // Reads `count` registers from `start` and sets the texts into `fields`.
    void ReadInto(uint16_t start, uint16_t count, int kind, wxTextCtrl* const* fields, int n);
    void ReadBlock(AiAdjBlock block, wxTextCtrl* const* fields, int n);
    void OnReadClick(wxCommandEvent& event);
    void OnInertClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnRefDClick(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxTextCtrl* m_raw[16];
    wxTextCtrl* m_mv[16];
    wxTextCtrl* m_t[16];
    wxTextCtrl* m_pga[8];
    wxTextCtrl* m_ref;
    wxTextCtrl* m_cjcMv;
    wxTextCtrl* m_cjcT;
    wxSpinCtrl* m_cjcChannel;
    wxCheckBox* m_rawUpdate;
    wxCheckBox* m_mvUpdate;
    wxCheckBox* m_tUpdate;
    wxCheckBox* m_refUpdate;
    wxCheckBox* m_cjcUpdate;
    wxTimer m_timer;

    wxDECLARE_DYNAMIC_CLASS(dlg_ai_adj);
    wxDECLARE_EVENT_TABLE();
};

// Opens the window modally (no parent) and destroys it when it closes.
void dlg_ai_adj_Show();
// Appends the Tools menu item "ADJ AI..." (command ID_AI_ADJ), which opens the window.
void AiAdj_AppendToolsMenuItem(wxMenu* menu);
