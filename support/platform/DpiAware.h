// Declares the process DPI-aware at start-up.
#pragma once

// Called once by the application before any window exists.
void SetDpiAware_my();
