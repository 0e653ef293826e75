// KavelSdView: the viewer and exporter of SD data-log files.
#include <wx/app.h>

#include "sdview/gui/SdViewApp.h"
#include "sdview/lang/SdViewLanguage.h"
#include "support/platform/GtkBackend.h"
#include "support/platform/ToolkitLocale.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    GtkBackend_Choose();
    ToolkitLocale_Prepare(SdViewLanguage_Stored(argc, argv));
    return wxEntry(argc, argv);
}
