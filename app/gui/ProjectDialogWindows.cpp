/*
 * Supplies the objects behind two installation points: a welcome page host and the dialogs of the
 * project commands. Both are file-level objects without data of their own, handed out by address
 * in ProjectDialogWindows_Install. The properties and password methods run a modal dialog built on
 * the stack and write to the caller's data only after OK, so a cancel leaves it as it was.
 */
#include "app/gui/ProjectDialogWindows.h"

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/gui/frame/MainFrameOnline.h"
#include "app/projectdlg/gui/PasswordDlg.h"
#include "app/projectdlg/gui/PropertiesDlg.h"
#include "app/projectdlg/gui/RamResDlg.h"
#include "app/shell/CommandIds.h"
#include "config/gui/DlgFileNew.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/LockedFrame.h"
#include "editor/gui/views/WelcomeFrame.h"

// The panel's command and tag must equal the shell's; if one side changes alone, the build stops
// here instead of the panel posting something else.
static_assert(LockedPanel_UnlockCommand == Cmd::ProjectPassword, "the locked panel posts the password command");
static_assert(LockedPanel_UnlockTag == CmdValue::PasswordFromPanel, "and marks it as typed into the panel");

namespace {

class ApplicationWelcomeHost : public IWelcomePageHost
{
public:
    wxString AboutHtml() const override { return AboutPageHtml(); }
    void PageClosed(CWelcomeFrame& page) override
    {
        // The page may close while no main frame stands; there is then no reference to clear.
        if (CMainFrame* frame = GetMainFrame())
            frame->ClearWelcomeFrame(&page);
    }
};

ApplicationWelcomeHost g_welcomeHost;

constexpr long kProjectDialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

// The project's password, properties and RAM-resource dialogs behind the shell's
// project commands; the others stay the shell's own.
class ProjectDialogWindows : public IProjectDialogs
{
public:
    bool HasProperties() const override { return true; }
    bool EditProperties(wxWindow* parent, ProjectPropertiesRecord& r) override
    {
        CPropertiesDlg dlg(parent, wxID_ANY, _("Project Properties"), wxDefaultPosition, wxSize(400, 300),
                           kProjectDialogStyle);
        // Location, both times and the RAM block only go in: they are not read back after OK, so
        // the record keeps its own values for them.
        dlg.SetLocation(r.location);
        dlg.SetCreatedOn(r.createdTime);
        dlg.SetLastSaved(r.savedTime);
        dlg.SetVersion(r.version);
        dlg.SetAuthor(r.author);
        dlg.SetCompany(r.company);
        dlg.SetComment(r.comment);
        dlg.SetExtraText(r.ioConfig);
        dlg.SetKeptBlock(r.ramResBlock);
        dlg.Centre();
        if (dlg.ShowModal() != wxID_OK)
            return false;
        r.version = dlg.GetVersion();
        r.author = dlg.GetAuthor();
        r.company = dlg.GetCompany();
        r.comment = dlg.GetComment();
        r.ioConfig = dlg.GetExtraText();
        return true;
    }

    bool HasNewFileOptions() const override { return true; }
    bool NewFileOptions(wxWindow* parent, wxString& deviceType) override
    {
        return dlgFileNew_Choose(parent, deviceType);
    }

    bool HasRamResource() const override { return true; }
    bool RamResource(wxWindow* parent) override
    {
        // Without a ladder document there is nothing to edit, and the caller gets the same false
        // as on a cancel.
        CLadderDoc* doc = GetLadderDoc();
        if (!doc)
            return false;
        dlg_RamRes dlg(parent, *doc, dlg_RamRes::ID_Dialog, _("dlg_RamRes"), wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        return dlg.ShowModal() == wxID_OK;
    }

    bool EnterPassword(wxWindow* parent, wxString& password) override
    {
        // Never preset with the stored password.
        CPasswordDlg dlg(parent, wxID_ANY, wxString::FromUTF8("输入密码"), wxDefaultPosition, wxSize(400, 300),
                         kProjectDialogStyle);
        dlg.SetPassword(wxString());
        if (dlg.ShowModal() != wxID_OK)
            return false;
        password = dlg.GetPassword();
        return true;
    }
};

// Installing passes only the address and ownership stays here, so the object has to outlive its
// installation; static storage gives it that.
ProjectDialogWindows g_projectDialogs;

} // namespace

void ProjectDialogWindows_Install()
{
    InstallWelcomePageHost(&g_welcomeHost);
    InstallProjectDialogs(&g_projectDialogs);
}
