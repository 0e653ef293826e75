// The installed device series: one folder per series below cfgMachinez, one
// packed model description (<type>.datz) per device type. Scanned once at
// start-up; answers which types exist, which file a type has and which device
// name (controller core) it has.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

struct DevSeries {
    wxString name;    // the series folder's name
    wxString dir;     // its path with a trailing '/'
    wxArrayString types;
    wxArrayString files;
    wxArrayString devnames;
};

// The series in scan order.
const std::vector<DevSeries>& DevSeriesList();

// Forgets the list, then scans the series shipped with the program and those of
// cfgPath_Machinez (folders and files in name order). cfgMachine_LoadAll
// (ConfigDocServices.h) does it at start-up.
void DevSeries_Scan();
void cfgMachine_FreeAll();

// Full path of a type's model file (the series scanned last wins); empty when
// no series lists the type.
wxString cfgMachine_ModelPath(const wxString& type);
// The device name of a type; empty when no series lists it.
wxString cfgMachine_FindPlcCore(const wxString& type);

// Choice lists for the new-configuration dialog: the items and the selected
// index (-1 none).
void DevSeries_FillList(wxArrayString& items, int& selection);
void DevSeries_FillTypes(const wxString& series, wxArrayString& items, int& selection);

// One series folder; false when it holds no model file.
bool cfgMachine_LoadSeries(const wxString& machinez, const wxString& word, DevSeries& series);
// The device name a model file gives; empty when it cannot be read.
wxString cfgMachine_ReadModelDevice(const wxString& path);

// The unpacked text of a model file; reports "Can't open %s" or "Unknow file: %s".
bool cfgMachine_ReadModelText(const wxString& path, std::string& text);
