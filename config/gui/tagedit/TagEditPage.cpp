/*
 * Runs the tag page: it shows the tag list in a grid, exchanges it with CSV files, prints it and
 * stores it for the device. CreateControls picks the list, fills the table from the stored image
 * and gives the table to the grid; the handlers then reach the list through the grid. Edits raise
 * the Modified flag, which enables the Apply button. Applying checks that the tags fit the code
 * page, encodes them and builds the tag hash, and the flag drops only if that succeeds.
 */
#include "config/gui/tagedit/TagEditPage.h"

#include <utility>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/TagArea.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "config/gui/tagedit/DlgTagRegex.h"
#include "config/gui/tagedit/TagEditGrid.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/gui/tagedit/TagListAccess.h"
#include "config/gui/tagedit/TagPrintout.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "support/gui/ClipboardOffers.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/OpenFileDialogs.h"
#include "support/text/Cp936.h"

namespace {

TagEditFileChooser g_tagFileChooser;

// The page's private clipboard format.
constexpr int kClipFormat = 139;

wxString ChooseFile(bool save, wxWindow* parent)
{
    // An installed chooser replaces both file dialogs and is told just whether the file is to be
    // saved.
    if (g_tagFileChooser)
        return g_tagFileChooser(save);
    if (save)
        return wxFileSelector(_("Save as"), wxString(), wxString(), "csv", "*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                              nullptr);
    return OpenFileSelector(_("Open"), wxString(), wxString(), "csv", "*.csv", wxFD_OPEN, parent);
}

} // namespace

void TagEditPage_Register()
{
    // A function-local static, so repeated calls register the page once.
    static PageRegistry page(&tagedit::CreatePage, ConfigPage::TagEdit);
}

TagEditFileChooser InstallTagEditFileChooser(TagEditFileChooser chooser)
{
    // Hands back the previous chooser, so a caller can put it in again afterwards.
    return std::exchange(g_tagFileChooser, std::move(chooser));
}

void TagEdit_RecheckNames(CTagList& list)
{
    for (size_t i = 0; i < list.Count(); ++i) {
        CTag* t = list.At(i);
        // An empty name is not an error, so a row without a name is left unmarked.
        t->m_NameErr = !t->m_TagName.empty() && !TagName_Match(t->m_TagName);
    }
}

// Reports the first offender in list order, looking at name, value and then description. The
// outputs are written only when true is returned.
bool TagEdit_FindUnconvertible(CTagList& list, wxString& tag, wxString& character)
{
    for (size_t i = 0; i < list.Count(); ++i) {
        const CTag* t = list.At(i);
        for (const wxString* field : {&t->m_TagName, &t->m_ValueName, &t->m_Description}) {
            std::string bytes;
            // The whole field is tried first; the slower search by character runs only for a field
            // that fails.
            if (Cp936_Encode(*field, bytes))
                continue;
            for (wxString::const_iterator c = field->begin(); c != field->end(); ++c) {
                // If each character encodes alone although the field did not, the search moves on
                // and may return false. Apply still refuses such a list when it encodes the full
                // text.
                if (!Cp936_Encode(wxString(*c), bytes)) {
                    tag = t->m_TagName;
                    character = wxString(*c);
                    return true;
                }
            }
        }
    }
    return false;
}

wxBEGIN_EVENT_TABLE(tagedit, _WidgetsPage)
    EVT_BUTTON(tagedit::ID_REGEX, tagedit::OnRegexClick)
    EVT_BUTTON(tagedit::ID_TEST, tagedit::OnTestClick)
    EVT_BUTTON(tagedit::ID_CSV_READ, tagedit::OnCsvReadClick)
    EVT_BUTTON(tagedit::ID_CSV_WRITE, tagedit::OnCsvWriteClick)
    EVT_BUTTON(wxID_APPLY, tagedit::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, tagedit::OnApplyUpdateUI)
    EVT_UPDATE_UI(tagedit::ID_CSV_READ, tagedit::OnCsvUpdateUI)
    EVT_UPDATE_UI(tagedit::ID_CSV_WRITE, tagedit::OnCsvUpdateUI)
    EVT_MENU(wxID_PRINT, tagedit::OnPrint)
    EVT_BUTTON(wxID_PREVIEW, tagedit::OnPrintPreview)
    EVT_MENU(TagGrid::ID_CHANGED, tagedit::OnGridChanged)
    EVT_CHOICE(wxID_ANY, tagedit::OnTableChanged)
wxEND_EVENT_TABLE()

tagedit::tagedit(wxWindow* parent, int32_t, int32_t blockId, int32_t param) : _WidgetsPage(parent, 0, nullptr)
{
    Init();
    InitPage(blockId, param, PageRegistry_GetName(ConfigPage::TagEdit.code));
    m_TagList = TagList_GetCurrent();
}

// The window base class deletes remaining children only after this class's members, m_OwnList
// among them, are gone. Destroying the grid here keeps its table from outliving a list owned by
// the page.
tagedit::~tagedit()
{
    // The grid's table refers to the list: the grid goes first.
    if (m_Grid)
        m_Grid->Destroy();
    m_Grid = nullptr;
}

_WidgetsPage* tagedit::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new tagedit(parent, id, blockId, param);
}

