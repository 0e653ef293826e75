/*
 * Runs the choice of link type and swaps the matching settings panel into one slot of the dialog.
 * The constructor copies the link's settings into g_ComSelSettings, the panels read and write that
 * copy, and OK has the current panel apply its controls before the copy goes back to the link.
 * Cancel copies nothing back.
 */
#include "comm/gui/ComSelDlg.h"

#include "comm/gui/ComRS232Panel.h"
#include "comm/gui/ComTCPPanel.h"
#include "comm/gui/ComUSBPanel.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/link/Rs232.h"
#include "support/gui/EnterPressesOk.h"
#include "support/gui/FitToSizer.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

LinkSettings g_ComSelSettings;

wxIMPLEMENT_DYNAMIC_CLASS(CComSelDlg, DialogBase);

wxBEGIN_EVENT_TABLE(CComSelDlg, DialogBase)
    EVT_RADIOBUTTON(ComSelId::SerialRadio, CComSelDlg::OnSerialSelected)
    EVT_RADIOBUTTON(ComSelId::TcpRadio, CComSelDlg::OnTcpSelected)
    EVT_RADIOBUTTON(ComSelId::UsbRadio, CComSelDlg::OnUsbSelected)
    EVT_BUTTON(wxID_OK, CComSelDlg::OnOkClick)
    EVT_BUTTON(wxID_CANCEL, CComSelDlg::OnCancelClick)
    EVT_CHAR_HOOK(CComSelDlg::OnCharHook)
wxEND_EVENT_TABLE()

CComSelDlg::CComSelDlg() = default;

CComSelDlg::CComSelDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // Must precede Create, because the radios and the first panel are set up from the working
    // copy.
    g_ComSelSettings = GetRS232().Settings();
    Create(parent, id, caption, pos, size, style);
}

// Asked by CreateControls for the radio and by Create for the panel, so that both show the same
// link type.
int CComSelDlg::PanelOfWorkingType()
{
    switch (g_ComSelSettings.eMode) {
    case MB_MODE_RTU:
    case MB_MODE_ASCII:
        return PanelSerial;
    case MB_MODE_USB:
        return PanelUsb;
    case MB_MODE_TCP:
        return PanelTcp;
    default:
        g_ComSelSettings.eMode = MB_MODE_TCP;
        return PanelTcp;
    }
}

bool CComSelDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] {
        // Has to come first: it makes the slot into which ShowLinkPanel puts the panel.
        CreateControls();
        ShowLinkPanel(PanelOfWorkingType());
    });
}

void CComSelDlg::ShowLinkPanel(int index)
{
    CLinkPanel* panel = nullptr;
    switch (index) {
    case PanelSerial:
        panel = new CComRS232Panel(this, ComSelId::PanelSlot);
        break;
    case PanelTcp:
        panel = new CComTCPPanel(this, ComSelId::PanelSlot);
        break;
    case PanelUsb:
        panel = new CComUSBPanel(this, ComSelId::PanelSlot);
        break;
    default:
        // Leaves before the old panel is touched, so an unknown index changes nothing.
        return;
    }
    if (m_panel) {
        // Taken out of the sizer before it is destroyed, so that the layout holds no pointer to
        // it. Edits in the old panel that were not applied go with it.
        m_slot->Detach(m_panel);
        m_panel->Destroy();
    }
    // Both pointers name the same window; m_linkPanel is null only while the slot holds the plain
    // placeholder.
    m_panel = m_linkPanel = panel;
    m_slot->Add(m_panel, 0, wxALIGN_CENTER | wxALL, 5);
    FitToSizer(this);
    Layout();
}

void CComSelDlg::OnSerialSelected(wxCommandEvent& event)
{
    ShowLinkPanel(PanelSerial);
    event.Skip();
}

void CComSelDlg::OnTcpSelected(wxCommandEvent& event)
{
    ShowLinkPanel(PanelTcp);
    event.Skip();
}

void CComSelDlg::OnUsbSelected(wxCommandEvent& event)
{
    ShowLinkPanel(PanelUsb);
    event.Skip();
}

void CComSelDlg::OnOkClick(wxCommandEvent& event)
{
    // A refused field was named by the panel; the dialog stays open.
    if (m_linkPanel && !m_linkPanel->ApplySettings())
        return;
    if (m_linkPanel)
        GetRS232().Settings() = g_ComSelSettings;
    // Skipping the event lets the default OK handling close the dialog; the early return above
    // withholds it.
    event.Skip();
}

void CComSelDlg::OnCancelClick(wxCommandEvent& event) { event.Skip(); }

void CComSelDlg::OnCharHook(wxKeyEvent& event)
{
    // A key that was not used as OK is passed on, otherwise the focused control would never
    // receive it.
    if (!PressOkOnEnter(this, event))
        event.Skip();
}
