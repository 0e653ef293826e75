// The file dialog the configuration document asks through when it saves.
#pragma once

// Installs the save-file dialog as the document's chooser.
void ConfigDoc_InstallFileDialogs();
