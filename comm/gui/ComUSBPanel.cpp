/*
 * Edits the USB part of the shared working copy g_ComSelSettings. Create builds the controls
 * before it shows the settings, because ShowSettings writes through m_timeout. The time-out
 * reaches the working copy when ApplySettings runs, whereas a device choice is stored at once by
 * the selection handler.
 */
#include "comm/gui/ComUSBPanel.h"

#include "comm/gui/ComSelDlg.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/settings/CommSettings.h"
#include "comm/settings/LinkPanelRules.h"
#include "support/host/Host.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(CComUSBPanel, CLinkPanel);

wxBEGIN_EVENT_TABLE(CComUSBPanel, CLinkPanel)
    EVT_COMBOBOX(UsbPanelId::Device, CComUSBPanel::OnUsbDeviceSelected)
wxEND_EVENT_TABLE()

CComUSBPanel::CComUSBPanel() = default;

CComUSBPanel::CComUSBPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool CComUSBPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    ShowSettings();
    return true;
}

void CComUSBPanel::ShowSettings()
{
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_timeout->ChangeValue(wxString::Format("%u", g_ComSelSettings.m_UsbdwTimeOut));
}

bool CComUSBPanel::ApplySettings()
{
    g_ComSelSettings.eMode = MB_MODE_USB;
    g_ComSelSettings.m_UsbdwTimeOut = UsbTimeoutOf(m_timeout->GetValue());
    return true;
}

void CComUSBPanel::OnUsbDeviceSelected(wxCommandEvent& event)
{
    const int sel = m_device->GetSelection();
    // Both no selection (-1) and the first row (0) store an empty device name; rows from 1 up are
    // copied as text.
    if (sel <= 0) {
        g_ComSelSettings.m_sUsbID[0] = 0;
    } else {
        wxString why;
        if (!CopyWxStrToChar(g_ComSelSettings.m_sUsbID, m_device->GetString(static_cast<unsigned>(sel)), &why))
            Host().Message(_("usb device") + ": " + _("The text ") + why + ".", _("communication settings"),
                           IHost::StyleOk | IHost::IconWarning);
    }
    event.Skip();
}
