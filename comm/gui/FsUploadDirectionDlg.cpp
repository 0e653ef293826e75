/*
 * Edits the upload folder in the working copy m_work, loaded from the stored settings. Browsing or
 * changing the subdirectory rebuilds the path on display. OK reads the text fields again, makes
 * the folder if needed, and stores the settings once that path exists as a directory.
 */
#include "comm/gui/FsUploadDirectionDlg.h"

#include <atomic>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/InstallPoints.h"
#include "support/gui/FitToSizer.h"

namespace {

wxString LibraryChooser(wxWindow* parent, const wxString& message, const wxString& start)
{
    return wxDirSelector(message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
}

std::atomic<FsFolderChooser> g_chooser {nullptr};

// An empty directory stays empty rather than becoming the root; "/data" becomes "/data/", and
// "/data/" is returned unchanged.
wxString WithSeparator(const wxString& dir)
{
    if (dir.empty() || wxFileName::IsPathSeparator(dir.Last()))
        return dir;
    return dir + wxFILE_SEP_PATH;
}

} // namespace

// Returns the previous chooser so that a caller can put it back; null selects the library's folder
// dialog.
FsFolderChooser InstallFsFolderChooser(FsFolderChooser chooser) { return g_chooser.exchange(chooser); }

dlg_fs_UploadDirectionSet::dlg_fs_UploadDirectionSet(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& pos, const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style)
{
    CreateControls();
    m_work = FsUploadFolderSettings().Get();
    // ChangeValue raises no text event, so filling the fields does not count as an edit.
    m_dir->ChangeValue(m_work.dir);
    m_name->ChangeValue(m_work.name);
    m_path->SetLabel(m_work.path);
    FitToSizer(this, size);
    Bind(wxEVT_BUTTON, &dlg_fs_UploadDirectionSet::OnBrowse, this, FsUploadDirId::Browse);
    Bind(wxEVT_BUTTON, &dlg_fs_UploadDirectionSet::OnOk, this, wxID_OK);
    Bind(wxEVT_TEXT, &dlg_fs_UploadDirectionSet::OnSubdirectoryText, this, FsUploadDirId::Subdirectory);
}

wxString dlg_fs_UploadDirectionSet::ShownPath() const { return m_path->GetLabel(); }

void dlg_fs_UploadDirectionSet::OnBrowse(wxCommandEvent&)
{
    // Loaded once, so the null test and the call use the same pointer even if another chooser is
    // installed meanwhile.
    FsFolderChooser chooser = g_chooser.load();
    const wxString chosen = (chooser ? chooser : LibraryChooser)(this, _("Choose a folder"), m_work.dir);
    // An empty result means the choice was cancelled; the working copy and the fields stay as they
    // were.
    if (chosen.empty())
        return;
    m_work.dir = WithSeparator(chosen);
    m_dir->ChangeValue(m_work.dir);
    m_work.path = m_work.dir + m_work.name;
    m_path->SetLabel(m_work.path);
}

void dlg_fs_UploadDirectionSet::OnSubdirectoryText(wxCommandEvent&)
{
    m_work.path = m_work.dir + m_name->GetValue();
    m_path->SetLabel(m_work.path);
}

void dlg_fs_UploadDirectionSet::OnOk(wxCommandEvent&)
{
    // Built in a local, so m_work and the stored settings keep their old values if the folder
    // cannot be made.
    FsUploadFolder work;
    work.dir = WithSeparator(m_dir->GetValue());
    work.name = m_name->GetValue();
    work.path = work.dir + work.name;
    // Made with the default permissions (the umask decides), one level.
    if (!work.path.empty() && !wxFileName::DirExists(work.path)) {
        wxLogNull quiet;  // a folder that cannot be made keeps the dialog open
        wxFileName::Mkdir(work.path, wxS_DIR_DEFAULT);
    }
    // Tests for the directory itself, which covers a folder that already existed, one just made
    // and a failed Mkdir alike.
    if (work.path.empty() || !wxFileName::DirExists(work.path))
        return;
    m_work = work;
    FsUploadFolderSettings().Set(m_work);
    // EndModal is valid just for a dialog run by ShowModal; a modeless one gets its return code
    // set and is hidden.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
