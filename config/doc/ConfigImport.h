// The check that decides whether a .cfg file may replace the open
// configuration, and the developer dumps of the parameter key list and of the
// document's structure (written only in developer mode, into the developer
// folder, 0600, with the passwords zeroed in the dumped copies).
#pragma once

#include <functional>
#include <wx/string.h>

class ConfigDoc;

// Asks for a file to open (message, default extension, wildcard); empty when cancelled.
using ConfigOpenChooser = std::function<wxString(const wxString& message, const wxString& extension,
                                                 const wxString& wildcard)>;
// Installed with InstallConfigOpenChooser (config/InstallPoints.h).

// True when the chosen file may be opened: its type equals the open
// configuration's, or with none open its core equals the project's core (the
// type argument then becomes the file's type). `path` gets the chosen file.
bool _OnKavelConfigFileExport(const wxString& projectCore, wxString& plcType, wxString& path);

// The dump text of the key list of a mode (the used rows, then every row).
wxString DevParam_DumpText(int mode);
// Writes S_DevParam[_src].txt and .hash into the developer folder; false
// outside developer mode or when a file cannot be written.
bool _DevParam_Dump(int mode);
// The two structure dumps of the document (developer mode only).
void ConfigDoc_DumpStruct(const ConfigDoc& doc);
void ConfigDoc_DumpTree(const ConfigDoc& doc);
// The folder the dumps go to.
wxString ConfigDump_Folder();
