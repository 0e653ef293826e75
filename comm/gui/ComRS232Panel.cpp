/*
 * Moves the serial link settings between the panel's controls and the working copy
 * g_ComSelSettings. Create builds the controls, fills the port list and only then shows the
 * settings, because a port can be selected only once the list holds it. ApplySettings goes the
 * other way and checks the path before it writes a field, so a refusal leaves the working copy as
 * it was. ReloadFromLink first refreshes the serial fields from the link itself and then shows
 * them.
 */
#include "comm/gui/ComRS232Panel.h"

#include "comm/gui/ComSelDlg.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/gui/RS232AutoTestDlg.h"
#include "comm/link/Rs232.h"
#include "comm/settings/LinkPanelRules.h"
#include "support/gui/ComPortChoice.h"
#include "support/host/Host.h"
#include "support/gui/FitSize.h"

#include <algorithm>
#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(CComRS232Panel, CLinkPanel);

wxBEGIN_EVENT_TABLE(CComRS232Panel, CLinkPanel)
    EVT_BUTTON(SerialPanelId::Advance, CComRS232Panel::OnAdvanceClick)
    EVT_BUTTON(SerialPanelId::Detect, CComRS232Panel::OnDetectClick)
wxEND_EVENT_TABLE()

CComRS232Panel::CComRS232Panel() = default;

CComRS232Panel::CComRS232Panel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool CComRS232Panel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The window must exist before CreateControls can use it as a parent. On failure no control is
    // made and the control pointers stay null.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    SetLabel(_("CComRS232Panel"));
    CreateControls();
    m_advance->Disable();
    FillPortList();
    // With no port listed there is nothing to run the detection on.
    if (m_port->GetCount() == 0) {
        m_detect->Disable();
        m_automaticAddress->Disable();
    }
    ShowSettings();
    return true;
}

void CComRS232Panel::FillPortList()
{
    // A device path of the settings that the scan does not find (a
    // pseudo-terminal, a link to a port) is listed after the scanned ports.
    const wxString path = wxString::FromUTF8(g_ComSelSettings.m_sComPath);
    if (!path.empty() && ComPorts_NumberOf(path) == 0)
        ComPorts_AddExtraPath(path);
    // Runs after the extra path is registered, so that a path the scan missed can still be
    // selected in ShowSettings.
    EnumComPorts(m_port);
    // The choices are as wide as their longest entry (a long device path, a larger font).
    GrowToBestSize({m_port, m_baud, m_dataBits, m_parity, m_stopBits});
}

void CComRS232Panel::ShowSettings()
{
    LinkSettings& s = g_ComSelSettings;
    const wxString path = wxString::FromUTF8(s.m_sComPath);
    const int byPath = path.empty() ? 0 : ComPorts_NumberOf(path);
    // The path wins over the stored port number, which serves only when the path is empty or
    // unknown (number 0).
    SelectComPort(m_port, byPath > 0 ? byPath : s.ucPort);
    m_station->SetValue(s.nSlaveUid);
    // The stored value is itself the list index, for example 1 for "8 Data bits". A value beyond
    // the list leaves the selection alone, as wxChoice accepts only valid indexes.
    if (s.ucDatabits < m_dataBits->GetCount())
        m_dataBits->SetSelection(s.ucDatabits);
    if (s.eParity < m_parity->GetCount())
        m_parity->SetSelection(s.eParity);
    if (s.ucStopbits < m_stopBits->GetCount())
        m_stopBits->SetSelection(s.ucStopbits);
    m_baud->SetSelection(SerialBaudIndexOf(s.ulBaudRate));
    if (s.eMode == MB_MODE_ASCII) {
        m_ascii->SetValue(true);
    } else {
        m_rtu->SetValue(true);
        // Showing this panel already makes the link type serial: a working copy that arrives with
        // the TCP or USB type leaves here as RTU.
        s.eMode = MB_MODE_RTU;
    }
    // ChangeValue sets the text without sending the text event that SetValue would send.
    m_timeout->ChangeValue(wxString::Format("%u", s.TimerOutRec));
    m_delay->ChangeValue(wxString::Format("%u", s.Timer2Frame));
}

