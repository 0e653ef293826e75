// The configuration document behind the interfaces other parts reach it by:
// the project files' section-0 store, the device parameter transfer and the
// link's key texts of block ids.
#pragma once

// Installs them; the configuration's start-up step does it.
void ConfigDoc_InstallServices();
// Back to the built-in project store and no transfer configuration or key texts (tests).
void ConfigDoc_RemoveServices();
