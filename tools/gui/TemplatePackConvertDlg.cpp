/*
 * Shows a dialog that packs the checked files of a folder into one code template package for the
 * chosen chip family, or unpacks checked .datz packages into a folder. The update methods turn the
 * path, family and filter fields into src_, datz_, family_ and the list rows. Convert refreshes
 * the three stored values itself, so edits made since the last listing count, but it takes the
 * rows as they stand. The folder picker is shared with the model package dialog.
 */
#include "tools/gui/TemplatePackConvertDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tools/gui/ModelPackConvertDlg.h"
#include "tools/packages/ModelPackConvert.h"
#include "tools/packages/TemplatePackConvert.h"
#include "support/gui/FitSize.h"

namespace {

// Split at commas to fill the family choice, while the filter below is split at semicolons. Both
// pass through wxGetTranslation before they reach their fields, so a catalog entry for either
// string would change the starting text.
const char* const DefaultFamilies = "c_stm8s,c_cortex_m0,c_cortex_m3,c_cortex_asm,c2_cortex_asm";
const char* const DefaultFilter = "*.h;*.c;*.lib";

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlg_c_plc_dataz_convert, DialogBase);

// clang-format off
wxBEGIN_EVENT_TABLE(dlg_c_plc_dataz_convert, DialogBase)
    EVT_BUTTON(TemplatePackId::SourceBrowse, dlg_c_plc_dataz_convert::OnSrcBrowseClick)
    EVT_BUTTON(TemplatePackId::DatzBrowse, dlg_c_plc_dataz_convert::OnDatzBrowseClick)
    EVT_BUTTON(TemplatePackId::UpdateFamilies, dlg_c_plc_dataz_convert::OnUpdataClick)
    EVT_UPDATE_UI(TemplatePackId::UpdateFamilies, dlg_c_plc_dataz_convert::OnPassOnUpdate)
    EVT_BUTTON(TemplatePackId::UpdateFiles, dlg_c_plc_dataz_convert::OnExtUpdataClick)
    EVT_UPDATE_UI(TemplatePackId::UpdateFiles, dlg_c_plc_dataz_convert::OnPassOnUpdate)
    EVT_LISTBOX(TemplatePackId::FileList, dlg_c_plc_dataz_convert::OnPassOn)
    EVT_CHECKBOX(TemplatePackId::ToDatz, dlg_c_plc_dataz_convert::On2datzChecked)
    EVT_BUTTON(TemplatePackId::Convert, dlg_c_plc_dataz_convert::OnConvertClick)
    EVT_BUTTON(TemplatePackId::ToData, dlg_c_plc_dataz_convert::OnPassOn)
    EVT_BUTTON(wxID_OK, dlg_c_plc_dataz_convert::OnPassOn)
wxEND_EVENT_TABLE()
// clang-format on

dlg_c_plc_dataz_convert::dlg_c_plc_dataz_convert(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void dlg_c_plc_dataz_convert::Init()
{
    srcText_ = nullptr;
    srcBrowse_ = nullptr;
    datzText_ = nullptr;
    datzBrowse_ = nullptr;
    familyText_ = nullptr;
    updateFamilies_ = nullptr;
    filterText_ = nullptr;
    updateFiles_ = nullptr;
    fileList_ = nullptr;
    secondList_ = nullptr;
    toDatz_ = nullptr;
    allFamilies_ = nullptr;
    familyChoice_ = nullptr;
    status_ = nullptr;
    gauge_ = nullptr;
}

bool dlg_c_plc_dataz_convert::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style)
{
    const wxString title = caption.empty() ? _("Code template package converter") : caption;
    return CreateFromSizer(parent, id, title, pos, size, style, [this] { CreateControls(); });
}