void tagedit::Init()
{
    m_Sizer = nullptr;
    m_Label = nullptr;
    m_Grid = nullptr;
}

void tagedit::CreateControls()
{
    BuildControls();
    m_Grid = new CTagEditGrid(this, "tagedit");
    m_Sizer->Add(m_Grid, 1, wxEXPAND | wxALL, 5);
    if (!m_TagList)
        m_TagList = TagList_GetCurrent();
    // With no current list the page owns an empty one, so the table is always given a list.
    if (!m_TagList) {
        m_OwnList = std::make_unique<CTagList>();
        m_TagList = m_OwnList.get();
    }
    auto* table = new CTagGridTable(m_TagList);
    // Filled before it is attached, so the grid takes its row count from the loaded table.
    TagTable_LoadFromImage(*table);
    m_Grid->AttachTable(table);
    SetSizer(m_Sizer);
    Layout();
    m_Grid->ForceRefresh();
    m_Flags |= WidgetsPage_Built;
}

void tagedit::LoadFromDoc()
{
    if (m_Grid && m_Grid->Table())
        TagTable_LoadFromImage(*m_Grid->Table());
    g_PageVetoCount = 0;
    // The page now matches the stored image, so there is nothing left to apply.
    m_Flags &= ~WidgetsPage_Modified;
    if (m_Grid)
        m_Grid->NotifyChanged();
}

bool tagedit::Apply()
{
    // Without a grid, table or list there is nothing to store, and the caller sees a failure.
    if (!m_Grid || !m_Grid->Table() || !m_Grid->Table()->List())
        return false;
    CTagList& list = *m_Grid->Table()->List();
    wxString tag, character;
    // Checked before encoding so that the warning can name the tag and the character; a failure of
    // Cp936_Encode alone could not.
    if (TagEdit_FindUnconvertible(list, tag, character)) {
        wxLogWarning(_("The tag \"%s\" holds the character \"%s\", which the device's code page cannot store."), tag,
                     character);
        return false;
    }
    std::string text;
    if (!Cp936_Encode(list.ToText(), text))
        return false;
    // An empty text is passed as a null pointer, not as an empty string. The result of building
    // the hash becomes the result of Apply.
    return DevPm_TagHash_make(nullptr, text.empty() ? nullptr : text.c_str(), nullptr);
}

bool tagedit::CanPaste()
{
    return Clipboard_OffersLastHeard(wxDataFormat(wxString::Format("KavelStudio.Format%d", kClipFormat)));
}

