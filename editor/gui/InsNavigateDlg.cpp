/*
 * Lets the user pick a ladder instruction on three notebook pages, for contacts, coils and boxes,
 * each leading from a class list to an instruction list to a description. Choosing a class refills
 * the instruction list through FillList, which selects the first row and joins the path of a click
 * in OnInstructionSel, and ShowInstruction then writes the texts. Instruction ids travel as client
 * data of the rows, so OnOK takes its result from the selected row and not from a caption. The
 * control arrays and kPages share one page index.
 */
#include "editor/gui/InsNavigateDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "editor/editing/LadderCommands.h"
#include "editor/picker/InstructionPickerLists.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/operands/LadderContext.h"
#include "support/gui/FitSize.h"
#include "support/text/SourceText.h"

// The list boxes sit deep inside the notebook's panels, but command events travel up to the
// dialog. They are told apart by id alone, so the ids must differ between pages.
wxBEGIN_EVENT_TABLE(CInsNavigateDlg, DialogBase)
    EVT_LISTBOX(PickerId::ContactClass, CInsNavigateDlg::OnContactClass)
    EVT_LISTBOX(PickerId::CoilClass, CInsNavigateDlg::OnCoilClass)
    EVT_LISTBOX(PickerId::BoxClass, CInsNavigateDlg::OnBoxClass)
    EVT_LISTBOX(PickerId::ContactList, CInsNavigateDlg::OnContactSel)
    EVT_LISTBOX(PickerId::CoilList, CInsNavigateDlg::OnCoilSel)
    EVT_LISTBOX(PickerId::BoxList, CInsNavigateDlg::OnBoxSel)
    EVT_BUTTON(wxID_OK, CInsNavigateDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {

// Rows the class and instruction lists show without scrolling.
constexpr int kPickRows = 8;

// The control ids and group captions of one page. A page without a box for the selected
// instruction has -1 for `selected` and a null `selectedBox`.
struct PageIds {
    int selected, classes, list, text;
    const char *selectedBox, *classBox, *listBox;
};

// Indexed by page number, so the rows have to stay in the order of the PickerPage values.
const PageIds kPages[3] = {
    {-1, PickerId::ContactClass, PickerId::ContactList, PickerId::ContactText, nullptr, "触点指令分类", "触点指令列表"},
    {PickerId::CoilSelected, PickerId::CoilClass, PickerId::CoilList, PickerId::CoilText, "选定线圈", "线圈指令分类",
     "线圈指令列表"},
    {PickerId::BoxSelected, PickerId::BoxClass, PickerId::BoxList, PickerId::BoxText, "选定功能", "功能指令分类",
     "功能指令列表"},
};

} // namespace

// A negative model stands for the PLC type of the current ladder context. The model narrows the
// instruction lists in FillList, so it is set before they are filled.
CInsNavigateDlg::CInsNavigateDlg(wxWindow* parent, int model)
    : DialogBase(parent, wxID_ANY, Tr("指令导航"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      model_(model >= 0 ? model : LadderContext().CurPlcType())
{
    CreateControls();
    // Selecting a row from code sends no list box event, so each instruction list is filled by
    // hand next to selecting its class row 0.
    FillContactList(0);
    classList_[PickerPage::Contacts]->SetSelection(0);
    FillCoilList(0);
    classList_[PickerPage::Coils]->SetSelection(0);
    FillBoxList(0);
    classList_[PickerPage::Boxes]->SetSelection(0);
}

void CInsNavigateDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    notebook_ = new wxNotebook(this, PickerId::Notebook, wxDefaultPosition, FromDIP(wxSize(400, 300)), 0, "notebook");
    for (int page = 0; page < PickerPage::Count; ++page) {
        const PageIds& ids = kPages[page];
        auto* panel = new wxPanel(notebook_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (ids.selected < 0) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, wxString());
            // An empty spacer takes the place of the missing box, so the page keeps a left column.
            // No text control is created for it, hence the tests of selected_[page] further down.
            box->Add(80, 100);
            row->Add(box, 0, wxALL, 3);
        } else {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, Tr(ids.selectedBox));
            selected_[page] = new wxTextCtrl(box->GetStaticBox(), ids.selected, wxString(), wxDefaultPosition,
                                             wxSize(80, -1), 0, wxDefaultValidator, "text");
            GrowToBestSize(selected_[page]);
            box->Add(selected_[page], 0, wxALL, 3);
            row->Add(box, 0, wxALL, 3);
        }
        auto* classBox = new wxStaticBoxSizer(wxVERTICAL, panel, Tr(ids.classBox));
        classList_[page] = new wxListBox(classBox->GetStaticBox(), ids.classes, wxDefaultPosition, wxSize(110, 100), 0,
                                         nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
        // This entry is row 0 and the classes follow from row 1. The class handlers pass the row
        // index, not this client data, to InsPicker_Instructions, so sorting or reordering the
        // rows would select other classes.
        classList_[page]->Append(Tr("所有指令"), reinterpret_cast<void*>(static_cast<intptr_t>(1)));
        int position = 2;
        for (const PickerClass& c : InsPicker_Classes(page))
            classList_[page]->Append(wxGetTranslation(wxString::FromUTF8(c.caption)),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(position++)));
        ShowRows(classList_[page], kPickRows);
        classBox->Add(classList_[page], 1, wxEXPAND | wxALL, 3);
        row->Add(classBox, 0, wxALL, 3);
        auto* listBox = new wxStaticBoxSizer(wxVERTICAL, panel, Tr(ids.listBox));
        instList_[page] = new wxListBox(listBox->GetStaticBox(), ids.list, wxDefaultPosition, wxSize(120, 100), 0,
                                        nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
        ShowRows(instList_[page], kPickRows);
        listBox->Add(instList_[page], 1, wxEXPAND | wxALL, 3);
        row->Add(listBox, 0, wxALL, 3);
        column->Add(row, 0, wxALL, 0);
        auto* textBox = new wxStaticBoxSizer(wxVERTICAL, panel, Tr("指令描述"));
        description_[page] = new wxTextCtrl(textBox->GetStaticBox(), ids.text, wxString(), wxDefaultPosition,
                                            wxSize(80, 80), wxTE_MULTILINE, wxDefaultValidator, "text");
        textBox->Add(description_[page], 1, wxEXPAND | wxALL, 3);
        column->Add(textBox, 1, wxEXPAND | wxALL, 3);
        panel->SetSizer(column);
        notebook_->AddPage(panel, wxGetTranslation(InsPicker_PageTitle(page)));
    }
    // Done after the pages are added, since the notebook's best size depends on their contents.
    GrowToBestSize(notebook_);
    top->Add(notebook_, 1, wxEXPAND | wxALL, 5);
    top->Add(CreateOkCancelRow({Tr("确定"), Tr("取消")}), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(top);
}

void CInsNavigateDlg::SelectPage(int page)
{
    // A page number out of range is ignored and the current page stays.
    if (page >= 0 && page < PickerPage::Count)
        notebook_->SetSelection(static_cast<size_t>(page));
}

void CInsNavigateDlg::FillList(int page, int position)
{
    wxListBox* list = instList_[page];
    list->Clear();
    // GetSelection gives -1 when no class is selected; the list then stays empty and the call at
    // the end clears the texts.
    if (position >= 0) {
        // The id is packed into an untyped client pointer, which the list box neither follows nor
        // deletes. It must be read back with GetClientData and never as a client object.
        for (int id : InsPicker_Instructions(page, position, model_))
            list->Append(wxString::FromUTF8(ElemType_NameOf(id)), reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    }
    if (!list->IsEmpty())
        list->SetSelection(0);
    // Called directly because SetSelection raises no event; without it the description would still
    // belong to the previous list.
    OnInstructionSel(page);
}

void CInsNavigateDlg::FillContactList(int position)
{
    FillList(PickerPage::Contacts, position);
}

void CInsNavigateDlg::FillCoilList(int position)
{
    FillList(PickerPage::Coils, position);
}

void CInsNavigateDlg::FillBoxList(int position)
{
    FillList(PickerPage::Boxes, position);
}

void CInsNavigateDlg::OnContactClass(wxCommandEvent& /*event*/)
{
    FillContactList(classList_[PickerPage::Contacts]->GetSelection());
}

void CInsNavigateDlg::OnCoilClass(wxCommandEvent& /*event*/)
{
    FillCoilList(classList_[PickerPage::Coils]->GetSelection());
}

void CInsNavigateDlg::OnBoxClass(wxCommandEvent& /*event*/)
{
    FillBoxList(classList_[PickerPage::Boxes]->GetSelection());
}

void CInsNavigateDlg::OnContactSel(wxCommandEvent& /*event*/)
{
    OnInstructionSel(PickerPage::Contacts);
}

void CInsNavigateDlg::OnCoilSel(wxCommandEvent& /*event*/)
{
    OnInstructionSel(PickerPage::Coils);
}

void CInsNavigateDlg::OnBoxSel(wxCommandEvent& /*event*/)
{
    OnInstructionSel(PickerPage::Boxes);
}

void CInsNavigateDlg::OnInstructionSel(int page)
{
    wxListBox* list = instList_[page];
    const int sel = list->GetSelection();
    // Reached with an empty list, so the texts of the instruction shown before do not linger.
    if (sel == wxNOT_FOUND) {
        if (selected_[page])
            selected_[page]->Clear();
        description_[page]->Clear();
        return;
    }
    ShowInstruction(static_cast<int>(reinterpret_cast<intptr_t>(list->GetClientData(static_cast<unsigned>(sel)))));
}

void CInsNavigateDlg::ShowInstruction(int id)
{
    if (id < ElemType_First || id > ElemType_End)
        return;
    // The page follows from the instruction itself, not from the page on view, and an id that
    // belongs to no page changes nothing.
    const int page = InsPicker_PageOf(id);
    if (page < 0)
        return;
    // ElemType_End passes the range check above but is no instruction to look up, so it gives
    // blank texts.
    const wxString name = wxString::FromUTF8(id < ElemType_End ? ElemType_NameOf(id) : "");
    const wxString text = id < ElemType_End ? ElemType_GetDescription(id) : wxString();
    // ChangeValue, unlike SetValue, sends no text event, so filling the box does not look like
    // typing.
    if (selected_[page])
        selected_[page]->ChangeValue(name);
    description_[page]->ChangeValue(text);
}

void CInsNavigateDlg::OnOK(wxCommandEvent& event)
{
    // Set first, so confirming without a selected instruction yields ElemId::FREE and not the
    // result of an earlier run.
    result_ = ElemId::FREE;
    // Only the page on view counts. The other pages normally have a selected row as well, because
    // FillList selects one.
    const int page = notebook_->GetSelection();
    if (page >= 0 && page < PickerPage::Count) {
        wxListBox* list = instList_[page];
        const int sel = list->GetSelection();
        if (sel != wxNOT_FOUND)
            result_ = static_cast<int>(reinterpret_cast<intptr_t>(list->GetClientData(static_cast<unsigned>(sel))));
    }
    // Skipping passes the click on to the standard OK handling, which closes the dialog, so
    // result_ has to be set before this.
    event.Skip();
}
