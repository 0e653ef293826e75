// The file dialogs the configuration document asks through when it saves and
// when a configuration file is imported.
#pragma once

// Installs the save-file and open-file dialogs as the choosers.
void ConfigDoc_InstallFileDialogs();
