/*
 * Builds the monitor toolbar in one call: tools are added with scaled pictures, then laid out, and
 * the parent window owns the result.
 */
#include "support/gui/toolbar/MonitorToolBar.h"

#include <wx/intl.h>
#include <wx/toolbar.h>

#include "support/gui/ToolBarPictures.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

wxToolBar* MonitorToolBar_Create(wxWindow* parent)
{
    wxToolBar* bar = new wxToolBar(parent, wxID_ANY, wxPoint(4, 4), wxSize(20, 20),
                                   wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_NONE, "toolbar");
    bar->SetToolBitmapSize(wxSize(16, 16));
    // Untranslated, the help reads Mode select:"monitor","Pin Invert","Count Enable".
    const wxString modeHelp = _("Mode select:") + "\"" + _("monitor") + "\",\"" + _("Pin Invert") +
                              "\",\"" + _("Count Enable") + "\"";
    // Passing the bar makes the pictures fit the display it is on.
    auto picture = [bar](int n) { return ToolBarPicture(ImageXpm_ToBitmap(myXpm_Monitor(n), 16, bar), *bar); };
    bar->AddTool(ID_MONITOR_START, _("Start monitor"), picture(15), _("Start monitor of data"));
    bar->AddTool(ID_MONITOR_STOP, _("Stop monitor"), picture(16), _("Stop monitor of data"));
    bar->AddTool(ID_MONITOR_MODE, _("Mode select"), picture(13), modeHelp);
    // Must come after the last AddTool, because added tools appear only once the bar is realised.
    bar->Realize();
    return bar;
}
