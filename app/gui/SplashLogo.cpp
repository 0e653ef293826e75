/*
 * Draws the logo, scales it to the display and shows it in a splash window that ignores clicks and
 * keys until its time is up. CreateSplashScreen runs the chain from picture to window and returns
 * null when there is no picture, so that the caller shows the main frame itself. Otherwise the
 * frame appears from the splash's destructor.
 */
#include "app/gui/SplashLogo.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>

#include "app/gui/ShellApp.h"

CSplashLogo::CSplashLogo(const wxBitmap& bitmap, long splashStyle, int milliseconds, wxWindow* parent,
                         wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxSplashScreen(bitmap, splashStyle, milliseconds, parent, id, pos, size, style)
{
    // The time-out counts from now, when the splash is on screen.
    m_timer.StartOnce(milliseconds);
    // A click on the picture itself is taken here too.
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(GetSplashWindow())}) {
        if (!w)
            continue;
        // A handler that does not call Skip() ends the event there, so it goes no further along
        // this window's handlers.
        const auto ignore = [](wxMouseEvent&) {};
        w->Bind(wxEVT_LEFT_DOWN, ignore);
        w->Bind(wxEVT_RIGHT_DOWN, ignore);
        w->Bind(wxEVT_MIDDLE_DOWN, ignore);
        w->Bind(wxEVT_LEFT_DCLICK, ignore);
        w->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
        w->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    }
}

CSplashLogo::~CSplashLogo()
{
    // A parent that goes (the splash goes with it) is not shown again.
    wxWindow* parent = GetParent();
    // Checks both a parent already in its destructor and one whose Destroy() still waits for idle
    // time.
    if (parent && !parent->IsBeingDeleted() && !wxPendingDelete.Member(parent)) {
        parent->Enable();
        parent->Show();
        parent->Raise();
    }
}

int CSplashLogo::FilterEvent(wxEvent& event)
{
    (void)event;
    // The base class's filter closes the splash on a key or mouse press anywhere in the program.
    // Event_Skip lets the event take its normal way instead.
    return Event_Skip;
}

wxBitmap SplashLogo_Picture()
{
    const int w = 600, h = 300;
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.GradientFillLinear(wxRect(0, 0, w, h), wxColour(18, 52, 96), wxColour(40, 120, 180), wxSOUTH);
    // A rung: two rails, a contact and a coil.
    dc.SetPen(wxPen(wxColour(235, 240, 245), 6));
    dc.DrawLine(60, 60, 60, 200);
    dc.DrawLine(540, 60, 540, 200);
    dc.DrawLine(60, 130, 200, 130);
    dc.DrawLine(230, 130, 370, 130);
    dc.DrawLine(430, 130, 540, 130);
    dc.DrawLine(200, 95, 200, 165);
    dc.DrawLine(230, 95, 230, 165);
    // DrawArc fills its sector with the current brush; a transparent one leaves the gradient
    // visible inside the coil.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Arcs run counter-clockwise from the first point to the second: bottom to top gives the right
    // half, the swapped call the left. Together they make a circle of radius 35 around (400, 130).
    dc.DrawArc(400, 165, 400, 95, 400, 130);
    dc.DrawArc(400, 95, 400, 165, 400, 130);
    dc.SetTextForeground(wxColour(255, 255, 255));
    wxFont font(wxFontInfo(36).Bold());
    dc.SetFont(font);
    const wxString name = "KavelStudio";
    const wxSize text = dc.GetTextExtent(name);
    dc.DrawText(name, (w - text.x) / 2, 215);
    // The bitmap has to leave the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

double SplashLogo_Factor(const wxSize& display, const wxSize& logo)
{
    if (logo.x <= 0 || logo.y <= 0)
        return 0;
    // For a 1920 x 1080 display and a 600 x 300 logo the ratios are 3.2 and 3.6; the smaller,
    // halved, gives 1.6, so the splash becomes 960 x 480.
    const float f = std::min(static_cast<float>(display.x) / static_cast<float>(logo.x),
                             static_cast<float>(display.y) / static_cast<float>(logo.y)) *
                    0.5f;
    return f;
}

wxWindow* CreateSplashScreen(wxWindow* parent)
{
    const wxBitmap logo = SplashLogo_Picture();
    if (!logo.IsOk())
        return nullptr;
    const wxSize display = wxDisplay(0u).GetGeometry().GetSize();
    const wxSize size(static_cast<int>(logo.GetWidth() / logo.GetScaleFactor()),
                      static_cast<int>(logo.GetHeight() / logo.GetScaleFactor()));
    const double f = SplashLogo_Factor(display, size);
    wxImage image = logo.ConvertToImage();
    const int w = static_cast<int>(f * size.x), h = static_cast<int>(f * size.y);
    if (w > 0 && h > 0)
        image.Rescale(w, h, wxIMAGE_QUALITY_NORMAL);
    // Nobody deletes the splash: it destroys itself after its time-out, so the returned pointer is
    // not to be kept beyond that.
    auto* splash = new CSplashLogo(wxBitmap(image), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                                   CSplashLogo::kTimeoutMs, parent, CSplashLogo::kWindowId);
    // Lets the splash be painted before the caller goes on. Without a running event loop the step
    // is skipped.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
    return splash;
}
