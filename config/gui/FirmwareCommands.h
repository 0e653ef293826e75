// The two firmware commands with their choosers: the firmware upgrade and the
// parameter image output.
#pragma once

// Asks for a firmware file and upgrades the device with it.
void FirmwareUpgrad_Open();
// Asks for a folder and writes the parameter image file into its "image/".
void ImageOutPath_Choose();
