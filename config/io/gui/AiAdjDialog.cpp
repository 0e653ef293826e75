/*
 * Shows a station's analogue input registers as text by polling them over the communication link.
 * A one-second timer drives Tick, which reads the groups whose boxes are ticked; the PGA offsets
 * are read on a button click instead. Register reads end up in ReadInto, which builds the request,
 * passes it to Read and spreads the formatted reply over a group's fields. Read and the reference
 * prompt can be replaced through two file-wide hooks shared by all instances of the dialog. Init
 * must run before Create, and the timer starts after the controls exist.
 */
#include "config/io/gui/AiAdjDialog.h"

#include <utility>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "comm/codes/FunctionCodes.h"
#include "comm/link/Rs232.h"
#include "config/InstallPoints.h"
#include "config/io/AiAdjRegisters.h"
#include "support/gui/FitSize.h"

namespace {

// While this is empty, Read goes to the link; the same rule holds for g_prompt and the text
// dialog.
AiAdjRegisterReader g_reader;
AiAdjReferencePrompt g_prompt;
constexpr int kAdjustTickMs = 1000;

// An installed reader replaces the link completely: when it returns false, the link is not tried
// instead.
bool Read(const MbmRequestDesc& desc, uint16_t* words)
{
    return g_reader ? g_reader(desc, words) : comApp_RecordRead(desc, words);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlg_ai_adj, DialogBase);

// The timer is built without an id of its own choosing, so its entry accepts any id. The char hook
// sees a key before the focused field does.
wxBEGIN_EVENT_TABLE(dlg_ai_adj, DialogBase)
    EVT_BUTTON(AiAdjId_ReadPga, dlg_ai_adj::OnReadClick)
    EVT_BUTTON(AiAdjId_LoadPga, dlg_ai_adj::OnInertClick)
    EVT_BUTTON(AiAdjId_ClearPga, dlg_ai_adj::OnInertClick)
    EVT_BUTTON(AiAdjId_AutoPga, dlg_ai_adj::OnInertClick)
    EVT_BUTTON(AiAdjId_Save, dlg_ai_adj::OnInertClick)
    EVT_TIMER(wxID_ANY, dlg_ai_adj::OnTimer)
    EVT_CHAR_HOOK(dlg_ai_adj::OnCharHook)
wxEND_EVENT_TABLE()

AiAdjRegisterReader InstallAiAdjRegisterReader(AiAdjRegisterReader reader)
{
    // The former reader is handed back so that the caller can restore it later; installing an
    // empty one returns to the link.
    return std::exchange(g_reader, std::move(reader));
}

AiAdjReferencePrompt InstallAiAdjReferencePrompt(AiAdjReferencePrompt prompt)
{
    return std::exchange(g_prompt, std::move(prompt));
}

// First half of two-step creation: the pointers are null and the timer is idle until Create is
// called.
dlg_ai_adj::dlg_ai_adj() : m_timer(this)
{
    Init();
}

dlg_ai_adj::dlg_ai_adj(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : m_timer(this)
{
    Init();
    // Create must follow Init, which would otherwise wipe the control pointers that CreateControls
    // has just stored.
    Create(parent, id, caption, pos, size, style);
}

dlg_ai_adj::~dlg_ai_adj()
{
    // No tick may arrive once the fields that Tick uses are being destroyed.
    m_timer.Stop();
}

void dlg_ai_adj::Init()
{
    // Plain pointer arrays start with indeterminate values, and ReadInto relies on null to mean
    // "no field here".
    for (auto* f : {&m_raw, &m_mv, &m_t})
        std::fill(std::begin(*f), std::end(*f), nullptr);
    std::fill(std::begin(m_pga), std::end(m_pga), nullptr);
    m_ref = m_cjcMv = m_cjcT = nullptr;
    m_cjcChannel = nullptr;
    m_rawUpdate = m_mvUpdate = m_tUpdate = m_refUpdate = m_cjcUpdate = nullptr;
}

bool dlg_ai_adj::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void dlg_ai_adj::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // A group of 16 channel fields under "+ 0" .. "+ 7" with its "Updata" box.
    auto channelGroup = [&](const wxString& title, wxTextCtrl** fields, wxCheckBox*& update) {
        auto* box = new wxStaticBox(this, wxID_ANY, title);
        auto* outer = new wxStaticBoxSizer(box, wxHORIZONTAL);
        top->Add(outer, 0, wxALL, 5);
        // Ten columns: a label, eight channels and one closing cell. Each row must add exactly ten
        // items, spacers included, or the cells after it shift.
        auto* grid = new wxFlexGridSizer(10);
        outer->Add(grid, 0, wxALL, 5);
        grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
        for (int i = 0; i < 8; ++i)
            grid->Add(new wxStaticText(box, wxID_STATIC, wxString::Format(_("+ %d"), i)), 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
        for (int row = 0; row < 2; ++row) {
            grid->Add(new wxStaticText(box, wxID_STATIC, row == 0 ? _("CH0 +") : _("CH8 +")), 0,
                      wxALIGN_CENTER | wxALL, 5);
            for (int i = 0; i < 8; ++i) {
                // Row and column give the channel number: column 3 of the "CH8 +" row is fields[1
                // * 8 + 3], channel 11.
                fields[row * 8 + i] =
                    Grown(new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(70, -1))));
                grid->Add(fields[row * 8 + i], 0, wxALIGN_CENTER | wxALL, 5);
            }
            // The group's single check box takes the closing cell of the first row; the second row
            // fills that cell with a spacer.
            if (row == 0) {
                update = new wxCheckBox(box, wxID_ANY, _("Updata"));
                update->SetValue(false);
                grid->Add(update, 0, wxALIGN_CENTER | wxALL, 5);
            } else {
                grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
            }
        }
    };
    channelGroup(_("unsigned short value"), m_raw, m_rawUpdate);
    channelGroup(_("float mV"), m_mv, m_mvUpdate);
    channelGroup(_("float t"), m_t, m_tUpdate);

