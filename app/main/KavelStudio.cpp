// KavelStudio entry point.
#include "app/gui/Rungworks.h"
#include "support/platform/GtkBackend.h"
[[maybe_unused]] static const bool kGtkBackendChosen = GtkBackend_Choose();

wxIMPLEMENT_APP(CRungworks);
