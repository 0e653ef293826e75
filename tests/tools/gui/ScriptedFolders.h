// A folder chooser for the package converter dialogs that answers from a script
// and records what it was asked.
#pragma once

#include <deque>
#include <vector>

#include <wx/string.h>

#include "tools/InstallPoints.h"
#include "tools/gui/ModelPackConvertDlg.h"

namespace packtest {

class ScriptedFolders : public IPackFolderChooser
{
public:
    ScriptedFolders() { InstallPackFolderChooser(this); }
    ~ScriptedFolders() override { InstallPackFolderChooser(nullptr); }
    wxString ChooseFolder(const wxString& title, const wxString& start) override
    {
        asked.push_back(title + "|" + start);
        if (answers.empty())
            return wxString();
        wxString a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<wxString> answers;
    std::vector<wxString> asked;
};

} // namespace packtest
