/*
 * Builds the main frame's status bar and keeps its fields fitted to the window width. The
 * constructor measures sample texts into g_StatusWidths, makes the LED button and widens its field
 * if needed. From then on these widths are the wanted ones: FitFields derives the widths in use
 * from them at each size change, and CentreLed then places the button in its field. The setters
 * put text into single fields, or a tooltip on the LED.
 */
#include "app/gui/frame/MainStatusBar.h"

#include <algorithm>
#include <cstdint>

#include <wx/dcclient.h>
#include <wx/frame.h>

#include "app/gui/frame/StandInWindows.h"

// In wxWidgets a negative width marks a field that takes a share of the space left over, here the
// text field. The zeros are filled in by the constructor.
int g_StatusWidths[StatusField::Count] = {-1, 0, 0, 0, 0, 0, 30, 0};

namespace {
// The least width of the text field, in device-independent pixels, that the
// other fields give way to.
constexpr int kLeastTextWidth = 100;
} // namespace

// Shrinks the fixed text fields in proportion when the bar can't hold them beside the LED and the
// least text width. With fields totalling 1000, an LED of 30, leastText 100 and a bar of 730, room
// is 600, so a field of 200 becomes 120. Division rounds down, so the sum never exceeds room; in a
// bar too narrow for LED and least text, room is 0 and these fields vanish.
StatusWidthList StatusWidths_ForBar(const StatusWidthList& measured, int barWidth, int leastText)
{
    int texts = 0;
    for (int i = 0; i < StatusField::Count; ++i)
        if (i != StatusField::Text && i != StatusField::Led)
            texts += std::max(0, measured[i]);
    const int led = std::max(0, measured[StatusField::Led]);
    // The test for zero also keeps the division below from dividing by zero.
    if (texts == 0 || texts + led + leastText <= barWidth)
        return measured;
    const int room = std::max(0, barWidth - led - leastText);
    StatusWidthList fitted = measured;
    // The product is formed in 64 bits so that it can't overflow an int.
    for (int i = 0; i < StatusField::Count; ++i)
        if (i != StatusField::Text && i != StatusField::Led)
            fitted[i] = int(int64_t(std::max(0, measured[i])) * room / texts);
    return fitted;
}

wxBEGIN_EVENT_TABLE(CMainStatusBar, wxStatusBar)
    EVT_SIZE(CMainStatusBar::OnSize)
    EVT_BUTTON(wxID_ANY, CMainStatusBar::OnLedClick)
wxEND_EVENT_TABLE()

CMainStatusBar::CMainStatusBar(wxFrame* frame)
    : wxStatusBar(frame, wxID_ANY, wxSTB_DEFAULT_STYLE, "statusBar")
{
    // Sample texts of the widest contents.
    const struct {
        int field;
        const char* sample;
    } samples[] = {
        {StatusField::Device, "Device:KavelDAM_Test_ALL_XXXX"},
        {StatusField::PlcCore, "PlcCore:KavelV1XXXXX"},
        {StatusField::Block, "程序块999XXX"},
        {StatusField::Position, "行99,列99,XXX"},
        {StatusField::Traffic, "tx:999999,rx:999999,err:99999XXX"},
        {StatusField::RunState, "KavelV1运行中:0.1msXXXX"},
    };
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Measured in the bar's own font, with 4 pixels to spare.
    for (const auto& s : samples)
        g_StatusWidths[s.field] = dc.GetTextExtent(wxString::FromUTF8(s.sample)).x + 4;
    g_StatusWidths[StatusField::Text] = -1;
    g_StatusWidths[StatusField::Led] = 30;
    SetFieldsCount(StatusField::Count, g_StatusWidths);

    m_led = ShellWindows().makeStatusLed(this);
    // The LED's field is 30 pixels wide, or as wide as the LED and the
    // field's border where that is more; the bar is as tall as the LED too.
    if (m_led) {
        const wxSize led = m_led->Window()->GetSize();
        if (led.x + 2 * GetBorderX() > g_StatusWidths[StatusField::Led]) {
            g_StatusWidths[StatusField::Led] = led.x + 2 * GetBorderX();
            SetStatusWidths(StatusField::Count, g_StatusWidths);
        }
        SetMinHeight(led.y + 2 * GetBorderY());
    }
    // Must come after the LED's width is settled, since it reads g_StatusWidths.
    FitFields();
}

