/*
 * Fills list controls from the model catalogue, replacing whatever they held before.
 */
#include "ladder/gui/PlcModuleLists.h"

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>

#include "ladder/model/catalogue/PlcModuleAccess.h"

void PlcModule_FillSeries(wxItemContainer& ctrl)
{
    ctrl.Clear();
    wxArrayString names;
    for (const wxString& name : PlcModule_SeriesNames())
        names.Add(name);
    if (!names.empty())
        ctrl.Append(names);
}

void PlcModule_FillModelsOfSeries(wxItemContainer& ctrl, const wxString& series)
{
    // Emptying the control also drops any typed client objects it held.
    ctrl.Clear();
    // The id itself is stored in the pointer value, so nothing is allocated or freed for it;
    // wxPtrToUInt reads it back.
    for (const auto& [name, id] : PlcModule_ModelsOfSeries(series))
        ctrl.Append(name, wxUIntToPtr(static_cast<unsigned>(id)));
}