void dlg_c_plc_dataz_convert::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int border = wxALL;
    const wxSizerFlags label = wxSizerFlags().Border(border, 5).Align(wxALIGN_CENTER_VERTICAL);

    // FromUTF8 decodes the literal as UTF-8 whatever the locale. The hint tells the user to set
    // the path and then press "ext updata".
    top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(wxString::FromUTF8("设定好path, 点击[ext updata]"))),
             0, wxALIGN_LEFT | border, 5);

    auto* paths = new wxFlexGridSizer(3, 0, 0);
    // The field column takes the extra width; the label and button columns keep their size.
    paths->AddGrowableCol(1);
    top->Add(paths, 0, wxGROW | border, 5);
    paths->Add(new wxStaticText(this, wxID_STATIC, _("Src Path:")), label);
    srcText_ = new wxTextCtrl(this, TemplatePackId::SourceText, wxString(), wxDefaultPosition, FromDIP(wxSize(430, -1)));
    paths->Add(srcText_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | border, 5);
    srcBrowse_ = new wxButton(this, TemplatePackId::SourceBrowse, _("..."), wxDefaultPosition, FromDIP(wxSize(90, -1)));
    paths->Add(srcBrowse_, label);

    paths->Add(new wxStaticText(this, wxID_STATIC, _("datz Path:")), label);
    datzText_ = new wxTextCtrl(this, TemplatePackId::DatzText);
    paths->Add(datzText_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | border, 5);
    datzBrowse_ = new wxButton(this, TemplatePackId::DatzBrowse, _("..."), wxDefaultPosition, FromDIP(wxSize(75, -1)));
    paths->Add(datzBrowse_, label);

    paths->Add(new wxStaticText(this, wxID_STATIC, _("mcu")), label);
    familyText_ = new wxTextCtrl(this, TemplatePackId::FamilyText, wxGetTranslation(DefaultFamilies));
    paths->Add(familyText_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | border, 5);
    updateFamilies_ =
        new wxButton(this, TemplatePackId::UpdateFamilies, _("updata"), wxDefaultPosition, FromDIP(wxSize(75, -1)));
    paths->Add(updateFamilies_, label);

    paths->Add(new wxStaticText(this, wxID_STATIC, _("*.ext")), label);
    filterText_ = new wxTextCtrl(this, TemplatePackId::FilterText, wxGetTranslation(DefaultFilter));
    paths->Add(filterText_, 0, wxGROW | wxALIGN_CENTER_VERTICAL | border, 5);
    updateFiles_ =
        new wxButton(this, TemplatePackId::UpdateFiles, _("ext updata"), wxDefaultPosition, FromDIP(wxSize(75, -1)));
    paths->Add(updateFiles_, label);
    GrowToBestSize({srcBrowse_, datzBrowse_, updateFamilies_, updateFiles_});

    auto* lists = new wxGridBagSizer(0, 0);
    top->Add(lists, 0, border, 5);
    fileList_ = new wxCheckListBox(this, TemplatePackId::FileList, wxDefaultPosition, FromDIP(wxSize(230, 400)), 0,
                                   nullptr, wxLB_SINGLE);
    lists->Add(fileList_, wxGBPosition(0, 0), wxDefaultSpan, border, 5);
    secondList_ = new wxListBox(this, TemplatePackId::SecondList, wxDefaultPosition, FromDIP(wxSize(250, 400)), 0,
                                nullptr, wxLB_SINGLE);
    lists->Add(secondList_, wxGBPosition(0, 1), wxDefaultSpan, border, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    lists->Add(buttons, wxGBPosition(0, 2), wxDefaultSpan, border, 5);
    toDatz_ = new wxCheckBox(this, TemplatePackId::ToDatz, _("2datz"));
    // No event comes from SetValue, so the file list starts empty; "ext updata" or a toggle of
    // this box fills it.
    toDatz_->SetValue(true);
    buttons->Add(toDatz_, 0, wxGROW | border, 5);
    allFamilies_ = new wxCheckBox(this, TemplatePackId::AllFamilies, _("all mcu"));
    buttons->Add(allFamilies_, 0, wxGROW | border, 5);
    familyChoice_ = new wxChoice(this, TemplatePackId::FamilyChoice);
    // Reads the family field, so that field has to be created first. The default text gives five
    // entries with c_stm8s selected. family_ is not set here and stays empty until UpdateMcuChoice
    // runs.
    familyChoice_->Append(c_plc_SplitList(familyText_->GetValue(), ","));
    if (!familyChoice_->IsEmpty())
        familyChoice_->SetSelection(0);
    buttons->Add(familyChoice_, 0, wxALIGN_CENTER_HORIZONTAL | border, 5);
    buttons->Add(new wxButton(this, TemplatePackId::Convert, _("convert")), 0, wxGROW | border, 5);
    auto* toData = new wxButton(this, TemplatePackId::ToData, _("2data"));
    toData->Disable();
    buttons->Add(toData, 0, wxGROW | border, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxGROW | border, 5);

    auto* bottom = new wxFlexGridSizer(2, 0, 0);
    top->Add(bottom, 0, wxGROW | border, 5);
    status_ = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, FromDIP(wxSize(250, -1)),
                               wxST_NO_AUTORESIZE);
    bottom->Add(status_, label);
    gauge_ = new wxGauge(this, TemplatePackId::Gauge, 100, wxDefaultPosition, FromDIP(wxSize(250, -1)),
                         wxGA_HORIZONTAL);
    gauge_->SetValue(1);
    bottom->Add(gauge_, label);
}

void dlg_c_plc_dataz_convert::NormalizeSrcPath()
{
    src_ = PackConvert_NormalizeFolder(srcText_->GetValue());
    srcText_->ChangeValue(src_);
}

void dlg_c_plc_dataz_convert::NormalizeDatzPath()
{
    datz_ = PackConvert_NormalizeFolder(datzText_->GetValue());
    datzText_->ChangeValue(datz_);
}

void dlg_c_plc_dataz_convert::UpdateMcuChoice()
{
    const wxArrayString families = c_plc_SplitList(familyText_->GetValue(), ",");
    // Read before Clear, which drops the selection together with the entries.
    const wxString chosen = familyChoice_->GetStringSelection();
    familyChoice_->Clear();
    familyChoice_->Append(families);
    // The second argument makes the match case-sensitive. The index fits the choice too, because
    // the choice is unsorted and was filled from the same array: with "c_cortex_m0" chosen and the
    // field cut down to "c_stm8s,c_cortex_m0", it is 1. Without a match the first family is taken,
    // and an empty list leaves family_ empty.
    const int again = families.Index(chosen, true);
    if (again != wxNOT_FOUND)
        familyChoice_->SetSelection(again);
    else if (!families.empty())
        familyChoice_->SetSelection(0);
    family_ = familyChoice_->GetStringSelection();
}