void tagedit::OnApplyClick(wxCommandEvent&)
{
    // On failure the Modified flag stays set, so the button remains enabled for another try.
    if (!Apply()) {
        wxLogWarning(_("One of the parameters of the current page is not configured correctly, please check!"));
        return;
    }
    _WidgetsPage::Apply();
    g_PageVetoCount = 0;
    m_Flags &= ~WidgetsPage_Modified;
}

void tagedit::OnApplyUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable((m_Flags & WidgetsPage_Modified) != 0);
}

void tagedit::OnCsvUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void tagedit::OnRegexClick(wxCommandEvent&)
{
    dlg_tag_regex dialog(this, 10000, _("Tags RegEX Edior"), wxDefaultPosition, FromDIP(wxSize(400, 300)));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The name marks were worked out under the earlier expression, so they are renewed before the
    // grid is redrawn. Cancel leaves them as they are.
    if (CTagList* list = TagList_GetCurrent())
        TagEdit_RecheckNames(*list);
    if (m_Grid)
        m_Grid->ForceRefresh();
}

void tagedit::OnTestClick(wxCommandEvent&)
{
    dlghashtest dialog(this, 10000, _("dlghashtest"));
    // The dialog is handed a null table when the grid has not been built.
    dialog.SetTagTable(m_Grid ? m_Grid->Table() : nullptr);
    dialog.ShowModal();
}

void tagedit::OnCsvReadClick(wxCommandEvent&)
{
    const wxString path = ChooseFile(false, this);
    // An empty path means the user cancelled the file dialog.
    if (path.empty() || !m_Grid)
        return;
    m_Grid->ImportFile(path.utf8_str());
}

void tagedit::OnCsvWriteClick(wxCommandEvent&)
{
    const wxString path = ChooseFile(true, nullptr);
    if (path.empty() || !m_Grid || !m_Grid->Table() || !m_Grid->Table()->List())
        return;
    CTagList_SaveCsv(*m_Grid->Table()->List(), path);
}

void tagedit::OnPrint(wxCommandEvent&)
{
    if (!m_Grid)
        return;
    const wxString title = wxString::Format("Ladder [%s]", m_Title);
    wxPrintDialogData data(ViewPrintData());
    wxPrinter printer(&data);
    CTagPrintout printout(m_Grid, title);
    // The last argument brings up the print dialog. A false result covers both failure and
    // cancelling, which GetLastError tells apart below.
    if (printer.Print(this, &printout, true)) {
        // The chosen printer settings are kept for the next print only after a successful job.
        ViewPrintData() = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        OwnLabelMessageBox(_("There was a problem printing.\nPerhaps your current printer is not set correctly?"),
                           _("Printing"), wxOK, this);
    } else {
        OwnLabelMessageBox(_("You canceled printing"), _("Printing"), wxOK, this);
    }
}

void tagedit::OnPrintPreview(wxCommandEvent&)
{
    if (!m_Grid)
        return;
    const wxString title = wxString::Format("Ladder [%s]", m_Title);
    wxPrintDialogData data(ViewPrintData());
    // The preview owns both printouts: the first draws the pages on screen, the second serves
    // printing from the preview window.
    auto* preview = new wxPrintPreview(new CTagPrintout(m_Grid, title), new CTagPrintout(m_Grid, title), &data);
    if (!preview->IsOk()) {
        // Deleting the preview frees its printouts too.
        delete preview;
        OwnLabelMessageBox(_("There was a problem previewing.\nPerhaps your current printer is not set correctly?"),
                           _("Previewing"), wxOK, this);
        return;
    }
    ShowViewPreviewFrame(preview, this, title);
}

void tagedit::OnGridChanged(wxCommandEvent&)
{
    Layout();
    if (m_Grid)
        m_Grid->ForceRefresh();
}

void tagedit::OnTableChanged(wxCommandEvent&)
{
    // The handler is bound to wxID_ANY, so a choice event from any control that reaches the page
    // marks it modified.
    m_Flags |= WidgetsPage_Modified;
}