bool CComRS232Panel::ApplySettings()
{
    LinkSettings& s = g_ComSelSettings;
    const std::string path = m_port->GetCount() ? GetSelComPortPath(m_port).utf8_string() : std::string();
    // The comparison keeps one byte for the terminating zero: a path as long as the field itself
    // is refused, one byte less fits.
    if (path.size() >= sizeof s.m_sComPath) {
        Host().Message(wxString::Format(_("The serial port's path is longer than %u bytes: %s"),
                                        static_cast<unsigned>(sizeof s.m_sComPath - 1), wxString::FromUTF8(path)),
                       _("port"), IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    s.ucPort = static_cast<uint8_t>(GetSelComPort(m_port));
    // Zeroing the whole field terminates the new path and removes the tail of a longer earlier
    // one.
    std::memset(s.m_sComPath, 0, sizeof s.m_sComPath);
    std::memcpy(s.m_sComPath, path.data(), path.size());
    s.nSlaveUid = static_cast<uint8_t>(m_station->GetValue());
    s.ulBaudRate = SerialBaudOfIndex(m_baud->GetSelection());
    const int parity = m_parity->GetSelection();
    // Only 1 (odd) and 2 (even) pass; anything else, including -1 for no selection, is stored as
    // 0, no parity.
    s.eParity = static_cast<uint8_t>(parity == 1 || parity == 2 ? parity : 0);
    // No selection gives -1, which the cast alone would turn into 255; the lower bound makes it
    // index 0, "1 bit".
    s.ucStopbits = static_cast<uint8_t>(std::max(0, m_stopBits->GetSelection()));
    s.ucDatabits = static_cast<uint8_t>(std::max(0, m_dataBits->GetSelection()));
    s.TimerOutRec = SerialResponseTimeoutOf(m_timeout->GetValue());
    s.Timer2Frame = SerialDelayOf(m_delay->GetValue());
    if (m_ascii->GetValue())
        s.eMode = MB_MODE_ASCII;
    else if (m_rtu->GetValue())
        s.eMode = MB_MODE_RTU;
    return true;
}

void CComRS232Panel::ReloadFromLink()
{
    // Copies field by field instead of the whole structure, so that the TCP fields of the working
    // copy keep their values.
    const LinkSettings& link = GetRS232().Settings();
    LinkSettings& s = g_ComSelSettings;
    s.ucPort = link.ucPort;
    std::memcpy(s.m_sComPath, link.m_sComPath, sizeof s.m_sComPath);
    s.eMode = link.eMode;
    s.eParity = link.eParity;
    s.Timer2Frame = link.Timer2Frame;
    s.TimerOutRec = link.TimerOutRec;
    s.ucDatabits = link.ucDatabits;
    s.nSlaveUid = link.nSlaveUid;
    s.ucStopbits = link.ucStopbits;
    s.ulBaudRate = link.ulBaudRate;
    if (m_port->GetCount() == 0) {
        m_detect->Disable();
        m_automaticAddress->Disable();
    }
    ShowSettings();
}

void CComRS232Panel::OnAdvanceClick(wxCommandEvent&) {}

void CComRS232Panel::OnDetectClick(wxCommandEvent&)
{
    // The dialog gets the selected port straight from the control; ApplySettings is not called
    // first, so other edits in the panel are not yet in the working copy.
    CRS232AutoTestDlg* dlg = new CRS232AutoTestDlg(this, GetSelComPort(m_port),
                                                   "Automatic detection of communication parameters");
    dlg->Centre();
    dlg->ShowModal();
    // wxWidgets windows are released with Destroy rather than delete, so that pending events are
    // dealt with first.
    dlg->Destroy();
}
