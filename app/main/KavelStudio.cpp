// KavelStudio entry point.
#include "app/gui/Rungworks.h"

wxIMPLEMENT_APP(CRungworks);
