/*
 * Runs JSON texts through the parse test and shows the answers. The texts live in the shared list
 * behind JsonTest_Texts, not in the dialog: adding, opening and deleting change that list first,
 * then JsonTest_FillList rebuilds the control from it. Row i of the control therefore stands for
 * text i, and both activation and deletion index the texts by row. File names come from a selector
 * that an installed chooser can replace.
 */
#include "config/gui/benches/DlgJsonParseTest.h"

#include <utility>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"
#include "config/mqtt/JsonParseTest.h"
#include "support/gui/OpenFileDialogs.h"

namespace {

JsonTestFileChooser g_jsonFileChooser;

// An installed chooser answers both questions and is told only whether it is a save. An empty path
// means the choice was cancelled, and both callers then do nothing.
wxString ChooseJsonFile(wxWindow* parent, bool save)
{
    if (g_jsonFileChooser)
        return g_jsonFileChooser(save);
    if (save)
        return wxFileSelector(_("Save as"), wxString(), wxString(), "txt", "*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return OpenFileSelector(_("Open"), wxString(), wxString(), "txt", "*.txt", wxFD_OPEN, parent);
}

} // namespace

JsonTestFileChooser InstallJsonTestFileChooser(JsonTestFileChooser chooser)
{
    return std::exchange(g_jsonFileChooser, std::move(chooser));
}

void JsonTest_FillList(wxListCtrl* list)
{
    // True on the first fill, when the control has no column yet. Later fills keep the column, and
    // with it any width the user has set.
    if (list->GetColumnCount() != 1) {
        list->ClearAll();
        list->InsertColumn(0, _("json text"), wxLIST_FORMAT_LEFT, 100 * list->GetTextExtent("W").GetWidth());
    }
    list->DeleteAllItems();
    const wxArrayString& texts = JsonTest_Texts();
    // Inserting at the current count appends, which keeps rows in the order of the texts.
    for (size_t i = 0; i < texts.size(); ++i)
        list->InsertItem(list->GetItemCount(), texts[i]);
}

wxIMPLEMENT_DYNAMIC_CLASS(dlg_json_parse_test, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_json_parse_test, DialogBase)
    EVT_LIST_ITEM_ACTIVATED(ID_LIST, dlg_json_parse_test::OnItemActivated)
    EVT_BUTTON(ID_SAVE, dlg_json_parse_test::OnSave)
    EVT_BUTTON(ID_OPEN, dlg_json_parse_test::OnOpen)
    EVT_BUTTON(ID_DELETE, dlg_json_parse_test::OnDelete)
    EVT_BUTTON(ID_ADD, dlg_json_parse_test::OnAdd)
wxEND_EVENT_TABLE()

dlg_json_parse_test::dlg_json_parse_test(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// The control pointers have no initial values in the class, so both constructors come through
// here. The default one leaves them null until Create builds the controls.
void dlg_json_parse_test::Init()
{
    m_Output = nullptr;
    m_List = nullptr;
    m_Input = nullptr;
    m_Formatted = nullptr;
    m_SaveButton = nullptr;
}

bool dlg_json_parse_test::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    // The controls are built by the callback, at the point where CreateFromSizer calls it.
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_json_parse_test::OnAdd(wxCommandEvent&)
{
    if (!m_Input->GetValue().empty())
        JsonTest_Texts().Add(JsonTest_StripText(m_Input->GetValue()));
    JsonTest_FillList(m_List);
}

void dlg_json_parse_test::OnOpen(wxCommandEvent&)
{
    const wxString path = ChooseJsonFile(this, false);
    if (path.empty())
        return;
    wxArrayString lines;
    // The old texts are cleared only once the file has yielded lines, so a cancelled choice, a
    // failed read or an empty file leaves the list as it was.
    if (!JsonTest_ReadLines(path, lines) || lines.empty())
        return;
    wxArrayString& texts = JsonTest_Texts();
    texts.clear();
    for (const wxString& line : lines)
        if (!line.empty())
            texts.Add(line);
    JsonTest_FillList(m_List);
}

void dlg_json_parse_test::OnSave(wxCommandEvent&)
{
    const wxString path = ChooseJsonFile(this, true);
    if (!path.empty())
        JsonTest_WriteTexts(path, JsonTest_Texts());
}

void dlg_json_parse_test::OnDelete(wxCommandEvent&)
{
    wxArrayString& texts = JsonTest_Texts();
    // Goes from the last row up, because a removal shifts every later text down by one. With a, b,
    // c, d and rows 1 and 3 checked, d goes first, then b, leaving a and c.
    for (long i = m_List->GetItemCount() - 1; i >= 0; --i)
        if (m_List->IsItemChecked(i) && static_cast<size_t>(i) < texts.size())
            texts.RemoveAt(static_cast<size_t>(i));
    // Only the texts have shrunk so far, so unequal counts mean something was deleted. If nothing
    // was, skipping the refill keeps the rows as they are.
    if (static_cast<size_t>(m_List->GetItemCount()) != texts.size())
        JsonTest_FillList(m_List);
}

void dlg_json_parse_test::ActivateItem(long index)
{
    const wxArrayString& texts = JsonTest_Texts();
    // Also turns away the -1 that wxWidgets uses for "no item".
    if (index < 0 || static_cast<size_t>(index) >= texts.size())
        return;
    m_Output->Clear();
    const wxString& entry = texts[static_cast<size_t>(index)];
    m_LastTest = JsonTest_TextOfTest(entry, m_Formatted->GetValue());
    // ChangeValue, unlike SetValue, sends no text event.
    m_Output->ChangeValue(JsonTest_Run(entry, m_Formatted->GetValue()));
}

void dlg_json_parse_test::OnItemActivated(wxListEvent& event)
{
    ActivateItem(event.GetIndex());
}
