// The configuration document behind the interfaces other parts reach it by:
// the project files' section-0 store and the device parameter transfer.
#pragma once

// Installs both; the configuration's start-up step does it.
void ConfigDoc_InstallServices();
// Restores the built-in project store and removes the transfer's configuration (tests).
void ConfigDoc_RemoveServices();
