/*
 * Shows a modal dialog for calibrating analog outputs, with a row of cells and buttons for each
 * channel. Requests to the device go through the AoCalibration object the dialog owns, which Init
 * equips with callbacks for reading, station, UID and waiting. CreateControls builds the cells and
 * then starts a timer, whose ticks refresh the columns that have their box ticked. Control ids run
 * from a base by channel, so the handlers get the channel by subtracting that base.
 */
#include "config/controller/gui/AoCalibrationDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "comm/device/DeviceRequests.h"
#include "comm/link/Rs232.h"
#include "support/gui/FitSize.h"

namespace {
constexpr int RefreshMs = 1000;
// Used as the first value of the UID field and as the answer while that field does not exist yet.
constexpr int DefaultUid = 2;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlg_ao_adj, DialogBase);

// The entries take any id, so the button and update handlers sort out their own ids and skip the
// rest.
wxBEGIN_EVENT_TABLE(dlg_ao_adj, DialogBase)
    EVT_BUTTON(wxID_ANY, dlg_ao_adj::OnButton)
    EVT_SPIN_UP(wxID_ANY, dlg_ao_adj::OnSpinUp)
    EVT_SPIN_DOWN(wxID_ANY, dlg_ao_adj::OnSpinDown)
    EVT_UPDATE_UI(wxID_ANY, dlg_ao_adj::OnUpdateSpin)
    EVT_TIMER(wxID_ANY, dlg_ao_adj::OnTimer)
    EVT_CLOSE(dlg_ao_adj::OnClose)
wxEND_EVENT_TABLE()

dlg_ao_adj::dlg_ao_adj()
{
    // The window itself does not exist after this constructor; the caller still has to call
    // Create, the usual two steps for a wxWidgets dynamic class.
    Init();
}

