// KavelSdView: the viewer and exporter of SD data-log files.
#include <wx/app.h>

#include "sdview/gui/SdViewApp.h"
#include "sdview/lang/SdViewLanguage.h"
#include "support/platform/GtkBackend.h"
#include "support/platform/ToolkitLocale.h"
#include "support/platform/UserEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // The toolkit's environment first (the image may start again with it), then
    // the display, chosen where GTK will run.
    UserEnvironment_EnterToolkit(argv, ToolkitLocale_Environment(SdViewLanguage_Stored(argc, argv)));
    GtkBackend_Choose();
    return wxEntry(argc, argv);
}
