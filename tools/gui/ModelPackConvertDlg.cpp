/*
 * Shows a dialog that packs folders of model tables into packages, or unpacks .datz packages, with
 * the "2datz" check box choosing the direction. The handlers copy the two path fields into src_
 * and out_, and the listing code works from src_, not from the field. Browsing or toggling the box
 * refills the pack list, selecting a row there fills the member list, and Convert walks the pack
 * list row by row. Folder picking goes through a replaceable chooser that the code template dialog
 * uses too.
 */
#include "tools/gui/ModelPackConvertDlg.h"

#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "support/gui/CreatableClasses.h"
#include "tools/InstallPoints.h"
#include "tools/gui/TemplatePackConvertDlg.h"
#include "tools/packages/ModelPackConvert.h"
#include "support/gui/FitSize.h"

namespace {

// Not owned: whoever installs a chooser has to keep it alive until another one, or null, takes its
// place.
IPackFolderChooser* g_folderChooser = nullptr;

class DirDialogChooser : public IPackFolderChooser
{
public:
    wxString ChooseFolder(const wxString& title, const wxString& start) override
    {
        wxDirDialog dlg(nullptr, title, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
    }
};

} // namespace

// Returns the chooser that was installed before, possibly null, so a caller can put it back by
// passing it in again.
IPackFolderChooser* InstallPackFolderChooser(IPackFolderChooser* chooser)
{
    return std::exchange(g_folderChooser, chooser);
}

IPackFolderChooser& PackConvert_FolderChooser()
{
    static DirDialogChooser dialogs;
    return g_folderChooser ? *g_folderChooser : dialogs;
}

// Lets the dialog be made from its class name. That route runs the default constructor, which
// calls Init alone, so Create has to follow before any control is used.
wxIMPLEMENT_DYNAMIC_CLASS(dlg_plc_dataz_convert, DialogBase);

// clang-format off
wxBEGIN_EVENT_TABLE(dlg_plc_dataz_convert, DialogBase)
    EVT_BUTTON(ModelPackId::SourceBrowse, dlg_plc_dataz_convert::OnSrcBrowseClick)
    EVT_BUTTON(ModelPackId::OutputBrowse, dlg_plc_dataz_convert::OnOutBrowseClick)
    EVT_LISTBOX(ModelPackId::PackList, dlg_plc_dataz_convert::OnPackListSelected)
    EVT_CHECKBOX(ModelPackId::ToDatz, dlg_plc_dataz_convert::On2datzChecked)
    EVT_BUTTON(ModelPackId::Convert, dlg_plc_dataz_convert::OnConvertClick)
    EVT_BUTTON(ModelPackId::ToData, dlg_plc_dataz_convert::On2dataClick)
    EVT_BUTTON(wxID_OK, dlg_plc_dataz_convert::OnOkClick)
wxEND_EVENT_TABLE()
// clang-format on

dlg_plc_dataz_convert::dlg_plc_dataz_convert(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // Init comes first because it nulls the control pointers; run after Create, it would wipe the
    // ones CreateControls has stored.
    Init();
    Create(parent, id, caption, pos, size, style);
}

void dlg_plc_dataz_convert::Init()
{
    srcText_ = nullptr;
    outText_ = nullptr;
    packList_ = nullptr;
    memberList_ = nullptr;
    toDatz_ = nullptr;
    status_ = nullptr;
    gauge_ = nullptr;
}

bool dlg_plc_dataz_convert::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    const wxString title = caption.empty() ? _("Model package converter") : caption;
    return CreateFromSizer(parent, id, title, pos, size, style, [this] { CreateControls(); });
}