    auto* pgaBox = new wxStaticBox(this, wxID_ANY, _("PGA Offset"));
    auto* pgaOuter = new wxStaticBoxSizer(pgaBox, wxHORIZONTAL);
    top->Add(pgaOuter, 0, wxALL, 5);
    // Same ten-column scheme as the channel groups, with the Read button in the closing cell.
    auto* pga = new wxFlexGridSizer(10);
    pgaOuter->Add(pga, 0, wxALL, 5);
    pga->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    // The headings are powers of two, from x1 for g = 0 through x8 for g = 3 to x128 for g = 7.
    for (int g = 0; g < 8; ++g)
        pga->Add(new wxStaticText(pgaBox, wxID_STATIC, wxString::Format("x%d", 1 << g)), 0, wxALIGN_CENTER | wxALL, 5);
    pga->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    pga->Add(new wxStaticText(pgaBox, wxID_STATIC, _("PGA offset")), 0, wxALIGN_CENTER | wxALL, 5);
    for (int g = 0; g < 8; ++g) {
        m_pga[g] = Grown(new wxTextCtrl(pgaBox, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(70, -1))));
        pga->Add(m_pga[g], 0, wxALIGN_CENTER | wxALL, 5);
    }
    pga->Add(new wxButton(pgaBox, AiAdjId_ReadPga, _("Read")), 0, wxALIGN_CENTER | wxALL, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxALL, 5);
    auto* refBox = new wxStaticBox(this, wxID_ANY, _("float ref_mV"));
    auto* ref = new wxStaticBoxSizer(refBox, wxHORIZONTAL);
    bottom->Add(ref, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ref->Add(new wxStaticText(refBox, wxID_STATIC, _("ref mV")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_ref = new wxTextCtrl(refBox, AiAdjId_Ref, "2.048");
    ref->Add(m_ref, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_refUpdate = new wxCheckBox(refBox, wxID_ANY, _("Updata"));
    ref->Add(m_refUpdate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* cjcBox = new wxStaticBox(this, wxID_ANY, _("CJC"));
    auto* cjc = new wxStaticBoxSizer(cjcBox, wxHORIZONTAL);
    bottom->Add(cjc, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cjc->Add(new wxStaticText(cjcBox, wxID_STATIC, _("ch")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The limits keep the channel handed to the range functions within 0 to 17.
    m_cjcChannel = new wxSpinCtrl(cjcBox, wxID_ANY, "0", wxDefaultPosition, FromDIP(wxSize(150, -1)),
                                  wxSP_ARROW_KEYS, 0, 17, 0);
    cjc->Add(m_cjcChannel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cjc->Add(new wxStaticText(cjcBox, wxID_STATIC, _("f_mv")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cjcMv = new wxTextCtrl(cjcBox, wxID_ANY);
    cjc->Add(m_cjcMv, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cjc->Add(new wxStaticText(cjcBox, wxID_STATIC, _("ft")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cjcT = new wxTextCtrl(cjcBox, wxID_ANY);
    cjc->Add(m_cjcT, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cjcUpdate = new wxCheckBox(cjcBox, wxID_ANY, _("Updata"));
    cjc->Add(m_cjcUpdate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The buttons' group on a row of its own: beside the others it makes the
    // dialog wider than a screen under GTK's wider fields.
    auto* staticBox = new wxStaticBox(this, wxID_ANY, _("Static"));
    auto* buttons = new wxStaticBoxSizer(staticBox, wxHORIZONTAL);
    top->Add(buttons, 0, wxALL, 5);
    buttons->Add(new wxButton(staticBox, AiAdjId_LoadPga, _("Load_PGA_offset")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(staticBox, AiAdjId_ClearPga, _("Clear_PGA_offset")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(staticBox, AiAdjId_AutoPga, _("Auto_Adj_PGA_offset")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(30, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(staticBox, AiAdjId_Save, _("Save")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // With every box clear, the timer causes no link traffic until the user ticks a group.
    for (wxCheckBox* b : {m_rawUpdate, m_mvUpdate, m_tUpdate, m_refUpdate, m_cjcUpdate})
        b->SetValue(false);
    // Mouse events do not travel up to the parent window, so the dialog's event table would not
    // see this double click; it is bound on the field itself.
    m_ref->Bind(wxEVT_LEFT_DCLICK, &dlg_ai_adj::OnRefDClick, this);
    // Started last because Tick uses the check boxes without testing them for null.
    m_timer.Start(kAdjustTickMs);
}

// Makes one holding-register read and shows the result. The station is asked for on each call, so
// a changed link setting takes effect at the next read. `kind` is an AiAdjBlock value passed as an
// int and selects how the words become texts.
void dlg_ai_adj::ReadInto(uint16_t start, uint16_t count, int kind, wxTextCtrl* const* fields, int n)
{
    MbmRequestDesc desc;
    desc.station = GetLinkStationUid();
    desc.function = FC_READ_HOLDING_REGISTERS;
    desc.start = start;
    desc.quantity = count;
    // The reader gets a bare pointer, so the buffer must hold as many words as desc.quantity asks
    // for.
    std::vector<uint16_t> words(count, 0);
    // A failed read leaves the previous texts standing, so the fields can show older values.
    if (!Read(desc, words.data()))
        return;
    const wxArrayString texts = AiAdj_Texts(static_cast<AiAdjBlock>(kind), words);
    // Stops at the shorter of the field count and the text count; fields without a text keep
    // theirs. ChangeValue, unlike SetValue, raises no text event.
    for (int i = 0; i < n && i < static_cast<int>(texts.size()); ++i)
        if (fields[i])
            fields[i]->ChangeValue(texts[static_cast<size_t>(i)]);
}

void dlg_ai_adj::ReadBlock(AiAdjBlock block, wxTextCtrl* const* fields, int n)
{
    // The range counts registers while `n` counts fields, so the two need not be equal.
    const AiAdjRange r = AiAdj_Range(block);
    ReadInto(r.start, r.count, static_cast<int>(block), fields, n);
}

void dlg_ai_adj::AiAdj_ReadRaw()
{
    ReadBlock(AiAdjBlock::Raw, m_raw, 16);
}

void dlg_ai_adj::AiAdj_ReadFloatMv()
{
    ReadBlock(AiAdjBlock::FloatMv, m_mv, 16);
}

void dlg_ai_adj::AiAdj_ReadFloatT()
{
    ReadBlock(AiAdjBlock::FloatT, m_t, 16);
}

void dlg_ai_adj::AiAdj_ReadRefMv()
{
    // The single field is passed as an array of one.
    ReadBlock(AiAdjBlock::RefMv, &m_ref, 1);
}

void dlg_ai_adj::AiAdj_ReadPgaOffset()
{
    ReadBlock(AiAdjBlock::PgaOffset, m_pga, 8);
}

// Makes two reads for one channel, reusing the millivolt and converted formats of the big groups.
// The channel is taken once so that both reads agree on it. They succeed or fail separately, so
// one field can be newer than the other.
void dlg_ai_adj::AiAdj_ReadCjcChannel()
{
    const int c = m_cjcChannel->GetValue();
    const AiAdjRange mv = AiAdj_CjcMvRange(c), t = AiAdj_CjcTRange(c);
    ReadInto(mv.start, mv.count, static_cast<int>(AiAdjBlock::FloatMv), &m_cjcMv, 1);
    ReadInto(t.start, t.count, static_cast<int>(AiAdjBlock::FloatT), &m_cjcT, 1);
}

// The reads run one after another inside the timer handler, and the window handles no other event
// meanwhile. With all five boxes ticked that is six reads, since the chosen channel needs two.
void dlg_ai_adj::Tick()
{
    if (m_refUpdate->GetValue())
        AiAdj_ReadRefMv();
    if (m_rawUpdate->GetValue())
        AiAdj_ReadRaw();
    if (m_mvUpdate->GetValue())
        AiAdj_ReadFloatMv();
    if (m_tUpdate->GetValue())
        AiAdj_ReadFloatT();
    if (m_cjcUpdate->GetValue())
        AiAdj_ReadCjcChannel();
}

// Changes the text of the field and nothing else; while the reference box is ticked, the next
// successful read overwrites it.
void dlg_ai_adj::EditReference()
{
    wxString text;
    bool ok;
    if (g_prompt) {
        // An installed prompt reports acceptance by its return value, so it may also accept an
        // empty text.
        ok = g_prompt(m_ref->GetValue(), text);
    } else {
        text = wxGetTextFromUser(_("falot, 2.048 V"), wxString::FromUTF8("修改输入"), m_ref->GetValue(), nullptr);
        // wxGetTextFromUser returns an empty string on cancel, so an empty entry counts as
        // cancelled too.
        ok = !text.empty();
    }
    // A cancelled prompt keeps what the field held.
    if (ok)
        m_ref->ChangeValue(text);
}

void dlg_ai_adj::OnReadClick(wxCommandEvent&)
{
    AiAdj_ReadPgaOffset();
}

void dlg_ai_adj::OnInertClick(wxCommandEvent& event)
{
    event.Skip();
}

void dlg_ai_adj::OnTimer(wxTimerEvent&)
{
    Tick();
}

// The window has no Cancel button for the library's Escape to press.
void dlg_ai_adj::OnCharHook(wxKeyEvent& event)
{
    // Plain Escape closes the window; with Shift, Ctrl or Alt held the key goes on as usual.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        Close();
        return;
    }
    // Without this, no other key would reach the fields and typing in them would stop.
    event.Skip();
}

void dlg_ai_adj::OnRefDClick(wxMouseEvent& event)
{
    EditReference();
    // Lets the text control still do its own double-click handling.
    event.Skip();
}

void dlg_ai_adj_Show()
{
    dlg_ai_adj dialog(nullptr);
    dialog.ShowModal();
}

void AiAdj_AppendToolsMenuItem(wxMenu* menu)
{
    if (!menu)
        return;
    menu->Append(ID_AI_ADJ, _("ADJ AI..."));
    // The menu handles its own item before the window it belongs to.
    menu->Bind(wxEVT_MENU, [](wxCommandEvent&) { dlg_ai_adj_Show(); }, ID_AI_ADJ);
}
