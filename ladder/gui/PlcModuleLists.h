// Lists of the loaded controller models for the controller type dialog.
#pragma once

#include <wx/string.h>

class wxItemContainer;

// Empties the control and lists the distinct series names of the loaded models.
void PlcModule_FillSeries(wxItemContainer& ctrl);
// Empties the control and lists the models of `series`, each with its model id as
// untyped client data.
void PlcModule_FillModelsOfSeries(wxItemContainer& ctrl, const wxString& series);
