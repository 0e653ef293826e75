// KavelStudio entry point.
#include <wx/app.h>

#include "app/gui/Rungworks.h"
#include "app/shell/AppLanguage.h"
#include "support/platform/GtkBackend.h"
#include "support/platform/ToolkitLocale.h"
#include "support/platform/UserEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(CRungworks);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // The toolkit's environment first (the image may start again with it), then
    // the display, chosen where GTK will run.
    UserEnvironment_EnterToolkit(argv, ToolkitLocale_Environment(AppLanguage_Stored()));
    GtkBackend_Choose();
    return wxEntry(argc, argv);
}
