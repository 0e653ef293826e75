// The dialogs the project commands show that other parts of the program
// build (project properties, RAM resource, new-file options, display
// options), and the two this part shows itself (project password, controller
// type). A part that builds one installs its dialogs; until then the
// commands that need a missing dialog are disabled.
#pragma once

#include <cstdint>

#include <wx/string.h>

class wxWindow;

// What the properties dialog shows and gives back.
struct ProjectPropertiesRecord {
    wxString location;
    int64_t createdTime = 0; // seconds since 1970
    int64_t savedTime = 0;
    wxString version;
    wxString author;
    wxString company;
    wxString comment; // without its "RamRes={...}" block
    wxString ramResBlock; // shown nowhere, kept beside the comment
    wxString ioConfig;
};

class IProjectDialogs
{
public:
    virtual ~IProjectDialogs() = default;

    virtual bool HasProperties() const { return false; }
    // False when cancelled.
    virtual bool EditProperties(wxWindow* /*parent*/, ProjectPropertiesRecord& /*record*/) { return false; }
    virtual bool HasRamResource() const { return false; }
    virtual bool RamResource(wxWindow* /*parent*/) { return false; }
    // The new project's device type; without the dialog New asks for the
    // controller model instead.
    virtual bool HasNewFileOptions() const { return false; }
    virtual bool NewFileOptions(wxWindow* /*parent*/, wxString& /*deviceType*/) { return false; }
    virtual bool HasDisplayOptions() const { return false; }
    virtual bool DisplayOptions(wxWindow* /*parent*/) { return false; }

    // The project's open password (a view lock, no encryption), masked.
    virtual bool EnterPassword(wxWindow* parent, wxString& password);
    // The controller type dialog; false when cancelled.
    virtual bool ChooseControllerType(wxWindow* parent, int& model);
};

// The installed dialogs (InstallProjectDialogs, app/InstallPoints.h), else the built-in ones.
IProjectDialogs& ProjectDialogs();
