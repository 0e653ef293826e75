// The default upload folder name from the loaded device model and the
// configuration's Ethernet settings.
#pragma once

// Installs the source into the communication core's upload (idempotent).
void FsHostNames_InstallFromConfig();