void dlg_c_plc_dataz_convert::ListSrcFiles()
{
    const wxArrayString patterns = c_plc_SplitList(filterText_->GetValue(), ";");
    NormalizeSrcPath();
    // Without a source folder the old rows stay, since Clear comes later.
    if (src_.empty())
        return;
    wxArrayString names;
    // Names are gathered pattern by pattern, so with the default filter the .h files come first,
    // then .c, then .lib.
    for (const wxString& pattern : patterns)
        for (const wxString& name : PackConvert_ListMatching(src_, pattern))
            names.Add(name);
    fileList_->Clear();
    fileList_->Append(names);
    // Everything starts checked, so Convert packs the whole listing unless the user unticks rows.
    for (unsigned i = 0; i < fileList_->GetCount(); ++i)
        fileList_->Check(i);
}

void dlg_c_plc_dataz_convert::ListDatzFiles()
{
    NormalizeSrcPath();
    if (src_.empty())
        return;
    // Appended rows start unchecked, so nothing is unpacked until the user ticks a package.
    fileList_->Clear();
    fileList_->Append(PackConvert_ListMatching(src_, "*.datz"));
}

void dlg_c_plc_dataz_convert::On2datzChecked(wxCommandEvent& event)
{
    // Checked means packing, which lists source files; unchecked lists packages. Both paths read
    // the source field afresh.
    if (event.IsChecked())
        ListSrcFiles();
    else
        ListDatzFiles();
}

void dlg_c_plc_dataz_convert::OnSrcBrowseClick(wxCommandEvent&)
{
    // On cancel, src_ keeps the text as typed and the field is untouched. A chosen folder goes
    // into the field first because NormalizeSrcPath reads it from there. The file list is not
    // refilled here; "ext updata" does that.
    src_ = srcText_->GetValue();
    const wxString chosen = PackConvert_FolderChooser().ChooseFolder("Choose src directory", src_);
    if (chosen.empty())
        return;
    srcText_->ChangeValue(chosen);
    NormalizeSrcPath();
}

void dlg_c_plc_dataz_convert::OnDatzBrowseClick(wxCommandEvent&)
{
    datz_ = datzText_->GetValue();
    const wxString chosen = PackConvert_FolderChooser().ChooseFolder("Choose datzDir directory", datz_);
    if (chosen.empty())
        return;
    datzText_->ChangeValue(chosen);
    NormalizeDatzPath();
}

void dlg_c_plc_dataz_convert::OnUpdataClick(wxCommandEvent&)
{
    UpdateMcuChoice();
}

void dlg_c_plc_dataz_convert::OnExtUpdataClick(wxCommandEvent&)
{
    ListSrcFiles();
}

void dlg_c_plc_dataz_convert::OnConvertClick(wxCommandEvent&)
{
    // Cleared at once so that the result of an earlier run does not stay on screen when no row is
    // checked and the method returns below.
    status_->SetLabel(wxString());
    const bool pack = toDatz_->GetValue();
    wxArrayString checked;
    for (unsigned i = 0; i < fileList_->GetCount(); ++i)
        if (fileList_->IsChecked(i))
            checked.Add(fileList_->GetString(i));
    if (checked.empty())
        return;
    // The fields may have been edited since the last update, so family_, datz_ and src_ are taken
    // again before use. None of these calls touches the file list.
    UpdateMcuChoice();
    NormalizeDatzPath();
    NormalizeSrcPath();
    wxString why;
    if (pack) {
        // Packing is one call: the checked files go together into one package for family_, so
        // there is a single result.
        const bool ok = c_plc_PackBuild(src_, checked, family_, datz_, &why);
        if (!ok)
            wxLogVerbose("2datz %s failed: %s", family_, why);
        status_->SetLabel(ok ? "2datz success." : "2datz fault.");
        return;
    }
    int failed = 0;
    for (const wxString& name : checked) {
        // Each package is unpacked on its own and a failure does not stop the rest: with three
        // checked and the second failing, the third is still tried and the status reads "2dat
        // fault.".
        if (!c_plc_PackUnpackToDir(src_, name, datz_, &why)) {
            ++failed;
            wxLogVerbose("2dat %s failed: %s", name, why);
        }
    }
    status_->SetLabel(failed ? "2dat fault." : "2dat success.");
}

void dlg_c_plc_dataz_convert::OnPassOn(wxCommandEvent& event)
{
    // Serves OK and the file list among others. Skip lets the event travel on to the base class,
    // whose OK handling would not run if this entry consumed the click.
    event.Skip();
}

void dlg_c_plc_dataz_convert::OnPassOnUpdate(wxUpdateUIEvent& event)
{
    event.Skip();
}
