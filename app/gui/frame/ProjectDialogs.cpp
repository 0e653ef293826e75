/*
 * Shows the built-in password and controller type dialogs and picks the dialog object the project
 * commands use. An installed object replaces the built-in one as a whole, but inherits what it
 * does not override.
 */
#include "app/gui/frame/ProjectDialogs.h"

#include <wx/textdlg.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/PlcTypeDlg.h"

namespace {

IProjectDialogs* g_installedProjectDialogs = nullptr;

} // namespace

bool IProjectDialogs::EnterPassword(wxWindow* parent, wxString& password)
{
    wxPasswordEntryDialog dlg(parent,
                              wxString::FromUTF8("The project password locks the project's views; it does not "
                                                 "encrypt the file.\n项目密码只锁定视图，不加密文件。"),
                              wxString::FromUTF8("输入密码"));
    // On cancel the caller's password stays untouched.
    if (dlg.ShowModal() != wxID_OK)
        return false;
    password = dlg.GetValue();
    return true;
}

bool IProjectDialogs::ChooseControllerType(wxWindow* parent, int& model)
{
    dlg_PlcType dlg(parent, wxID_ANY, wxString::FromUTF8("Controller型号"));
    dlg.Centre();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    model = dlg.ChosenModel();
    return true;
}

IProjectDialogs& ProjectDialogs()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static IProjectDialogs builtIn;
    return g_installedProjectDialogs ? *g_installedProjectDialogs : builtIn;
}

IProjectDialogs* InstallProjectDialogs(IProjectDialogs* dialogs)
{
    IProjectDialogs* old = g_installedProjectDialogs;
    // The pointer is not owned: whoever installs an object must install another or null before
    // destroying it.
    g_installedProjectDialogs = dialogs;
    return old;
}
