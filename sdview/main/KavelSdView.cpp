// KavelSdView: the viewer and exporter of SD data-log files.
#include "sdview/gui/SdViewApp.h"
#include "support/platform/GtkBackend.h"
[[maybe_unused]] static const bool kGtkBackendChosen = GtkBackend_Choose();

wxIMPLEMENT_APP(MyApp);
