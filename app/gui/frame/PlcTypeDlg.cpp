/*
 * Lets the user pick a controller model by series and then by type, starting from the current one.
 * FillFor sets both lists and the summary for one model, at creation and after a model has been
 * read from the controller. OnChoice keeps the second list in step with the first. The lists hold
 * only a tentative choice: m_model changes in OnOk alone, so a cancelled dialog still reports the
 * model it started with. The read itself goes through a replaceable function.
 */
#include "app/gui/frame/PlcTypeDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/shell/CommandIds.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "ladder/gui/PlcModuleLists.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/gui/FitSize.h"
#include "support/gui/FitToSizer.h"
#include "support/text/SourceText.h"

namespace {

// Null stands for ReadOnlinePlcModel; OnReadController makes that choice at each click.
PlcModelReader g_reader = nullptr;

} // namespace

wxBEGIN_EVENT_TABLE(dlg_PlcType, DialogBase)
    EVT_BUTTON(wxID_OK, dlg_PlcType::OnOk)
    EVT_BUTTON(dlg_PlcType::ID_ReadController, dlg_PlcType::OnReadController)
    EVT_BUTTON(dlg_PlcType::ID_Communications, dlg_PlcType::OnCommunications)
    EVT_CHOICE(wxID_ANY, dlg_PlcType::OnChoice)
    EVT_UPDATE_UI(dlg_PlcType::ID_Communications, dlg_PlcType::OnUpdateCommunications)
wxEND_EVENT_TABLE()

PlcModelReader InstallPlcModelReader(PlcModelReader reader)
{
    // The previous reader goes back to the caller, who can install it again later; null restores
    // the default.
    const PlcModelReader old = g_reader;
    g_reader = reader;
    return old;
}

int ReadOnlinePlcModel()
{
    return comm_PlcExtStatusRead();
}

dlg_PlcType::dlg_PlcType(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style)
{
    // Set before FillFor, because SummaryText takes the series name from m_model.
    m_model = GetCurPlcType();
    CreateControls();
    FillFor(m_model);
    // The sizes above are where the controls start; each grows to its texts.
    GrowControlsToBestSize(this);
    FitToSizer(this, size);
}

void dlg_PlcType::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_summary = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(400, 60)),
                               wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_summary, 0, wxALL | wxEXPAND, 5);

    auto* grid = new wxFlexGridSizer(2, 2, 5, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, U8("controller Serials/系列:"), wxDefaultPosition,
                               FromDIP(wxSize(100, -1))),
              0, wxALIGN_CENTER_VERTICAL);
    m_series = new wxChoice(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(120, -1)));
    grid->Add(m_series, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, U8("controller Types/型号:"), wxDefaultPosition,
                               FromDIP(wxSize(100, -1))),
              0, wxALIGN_CENTER_VERTICAL);
    m_models = new wxChoice(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(120, -1)));
    grid->Add(m_models, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 5);

    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    m_read = new wxButton(this, ID_ReadController, "Read controller", wxDefaultPosition, FromDIP(wxSize(150, -1)));
    m_comm = new wxButton(this, ID_Communications, "Communications...", wxDefaultPosition, FromDIP(wxSize(150, -1)));
    linkRow->Add(m_read, 0, wxALL, 5);
    linkRow->Add(m_comm, 0, wxALL, 5);
    top->Add(linkRow, 0, wxALIGN_CENTER_HORIZONTAL);

    top->Add(CreateOkCancelRow({"OK", "Cancel"}), 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(top);
    // Escape and the window's close box act as Cancel.
    SetEscapeId(wxID_CANCEL);
}

wxString dlg_PlcType::SummaryText(int model) const
{
    return wxString::Format(U8("当前选择:%s 系列， %s CPU\n"), PlcModule_SeriesName(m_model),
                            PlcModule_DisplayName(model)) +
           U8("更改controller型号后请核对controller内存资源。");
}

void dlg_PlcType::FillFor(int model)
{
    // The order matters: the model list is filled from the series selected just before, and the
    // model can be selected only once its entry is there.
    PlcModule_FillSeries(*m_series);
    m_series->SetStringSelection(PlcModule_SeriesName(model));
    // With fewer than two series there is nothing to choose, so the list is greyed.
    m_series->Enable(m_series->GetCount() >= 2);
    PlcModule_FillModelsOfSeries(*m_models, m_series->GetStringSelection());
    m_models->SetStringSelection(PlcModule_DisplayName(model));
    m_summary->SetValue(SummaryText(model));
}

int dlg_PlcType::SelectedModel() const
{
    const int i = m_models->GetSelection();
    if (i == wxNOT_FOUND)
        return -1;
    // Each entry carries its model index as client data, the number itself stored in the pointer.
    // The list position is no model index, as the list holds just one series. Without a selection
    // the result is -1, which callers test for.
    return static_cast<int>(reinterpret_cast<intptr_t>(m_models->GetClientData(static_cast<unsigned>(i))));
}

void dlg_PlcType::OnChoice(wxCommandEvent& event)
{
    // The event table sends both lists here. Only a change of series refills the models; a change
    // of model goes straight to the summary.
    if (event.GetEventObject() == m_series) {
        const wxString series = m_series->GetStringSelection();
        PlcModule_FillModelsOfSeries(*m_models, series);
        if (series != PlcModule_SeriesName(m_model)) {
            // Another series starts at its last model: with four entries, index 3 is selected.
            // Returning to the series of m_model selects that model again.
            if (m_models->GetCount() > 0)
                m_models->SetSelection(static_cast<int>(m_models->GetCount()) - 1);
        } else {
            m_models->SetStringSelection(PlcModule_DisplayName(m_model));
        }
    }
    const int shown = SelectedModel();
    if (shown >= 0)
        m_summary->SetValue(SummaryText(shown));
    Layout();
}

void dlg_PlcType::OnReadController(wxCommandEvent& /*event*/)
{
    const int model = (g_reader ? g_reader : ReadOnlinePlcModel)();
    // A result that is no known model, such as a failed read may give, leaves the lists as they
    // were. A known one is only shown; OK is still needed to take it over.
    if (PlcModule_Exists(model))
        FillFor(model);
}

void dlg_PlcType::OnCommunications(wxCommandEvent& /*event*/)
{
    // The event is queued, so this handler returns before the frame acts on it. The queue takes
    // ownership of the event.
    if (CMainFrame* frame = GetMainFrame())
        wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, Cmd::CommSettings));
}

void dlg_PlcType::OnUpdateCommunications(wxUpdateUIEvent& event)
{
    // The link settings can't be opened from here while the controller is online.
    event.Enable(!IsPlcOnLine());
}

void dlg_PlcType::OnOk(wxCommandEvent& event)
{
    const int model = SelectedModel();
    // With no model selected, the earlier one stays.
    if (model >= 0)
        m_model = model;
    // Passes the click on to the dialog's standard OK handling, which closes it; without this the
    // dialog would stay open.
    event.Skip();
}
