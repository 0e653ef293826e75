/*
 * Looks into a tag hash image, which is either built from the attached tag table or loaded from a
 * file; the m_Ext box chooses between them. Lookup, listing and exports take their image from
 * GetSelectedHash, which returns null when the chosen source has none. The built image is made on
 * first need and then kept. HashList_Fill keeps m_Rows parallel to the list, so an activated row
 * leads back to its key and on to ShowTag.
 */
#include "config/gui/tagedit/DlgHashTest.h"

#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"
#include "config/shell/ConfigShell.h"
#include "config/gui/benches/DlgJsonParseTest.h"
#include "config/gui/benches/DlgTagTestData.h"
#include "config/gui/HashFilesCommand.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/tag/HashFiles.h"
#include "config/tag/HashImage.h"
#include "config/tag/MemString.h"
#include "config/tag/TagModel.h"
#include "support/gui/FitToSizer.h"
#include "support/gui/OpenFileDialogs.h"

namespace {

// While this is set, it answers in place of the real file dialogs.
HashTestFileChooser g_hashTestChooser;

// Returns the chosen path; callers take an empty one as a cancelled dialog. Saving asks before an
// existing file is replaced.
wxString ChooseHashFile(wxWindow* parent, const wxString& title, const wxString& ext, const wxString& wildcard,
                        bool save)
{
    if (g_hashTestChooser)
        return g_hashTestChooser(title, ext, wildcard, save);
    if (save)
        return wxFileSelector(title, wxString(), wxString(), ext, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return OpenFileSelector(title, wxString(), wxString(), ext, wildcard, wxFD_OPEN, parent);
}

} // namespace

HashTestFileChooser InstallHashTestFileChooser(HashTestFileChooser chooser)
{
    // Hands back the previous chooser, so a caller can put it back afterwards.
    return std::exchange(g_hashTestChooser, std::move(chooser));
}

dlghashtest::dlghashtest(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style)
{
    CreateControls();
    // The null image only sets up the columns; rows come later, through SetTagTable or the analyse
    // button.
    HashList_Fill(m_List, nullptr, m_Rows);
    FitToSizerAndCentre(this);
    Bind(wxEVT_BUTTON, &dlghashtest::OnFind, this, ID_FIND);
    Bind(wxEVT_BUTTON, &dlghashtest::OnLoad, this, ID_LOAD);
    Bind(wxEVT_BUTTON, &dlghashtest::OnSave, this, ID_SAVE);
    Bind(wxEVT_BUTTON, &dlghashtest::OnToText, this, ID_TO_TXT);
    Bind(wxEVT_BUTTON, &dlghashtest::OnToC, this, ID_TO_C);
    Bind(wxEVT_BUTTON, &dlghashtest::OnFilesToC, this, ID_FILES_TO_C);
    Bind(wxEVT_BUTTON, &dlghashtest::OnAnalyse, this, ID_ANALYSE);
    Bind(wxEVT_BUTTON, &dlghashtest::OnTestData, this, ID_TEST_DATA);
    Bind(wxEVT_BUTTON, &dlghashtest::OnJsonParse, this, ID_JSON_PARSE);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &dlghashtest::OnActivated, this, ID_LIST);
    // Only these buttons have a condition in OnUpdate; the others get no update handler.
    for (int id2 : {ID_FIND, ID_LOAD, ID_ANALYSE, ID_SAVE, ID_TO_TXT, ID_TO_C})
        Bind(wxEVT_UPDATE_UI, &dlghashtest::OnUpdate, this, id2);
}

void dlghashtest::SetTagTable(CTagGridTable* table)
{
    m_pTable = table;
    Analyse();
}

const uint8_t* dlghashtest::GetSelectedHash()
{
    // The pointer returned here or below points into a member vector, so it is good only until
    // that vector changes, for instance by the next load.
    if (m_Ext->GetValue())
        return m_LoadedHash.empty() ? nullptr : m_LoadedHash.data();
    if (!m_TagHashBuilt && m_pTable && m_pTable->List()) {
        // Set before the attempt, so a failed build is not repeated each time OnUpdate asks for
        // the image.
        m_TagHashBuilt = true;
        // A nonzero result counts as failure; the vector is emptied so that callers get null and
        // not a partial image.
        if (m_pTable->List()->MakeHash(m_TagHash) != 0)
            m_TagHash.clear();
    }
    return m_TagHash.empty() ? nullptr : m_TagHash.data();
}

void dlghashtest::Analyse()
{
    // Without an image the rows already shown stay.
    if (const uint8_t* image = GetSelectedHash())
        HashList_Fill(m_List, image, m_Rows);
}

void dlghashtest::ShowTag(const wxString& name)
{
    const uint8_t* image = GetSelectedHash();
    if (!image)
        return;
    const std::string key = name.utf8_string();
    const uint8_t* value = HashFile_Find(key.c_str(), image);
    // A name the image lacks empties the value field, so the previous tag's text does not linger.
    m_Value->ChangeValue(value ? wxString::FromUTF8(TagDesc_ToText(reinterpret_cast<const char*>(value))) : wxString());
    m_Output->ChangeValue(TagJsonPreview_TagOutput(name, image, g_TagDataMode && ConfigShell().DevMode()));
}