void dlg_plc_dataz_convert::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const wxSizerFlags centred = wxSizerFlags().Border(wxALL, 5).Align(wxALIGN_CENTER);

    auto* paths = new wxFlexGridSizer(3, 0, 0);
    top->Add(paths, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    paths->Add(new wxStaticText(this, wxID_STATIC, _("Src Path:")), centred);
    srcText_ = new wxTextCtrl(this, ModelPackId::SourceText, wxString(), wxDefaultPosition, FromDIP(wxSize(450, -1)));
    paths->Add(srcText_, centred);
    paths->Add(Grown(new wxButton(this, ModelPackId::SourceBrowse, _("..."), wxDefaultPosition, FromDIP(wxSize(50, -1)))),
               centred);
    paths->Add(new wxStaticText(this, wxID_STATIC, _("Out Path:")), centred);
    // No width is given: wxGROW stretches the field to its column, whose width comes from the 450
    // DIP source field above.
    outText_ = new wxTextCtrl(this, ModelPackId::OutputText);
    paths->Add(outText_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    paths->Add(Grown(new wxButton(this, ModelPackId::OutputBrowse, _("..."), wxDefaultPosition, FromDIP(wxSize(50, -1)))),
               centred);

    auto* lists = new wxGridBagSizer(0, 0);
    top->Add(lists, 0, wxALL, 5);
    packList_ = new wxCheckListBox(this, ModelPackId::PackList, wxDefaultPosition, FromDIP(wxSize(220, 400)), 0,
                                   nullptr, wxLB_SINGLE);
    lists->Add(packList_, wxGBPosition(0, 0), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    memberList_ = new wxListBox(this, ModelPackId::MemberList, wxDefaultPosition, FromDIP(wxSize(250, 400)), 0,
                                nullptr, wxLB_SINGLE);
    lists->Add(memberList_, wxGBPosition(0, 1), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    lists->Add(buttons, wxGBPosition(0, 2), wxDefaultSpan, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    toDatz_ = new wxCheckBox(this, ModelPackId::ToDatz, _("2datz"));
    // SetValue sends no check box event, so building the dialog does not run ListSrcFolder.
    toDatz_->SetValue(true);
    buttons->Add(toDatz_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, ModelPackId::Convert, _("convert")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* toData = new wxButton(this, ModelPackId::ToData, _("2data"));
    toData->Disable();
    buttons->Add(toData, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* bottom = new wxFlexGridSizer(2, 0, 0);
    top->Add(bottom, 0, wxGROW | wxALL, 5);
    status_ = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, FromDIP(wxSize(250, -1)),
                               wxST_NO_AUTORESIZE);
    bottom->Add(status_, centred);
    gauge_ = new wxGauge(this, ModelPackId::Gauge, 100, wxDefaultPosition, FromDIP(wxSize(300, -1)), wxGA_HORIZONTAL);
    gauge_->SetValue(1);
    bottom->Add(gauge_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void dlg_plc_dataz_convert::ListSrcFolder()
{
    // A missing or empty folder returns before Clear, so the rows of the last good listing stay.
    const wxString folder = PackConvert_NormalizeFolder(src_);
    if (folder.empty() || !wxDirExists(folder))
        return;
    packList_->Clear();
    const wxArrayString items =
        toDatz_->GetValue() ? PackConvert_ListFolders(folder) : PackConvert_ListFiles(folder, ".datz");
    for (const wxString& item : items)
        packList_->Append(item);
}

void dlg_plc_dataz_convert::OnSrcBrowseClick(wxCommandEvent&)
{
    // The typed path is stored first: it is where the picker starts, and it remains the source
    // when the user cancels. The list is refilled in both cases.
    src_ = srcText_->GetValue();
    const wxString chosen = PackConvert_FolderChooser().ChooseFolder("Choose src directory", src_);
    if (!chosen.empty()) {
        src_ = chosen;
        srcText_->ChangeValue(chosen);
    }
    ListSrcFolder();
}

void dlg_plc_dataz_convert::OnOutBrowseClick(wxCommandEvent&)
{
    out_ = outText_->GetValue();
    const wxString chosen = PackConvert_FolderChooser().ChooseFolder("Choose out directory", out_);
    if (!chosen.empty()) {
        out_ = chosen;
        outText_->ChangeValue(chosen);
    }
}

void dlg_plc_dataz_convert::OnPackListSelected(wxCommandEvent&)
{
    // Cleared before the checks, so in unpack mode, without a selection or with a vanished folder
    // the list is empty and does not show another folder's tables.
    memberList_->Clear();
    if (!toDatz_->GetValue())
        return;
    const wxString folder = PackConvert_NormalizeFolder(src_);
    const int sel = packList_->GetSelection();
    if (folder.empty() || !wxDirExists(folder) || sel == wxNOT_FOUND)
        return;
    // The row name is appended directly, so this relies on the normalized folder ending in a
    // separator: "D:/m/" and "a1" give "D:/m/a1/".
    for (const wxString& name : PackConvert_ListFiles(folder + packList_->GetString(sel) + "/", ".csv"))
        memberList_->Append(name);
}

void dlg_plc_dataz_convert::On2datzChecked(wxCommandEvent&)
{
    ListSrcFolder();
}

void dlg_plc_dataz_convert::OnConvertClick(wxCommandEvent&)
{
    if (packList_->IsEmpty())
        return;
    src_ = srcText_->GetValue();
    out_ = outText_->GetValue();
    // An empty output field means the source folder. The fallback is written to the field so that
    // the user sees where the results go.
    if (out_.empty()) {
        out_ = src_;
        outText_->ChangeValue(out_);
    }
    const wxString src = PackConvert_NormalizeFolder(src_);
    const wxString out = PackConvert_NormalizeFolder(out_);
    status_->SetLabel("convert start...");
    int failed = 0;
    for (unsigned i = 0; i < packList_->GetCount(); ++i) {
        const wxString item = packList_->GetString(i);
        status_->SetLabel(wxString::Format("convert %s.%s...", item, ".datz"));
        wxString why;
        const bool ok = toDatz_->GetValue() ? plc_PackBuild(src, item, out, &why)
                                            : plc_PackUnpackToDir(src, item, out, &why);
        if (!ok) {
            ++failed;
            // A failed row does not stop the next one. The reason goes to the verbose log, which
            // wxWidgets prints only when verbose logging is on; the status line gives the count,
            // for example "convert finished, 2 failed." after two bad rows.
            wxLogVerbose("convert %s failed: %s", item, why);
        }
    }
    status_->SetLabel(failed ? wxString::Format("convert finished, %d failed.", failed)
                             : wxString("convert finished."));
}

void dlg_plc_dataz_convert::On2dataClick(wxCommandEvent& event)
{
    src_ = srcText_->GetValue();
    out_ = outText_->GetValue();
    event.Skip();
}

void dlg_plc_dataz_convert::OnOkClick(wxCommandEvent& event)
{
    // Skip hands the click on to the base class; without it this table entry would swallow OK and
    // the default handling would not run.
    event.Skip();
}

void PackConvert_RegisterClasses()
{
    // Naming both class records makes this function refer to both dialogs' object files. A further
    // dialog that is created by name alone has to be added to the list.
    CreatableClasses_Register({wxCLASSINFO(dlg_plc_dataz_convert), wxCLASSINFO(dlg_c_plc_dataz_convert)});
}