dlg_ao_adj::dlg_ao_adj(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

dlg_ao_adj::~dlg_ao_adj()
{
    // Null when the controls were never built. A wxTimer is no child window, so wxWidgets does not
    // delete it with the dialog.
    if (m_timer) {
        m_timer->Stop();
        delete m_timer;
    }
}

void dlg_ao_adj::Init()
{
    // Both constructors come through here first, so the destructor and the update handler find
    // null rather than garbage until CreateControls has run.
    m_uid = nullptr;
    m_update.fill(nullptr);
    m_timer = nullptr;
    m_cal = std::make_unique<AoCalibration>(
        [](const MbmRequestDesc& d, uint16_t* words) { return comApp_RecordRead(d, words); },
        [] { return GetLinkStationUid(); },
        [this] { return static_cast<uint8_t>(m_uid ? m_uid->GetValue() : DefaultUid); },
        [](int ms) { wxMilliSleep(static_cast<unsigned long>(ms)); });
}

bool dlg_ao_adj::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_ao_adj::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* refGroup = new wxStaticBoxSizer(wxVERTICAL, this, _("Iuput refrent device( 0-10V)"));
    // The static box, not the dialog, is the parent of the controls inside it, as wxWidgets
    // recommends for a static box sizer.
    wxWindow* g1 = refGroup->GetStaticBox();
    auto* uidRow = new wxBoxSizer(wxHORIZONTAL);
    uidRow->Add(new wxStaticText(g1, wxID_STATIC, _("UID:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_uid = new wxSpinCtrl(g1, AoCalId::Uid, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                           255, DefaultUid);
    uidRow->Add(m_uid, 0, wxALL, 5);
    refGroup->Add(uidRow);
    // The column count has to be AoCal_Steps plus two, for the channel label in front and the
    // button behind; otherwise cells slip into the wrong row.
    auto* lines = new wxFlexGridSizer(13);
    lines->AddSpacer(0);
    for (int v = 0; v < AoCal_Steps; ++v)
        lines->Add(new wxStaticText(g1, wxID_STATIC, wxString::Format("%dV", v)), 0, wxALIGN_CENTER | wxALL, 2);
    lines->AddSpacer(0);
    for (int n = 0; n < AoCal_Channels; ++n) {
        lines->Add(new wxStaticText(g1, wxID_STATIC, wxString::Format(_("CH%d"), n)), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 2);
        for (int v = 0; v < AoCal_Steps; ++v) {
            m_lineCells[n][v] =
                Grown(new wxTextCtrl(g1, wxID_ANY, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(60, -1))));
            lines->Add(m_lineCells[n][v], 0, wxALL, 2);
        }
        lines->Add(new wxButton(g1, AoCalId::Cal + n, _("cal"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                   wxALL, 2);
    }
    refGroup->Add(lines);
    top->Add(refGroup, 0, wxALL, 5);

    auto* staticGroup = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Static"));
    wxWindow* g2 = staticGroup->GetStaticBox();
    // Seven columns: label, input, offset, scale, set value, spin button and line button. Rows
    // with fewer controls are filled up with spacers, because the sizer places items purely by
    // their order.
    auto* grid = new wxFlexGridSizer(7);
    grid->AddSpacer(0);
    for (const char* head : {"Input current value", "s_code offset", "f_scale", "set (V)"})
        grid->Add(new wxStaticText(g2, wxID_STATIC, wxGetTranslation(head)), 0, wxALL, 2);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    // Adds the cell to the grid as it makes it, so the order of the calls below is the order of
    // the columns.
    auto cell = [&](const wxString& text, int width = 80) {
        auto* t = Grown(new wxTextCtrl(g2, wxID_ANY, text, wxDefaultPosition, FromDIP(wxSize(width, -1))));
        grid->Add(t, 0, wxALL, 2);
        return t;
    };
    for (int n = 0; n < AoCal_Channels; ++n) {
        grid->Add(new wxStaticText(g2, wxID_STATIC, wxString::Format(_("CH%d"), n)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 2);
        m_inputs[n] = cell(wxEmptyString);
        m_offsets[n] = cell("0");
        m_scales[n] = cell("1.0");
        m_set[n] = cell(wxEmptyString, 160);
        m_steps[n] = new wxSpinButton(g2, AoCalId::Step + n, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The handlers use the direction of a press and the text of the set cell; they do not read
        // this value.
        m_steps[n]->SetRange(0, 11);
        m_steps[n]->SetValue(0);
        grid->Add(m_steps[n], 0, wxALL, 2);
        grid->Add(new wxButton(g2, AoCalId::Line + n, _("Line"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                  wxALL, 2);
    }
    for (int n = AoCal_Channels; n < AoCal_RefInputs; ++n) {
        grid->Add(new wxStaticText(g2, wxID_STATIC, wxString::Format(_("CH%d_20mA"), n)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 2);
        m_inputs[n] = cell(wxEmptyString);
        // Label and input cell take two of the seven columns, so five spacers complete the row.
        for (int k = 0; k < 5; ++k)
            grid->AddSpacer(0);
    }
    grid->AddSpacer(0);
    // The order fixes the meaning of m_update: 0 inputs, 1 offsets, 2 scales, 3 outputs. OnTimer
    // and OnUpdateSpin rely on these indexes.
    const int boxIds[] = {AoCalId::UpdateRef, AoCalId::UpdateOffsets, AoCalId::UpdateScales, AoCalId::UpdateOutputs};
    for (int i = 0; i < 4; ++i) {
        m_update[i] = new wxCheckBox(g2, boxIds[i], _("Updata"));
        // Off at first, so the timer reads nothing from the device until a column is asked for.
        m_update[i]->SetValue(false);
        grid->Add(m_update[i], 0, wxALL, 2);
    }
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    staticGroup->Add(grid);
    staticGroup->AddSpacer(40);
    staticGroup->Add(new wxButton(g2, AoCalId::Save, _("save")), 0, wxALIGN_BOTTOM | wxALL, 5);
    top->Add(staticGroup, 0, wxALL, 5);

    // Started last, because a tick uses the boxes and cells made above.
    m_timer = new wxTimer(this);
    m_timer->Start(RefreshMs);
}

void dlg_ao_adj::ShowTexts(const wxArrayString& texts, wxTextCtrl* const* cells, size_t count)
{
    // The smaller count wins, so a short answer leaves the remaining cells as they were.
    // ChangeValue, unlike SetValue, sends no text event.
    for (size_t i = 0; i < count && i < texts.size(); ++i)
        cells[i]->ChangeValue(texts[i]);
}

void dlg_ao_adj::OnTimer(wxTimerEvent&)
{
    wxArrayString t;
    // The box is tested first, so a column that is off costs no request. A read that fails keeps
    // the texts already shown.
    if (m_update[0]->GetValue() && m_cal->ReadRefInputs(t))
        ShowTexts(t, m_inputs.data(), m_inputs.size());
    if (m_update[1]->GetValue() && m_cal->ReadOffsets(t))
        ShowTexts(t, m_offsets.data(), m_offsets.size());
    if (m_update[2]->GetValue() && m_cal->ReadScales(t))
        ShowTexts(t, m_scales.data(), m_scales.size());
    if (m_update[3]->GetValue() && m_cal->ReadOutputs(t))
        ShowTexts(t, m_set.data(), m_set.size());
}

void dlg_ao_adj::OnUpdateSpin(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    // Update events of the other controls arrive here too and are passed on.
    if (id < AoCalId::Step || id >= AoCalId::Step + AoCal_Channels) {
        event.Skip();
        return;
    }
    // A step starts from the text in the set cell, so the buttons are enabled only while online
    // and with the outputs column being refreshed.
    event.Enable(IsPlcOnLine() && m_update[3] && m_update[3]->GetValue());
}

void dlg_ao_adj::OnSpinUp(wxSpinEvent& event)
{
    const int n = event.GetId() - AoCalId::Step;
    // The cell is not changed here; the new output appears with the next tick that reads the
    // outputs.
    if (n >= 0 && n < AoCal_Channels)
        m_cal->StepOutput(n, m_set[n]->GetValue(), true);
}

void dlg_ao_adj::OnSpinDown(wxSpinEvent& event)
{
    const int n = event.GetId() - AoCalId::Step;
    if (n >= 0 && n < AoCal_Channels)
        m_cal->StepOutput(n, m_set[n]->GetValue(), false);
}

void dlg_ao_adj::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id >= AoCalId::Cal && id < AoCalId::Cal + AoCal_Channels) {
        const int n = id - AoCalId::Cal;
        m_lineCells[n][0]->ChangeValue(wxString::Format("cal %d", n));
        return;
    }
    if (id >= AoCalId::Line && id < AoCalId::Line + AoCal_Channels) {
        const int n = id - AoCalId::Line;
        std::array<int16_t, AoCal_Steps> measured{};
        // The measured values are shown only when the check succeeds. On failure the first cell
        // gets the fault text and the others keep what they had.
        if (m_cal->LineCheck(n, measured)) {
            for (int k = 0; k < AoCal_Steps; ++k)
                m_lineCells[n][k]->ChangeValue(wxString::Format("%d", measured[k]));
        } else {
            m_lineCells[n][0]->ChangeValue("line fault.");
        }
        return;
    }
    // Ids not handled above go on to the base class, so standard dialog buttons such as Cancel
    // keep working.
    event.Skip();
}

void dlg_ao_adj::OnClose(wxCloseEvent& event)
{
    // Stops the ticks before the window goes away, so none of them starts another read during the
    // closing. Skipping the event lets the default handling end the dialog.
    if (m_timer)
        m_timer->Stop();
    event.Skip();
}

void dlg_ao_adj_Show()
{
    auto* dialog = new dlg_ao_adj(nullptr, AoCalId::Dialog, _("dlg_ao_adj"));
    dialog->ShowModal();
    // ShowModal returns once the dialog is closed but does not delete it; Destroy does that, after
    // events still pending for it.
    dialog->Destroy();
}

void AoAdj_AppendToolsMenuItem(wxMenu* menu)
{
    if (!menu)
        return;
    menu->Append(ID_AO_ADJ, _("ADJ AO..."));
    // Bound to the menu itself, so the frame that owns the menu needs no handler for this id.
    menu->Bind(wxEVT_MENU, [](wxCommandEvent&) { dlg_ao_adj_Show(); }, ID_AO_ADJ);
}
