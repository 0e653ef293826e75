#include "sdview/gui/SdViewHost.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "support/gui/OwnLabelButton.h"

void SdViewHost::OutputLine(const wxString& line)
{
    wxLogMessage("%s", line);
}

int SdViewHost::Message(const wxString& text, const wxString& caption, int style)
{
    // The style and answer bits are those of the message box.
    const int answer = OwnLabelMessageBox(text, caption, style, wxGetActiveWindow());
    return answer;
}

bool SdViewHost::Progress(int, const wxString&, const wxString&)
{
    return true;
}

void SdViewHost::Busy(bool on, const wxString&)
{
    if (on)
        wxBeginBusyCursor();
    else if (wxIsBusy())
        wxEndBusyCursor();
}
