/*
 * Shows the link state as a picture button: a timer steps through the blink frames while on line,
 * and one fixed frame shows while off line. SetBlink switches between the two, and the click and
 * timer handlers act on the flag it keeps.
 */
#include "app/gui/menus/StatusLedButton.h"

#include <memory>

#include <wx/menu.h>

#include "app/gui/menus/MenuBuilders.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

wxBEGIN_EVENT_TABLE(CStatusLedButton, wxBitmapButton)
    EVT_CONTEXT_MENU(CStatusLedButton::OnContextMenu)
    EVT_TIMER(wxID_ANY, CStatusLedButton::OnTimer)
wxEND_EVENT_TABLE()

CStatusLedButton::CStatusLedButton(wxWindow* parent, wxWindowID id)
    : wxBitmapButton(parent, id, wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBU_NOTEXT,
                     wxDefaultValidator, "button"),
      m_timer(this)
{
    for (int frame = 0; frame < kStatusLedFrameCount; ++frame)
        m_frames[frame] = ImageXpm_ToBitmap(myXpm_ButtonBar(StatusLed_FrameImage(frame)), 16, this);
    ShowFrame(kStatusLedOffFrame);
    // 22 by 22 at least; the toolkit's button frame around the picture may need more.
    InvalidateBestSize();
    wxSize size = FromDIP(wxSize(22, 22));
    size.IncTo(GetBestSize());
    SetInitialSize(size);
}

CStatusLedButton::~CStatusLedButton()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
}

void CStatusLedButton::ShowFrame(int frame)
{
    m_shown = frame;
    if (m_frames[frame].IsOk())
        SetBitmapLabel(m_frames[frame]);
}

void CStatusLedButton::SetBlink(bool on)
{
    // Repeating the current state does nothing, so the animation is not thrown back to its first
    // frame.
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        ShowFrame(0);
        m_timer.Start(kStatusLedBlinkMs);
    } else {
        ShowFrame(kStatusLedOffFrame);
        m_timer.Stop();
    }
    Refresh(true);
}

void CStatusLedButton::OnTimer(wxTimerEvent&)
{
    if (m_on) {
        ShowFrame(StatusLed_BlinkTick());
        Refresh();
    } else if (StatusLed_OffTick()) {
        // While off line, a tick redraws the off frame only when StatusLed_OffTick answers true.
        ShowFrame(kStatusLedOffFrame);
        Refresh();
    }
}

void CStatusLedButton::OnContextMenu(wxContextMenuEvent& event)
{
    std::unique_ptr<wxMenu> menu(MakeMenu_PcCommPopup());
    if (!menu)
        return;
    wxPoint at = event.GetPosition();
    // The event carries screen coordinates and PopupMenu wants the button's own: (500, 700) over a
    // button at (480, 690) becomes (20, 10). A menu opened from the keyboard has the default
    // position, which must pass unchanged.
    if (at != wxDefaultPosition)
        at -= GetScreenPosition();
    PopupMenu(menu.get(), at);
}

void CStatusLedButton::OnClicked(wxWindow* window)
{
    if (!m_on)
        PostPcCommSetCommand(window);
}
