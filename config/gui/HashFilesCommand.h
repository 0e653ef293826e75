// The hash-file converter command: hash files chosen by the user become one C
// source of fixed tables.
#pragma once

// Its two file questions go through InstallHashFiles2cChooser (config/InstallPoints.h).
void HashFiles_2c();
