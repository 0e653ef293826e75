#include "support/platform/DpiAware.h"

void SetDpiAware_my()
{
    // GTK scales windows and pictures by the display's scale factor itself:
    // there is nothing to declare.
}
