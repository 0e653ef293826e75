// KavelSdView: the viewer and exporter of SD data-log files.
#include "sdview/gui/SdViewApp.h"

wxIMPLEMENT_APP(MyApp);
