// KavelStudio entry point.
#include <wx/app.h>

#include "app/gui/Rungworks.h"
#include "app/shell/AppLanguage.h"
#include "support/platform/GtkBackend.h"
#include "support/platform/ToolkitLocale.h"

wxIMPLEMENT_APP_NO_MAIN(CRungworks);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    GtkBackend_Choose();
    ToolkitLocale_Prepare(AppLanguage_Stored());
    return wxEntry(argc, argv);
}
