// The configuration document behind the interfaces other parts reach it by:
// the project files' section-0 store, the device parameter transfer and the
// link's key texts of block ids, and the ladder model's question about the
// document's type (ConfigDoc_PlcTypeName).
#pragma once

// Installs them; the configuration's start-up step does it.
void ConfigDoc_InstallServices();
// Installs the live image as the compiler's source of the controller blocks
// (mcu.InFillter, mcu.OutFreeze, mcu.pwd, mcu.mcu, mcu.Retentive).
void DevParam_InstallLiveImage();
// The configuration's start-up step: the tool's folders, the live image and
// the document services installed, then the device series scanned (DevSeries_Scan).
void cfgMachine_LoadAll();
// Back to the built-in project store and no transfer configuration, key texts
// or document type (tests).
void ConfigDoc_RemoveServices();
