// The hash-file converter command: hash files chosen by the user become one C
// source of fixed tables.
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

void HashFiles_2c();

// Replaces the two file dialogs of HashFiles_2c (tests): fills the folder, the
// chosen file names and the output path, false when the user gave up.
using HashFiles2cChooser = std::function<bool(wxString& folder, wxArrayString& names, wxString& output)>;
void HashFiles_Set2cChooser(HashFiles2cChooser chooser);