CMainStatusBar::~CMainStatusBar() = default;

void CMainStatusBar::SetDevice(const wxString& name)
{
    SetStatusText(name.empty() ? wxString("Device: None") : "Device:" + name, StatusField::Device);
}

void CMainStatusBar::SetPlcCore(const wxString& text)
{
    SetStatusText(text.empty() ? wxString() : "PlcCore:" + text, StatusField::PlcCore);
}

void CMainStatusBar::SetBlockText(const wxString& text)
{
    SetStatusText(text, StatusField::Block);
}

void CMainStatusBar::SetPositionText(const wxString& text)
{
    SetStatusText(text, StatusField::Position);
}

// Sets the field only when the text differs, so repeated reports of the same counts cause no
// update.
void CMainStatusBar::SetTrafficText(const wxString& text)
{
    if (GetStatusText(StatusField::Traffic) != text)
        SetStatusText(text, StatusField::Traffic);
}

void CMainStatusBar::SetRunStateText(const wxString& text)
{
    SetStatusText(text, StatusField::RunState);
}

// The link state has no field of its own; it shows as the LED's tooltip, and without an LED it is
// dropped.
void CMainStatusBar::SetLinkText(const wxString& text)
{
    if (m_led)
        m_led->Window()->SetToolTip(text);
}

void CMainStatusBar::SetLedBlink(bool on)
{
    if (m_led)
        m_led->SetBlink(on);
}

void CMainStatusBar::CentreLed()
{
    if (!m_led)
        return;
    wxRect field;
    if (!GetFieldRect(StatusField::Led, field))
        return;
    wxWindow* button = m_led->Window();
    const wxSize size = button->GetSize();
    // For a field at x 700, 30 wide, and a button 16 wide, x is 700 + 15 - 8 = 707. The flag makes
    // a computed -1 count as a real coordinate instead of "keep the current one".
    button->SetSize(field.x + field.width / 2 - size.x / 2, field.y + field.height / 2 - size.y / 2, size.x, size.y,
                    wxSIZE_ALLOW_MINUS_ONE);
}

// Starts from the measured widths, not the current ones, so fields shrunk in a narrow window grow
// back when it widens. Widths are set, all together, only if at least one differs.
void CMainStatusBar::FitFields()
{
    StatusWidthList measured;
    std::copy(std::begin(g_StatusWidths), std::end(g_StatusWidths), measured.begin());
    // The library lays the fields out beside the size grip, where it shows one.
    const int width = GetClientSize().x - (ShowsSizeGrip() ? GetSizeGripRect().width : 0);
    const StatusWidthList fitted = StatusWidths_ForBar(measured, width, FromDIP(kLeastTextWidth));
    for (int i = 0; i < StatusField::Count; ++i)
        if (GetStatusWidth(i) != fitted[i]) {
            SetStatusWidths(StatusField::Count, fitted.data());
            return;
        }
}

void CMainStatusBar::OnSize(wxSizeEvent& event)
{
    // Fitting comes first because it can move the LED's field; Skip then lets the base class
    // handle the size event too.
    FitFields();
    CentreLed();
    event.Skip();
}

void CMainStatusBar::OnLedClick(wxCommandEvent& event)
{
    // The event table takes button events of any id, so the sender is compared with the LED's
    // window.
    if (m_led && event.GetEventObject() == m_led->Window())
        m_led->OnClicked(GetParent());
}