void dlghashtest::ActivateRow(long row)
{
    // Rows without a key have nothing to look up and are ignored.
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size() || m_Rows[static_cast<size_t>(row)].key.empty())
        return;
    const wxString key = wxString::FromUTF8(m_Rows[static_cast<size_t>(row)].key);
    m_TagField->ChangeValue(key);
    ShowTag(key);
}

void dlghashtest::OnActivated(wxListEvent& event)
{
    ActivateRow(event.GetIndex());
}

void dlghashtest::OnFind(wxCommandEvent&)
{
    ShowTag(m_TagField->GetValue());
}

void dlghashtest::OnLoad(wxCommandEvent&)
{
    const wxString path = ChooseHashFile(this, _("Open"), "hash", "*.hash", false);
    if (path.empty())
        return;
    // Loaded into a local first, so an empty result keeps the image loaded before. The list still
    // shows its old rows until Analyse runs.
    std::vector<uint8_t> image = HashFile_Load(path);
    if (!image.empty())
        m_LoadedHash = std::move(image);
}

void dlghashtest::OnSave(wxCommandEvent&)
{
    const wxString path = ChooseHashFile(this, _("Save as"), "hash", "*.hash", true);
    // The save button is enabled only with m_Ext off and a built image present, so it is the built
    // image that gets written.
    if (!path.empty())
        HashFile_Save(HashPath_WithEnding(path, ".hash"), GetSelectedHash());
}

void dlghashtest::OnToText(wxCommandEvent&)
{
    const wxString path = ChooseHashFile(this, _("Save as"), "txt", "*.txt", true);
    // OnUpdate enables this button only while GetSelectedHash returns an image.
    if (!path.empty())
        HashFile_SaveText(HashPath_WithEnding(path, ".txt"), GetSelectedHash());
}

void dlghashtest::OnToC(wxCommandEvent&)
{
    const wxString path = ChooseHashFile(this, _("Save as"), "c", "*.c", true);
    const uint8_t* image = GetSelectedHash();
    if (path.empty() || !image)
        return;
    wxString text;
    HashFile_ToC(image, text, 0);
    wxFile file;
    // The true replaces an existing file. The mode bits give the owner read and write and everyone
    // else read, and the text is written as UTF-8 only if the file could be created.
    if (file.Create(HashPath_WithEnding(path, ".c"), true, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IROTH))
        file.Write(text, wxConvUTF8);
}

void dlghashtest::OnFilesToC(wxCommandEvent&)
{
    HashFiles_2c();
}

void dlghashtest::OnAnalyse(wxCommandEvent&)
{
    Analyse();
}

void dlghashtest::OnTestData(wxCommandEvent&)
{
    dlg_tag_test_data dialog(this, 10000, _("Json tag test data set"), wxDefaultPosition, FromDIP(wxSize(400, 300)));
    dialog.ShowModal();
}

void dlghashtest::OnJsonParse(wxCommandEvent&)
{
    auto* dialog = new dlg_json_parse_test(this, 10000, _("dlg_json_parse_test"), wxDefaultPosition,
                                           FromDIP(wxSize(400, 300)));
    dialog->ShowModal();
    dialog->Destroy();
}

void dlghashtest::OnUpdate(wxUpdateUIEvent& event)
{
    const bool ext = m_Ext->GetValue();
    switch (event.GetId()) {
    // GetSelectedHash may build the image right here, on the first update event after a table is
    // attached.
    case ID_FIND: event.Enable(!m_TagField->GetValue().empty() && GetSelectedHash()); break;
    case ID_LOAD: event.Enable(ext); break;
    // With m_Ext off a table is enough, because Analyse builds its image on demand; with it on, a
    // file must have been loaded.
    case ID_ANALYSE: event.Enable(ext ? !m_LoadedHash.empty() : (!m_TagHash.empty() || m_pTable)); break;
    // Looks at m_TagHash directly, so this test itself never starts a build.
    case ID_SAVE: event.Enable(!ext && !m_TagHash.empty()); break;
    case ID_TO_TXT:
    case ID_TO_C: event.Enable(GetSelectedHash() != nullptr); break;
    default: break;
    }
}

void HashList_Fill(wxListCtrl* list, const uint8_t* image, std::vector<HashListRow>& rows)
{
    // Columns are made only when there are not three yet, so later refills keep widths the user
    // has dragged.
    if (list->GetColumnCount() != 3) {
        list->ClearAll();
        const int w = list->GetTextExtent("W").GetWidth();
        list->InsertColumn(0, _("index"), wxLIST_FORMAT_LEFT, 4 * w);
        list->InsertColumn(1, _("name"), wxLIST_FORMAT_LEFT, 9 * w);
        list->InsertColumn(2, _("description"), wxLIST_FORMAT_LEFT, 40 * w);
    }
    // Returns before either side is touched, so the list and rows still match each other.
    if (!image)
        return;
    list->DeleteAllItems();
    // rows is replaced together with the list items, and item i shows rows[i]; ActivateRow depends
    // on this.
    rows = HashList_Rows(image, ConfigShell().DevMode());
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = list->InsertItem(static_cast<long>(i), rows[i].index);
        list->SetItem(item, 1, rows[i].name);
        list->SetItem(item, 2, rows[i].description);
    }
}
