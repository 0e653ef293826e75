/*
 * Builds the page that edits an input filter block as a grid of drop-down lists, one per byte.
 * CreateControls lays out the grid, CollectChoices takes the lists back out of it into m_choices,
 * and LoadFromDoc then shows the stored block through SetChoices. Apply goes the other way, from
 * GetChoices through WriteBlock, and then refills the compiler's parameter head. m_shown links the
 * two directions: it holds the codes last loaded, for lists that end up without a selection.
 */
#include "config/controller/gui/InputFilterPage.h"

#include <new>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ladder/compiler/ParamHead.h"

wxBEGIN_EVENT_TABLE(inputfillter, ControllerPage)
    EVT_BUTTON(wxID_APPLY, inputfillter::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, inputfillter::OnUpdateApply)
    EVT_CHOICE(wxID_ANY, inputfillter::OnChoiceChanged)
    EVT_BUTTON(wxID_DEFAULT, inputfillter::OnDefaultClick)
wxEND_EVENT_TABLE()

inputfillter::inputfillter(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("inputfillter"))
{
}

_WidgetsPage* inputfillter::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) inputfillter(parent, id, blockId, param);
}

void inputfillter::CreateControls()
{
    const wxArrayString& texts = FilterCode_Texts();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(TitleRow(_("Input fillter set."), 320,
                      {{wxID_DEFAULT, wxTRANSLATE("Default")}, {wxID_APPLY, wxTRANSLATE("&Apply")}}));
    m_apply = static_cast<wxButton*>(FindWindow(wxID_APPLY));

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Input fillter"));
    wxWindow* box = group->GetStaticBox();
    m_grid = new wxFlexGridSizer(5);
    m_grid->AddSpacer(0);
    m_grid->Add(new wxStaticText(box, wxID_STATIC, _("4bit (ms)")), 0, wxALL, 5);
    m_grid->AddSpacer(20);
    m_grid->AddSpacer(0);
    m_grid->Add(new wxStaticText(box, wxID_STATIC, _("4bit (ms)")), 0, wxALL, 5);
    for (size_t i = 0; i < InputFilterBytes; ++i) {
        // A row of the five-column grid is label, list, gap, label, list. The gap goes in before
        // odd bytes, so bytes 0 and 1 fill the first row and byte 2 starts the second.
        if (i % 2)
            m_grid->AddSpacer(20);
        m_grid->Add(new wxStaticText(box, wxID_STATIC, _(InputFilter_Labels()[i])), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* choice = new wxChoice(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(150, -1)), texts, 0,
                                    wxDefaultValidator, "choice");
        choice->SetSelection(FilterCode_None);
        m_grid->Add(choice, 0, wxALL, 5);
    }
    group->Add(m_grid);
    top->Add(group, 0, wxALL, 5);
    SetSizer(top);
    CollectChoices();
    LoadFromDoc();
}

void inputfillter::CollectChoices()
{
    size_t n = 0;
    // Children come in the order they were added, so the n-th list found edits byte n. Spacers
    // have no window, and labels are passed over by name.
    for (wxSizerItem* item : m_grid->GetChildren()) {
        wxWindow* w = item->GetWindow();
        if (w && w->GetName() == "choice" && n < m_choices.size())
            m_choices[n++] = static_cast<wxChoice*>(w);
    }
}

void inputfillter::GetChoices(InputFilterBlock& block) const
{
    for (size_t i = 0; i < InputFilterBytes; ++i)
        block[i] = FilterCode_OfSelection(m_choices[i]->GetSelection(), m_shown[i]);
}

void inputfillter::SetChoices(const InputFilterBlock& block)
{
    // Renewed with the selections, because GetChoices falls back on m_shown[i] when list i has no
    // selection.
    m_shown = block;
    for (size_t i = 0; i < InputFilterBytes; ++i)
        m_choices[i]->SetSelection(FilterCode_Selection(block[i]));
}

void inputfillter::ResetChoices()
{
    for (wxChoice* c : m_choices)
        c->SetSelection(FilterCode_None);
}

void inputfillter::LoadFromDoc()
{
    InputFilterBlock block{};
    // The first entry is null until CreateControls has collected the lists, so a load before that
    // does nothing.
    if (!m_choices[0] || !ReadBlock(block.data()))
        return;
    Reload([&] { SetChoices(block); });
}

bool inputfillter::Apply()
{
    if (!m_choices[0])
        return false;
    InputFilterBlock block;
    GetChoices(block);
    const bool written = WriteBlock(block.data());
    // Refilled after the write, whether or not that succeeded; the result reports the write alone.
    compile_FillDevParamHead();
    return written;
}

void inputfillter::OnChoiceChanged(wxCommandEvent& event)
{
    MarkModified(event, true);
}

void inputfillter::OnDefaultClick(wxCommandEvent&)
{
    ResetChoices();
    SetModified(true);
}
