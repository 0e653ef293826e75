/*
 * Turns the stored ladder settings, the system colours and the main window's scale and text size
 * into the colours, pens, fonts and metrics that the drawing code reads. Settings are copied into
 * public members by SyncSettings, and UpdateMetrics then derives pixel sizes and pens from them,
 * so a changed setting takes full effect only after the next UpdateMetrics. The file also keeps
 * the process-wide style pointer and lets a style act as the rung model's metrics and text
 * measure.
 */
#include "editor/gui/drawing/LadderViewStyle.h"

#include <utility>
#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "editor/InstallPoints.h"
#include "editor/style/EditorShellValues.h"
#include "editor/style/RungGridSettings.h"
#include "ladder/InstallPoints.h"
#include "ladder/gui/RungTextPainter.h"
#include "support/gui/CanvasColours.h"

namespace {

CLadderViewStyle* g_style = nullptr;

wxColour ToColour(LadderRgb c)
{
    return wxColour(c.r, c.g, c.b);
}

LadderRgb ToRgb(const wxColour& c)
{
    return {c.Red(), c.Green(), c.Blue()};
}

wxColour Lighten(const wxColour& c, int lightness)
{
    return ToColour(LadderRgb_ChangeLightness(ToRgb(c), lightness));
}

// The system colours of the drawings: light ones under a dark appearance.
wxColour System(wxSystemColour id)
{
    return CanvasColour(id);
}

// The projecting cap extends each line end by half the pen width, which closes the corners where
// separately drawn lines meet.
wxPen ProjectingPen(const wxColour& colour, int width)
{
    wxPen pen(colour, width, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_PROJECTING);
    return pen;
}

} // namespace

wxWindow* ILadderStyleHost::GetMainWindow() const
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

double ILadderStyleHost::GetContentScale(wxWindow* window) const
{
    return window ? window->GetContentScaleFactor() : 1.0;
}

CLadderViewStyle* GetLadderViewStyle()
{
    return g_style;
}

// Returns the style installed before, so a caller can put it back. The pointer is only stored
// here; nothing is deleted.
CLadderViewStyle* InstallLadderViewStyle(CLadderViewStyle* style)
{
    return std::exchange(g_style, style);
}

CLadderViewStyle::CLadderViewStyle(ILadderStyleHost* host) : host_(host)
{
    if (!host_)
        host_ = ownHost_ = new ILadderStyleHost;
    SyncSettings();
    // The grids that take the face colour follow the theme; the canvas's own do not.
    faceColour = Lighten(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 120);
    facePen = wxPen(faceColour);
    faceBrush = wxBrush(faceColour);
    faceColour2 = System(wxSYS_COLOUR_BTNFACE);
    faceColour3 = faceColour2;
    greyColour = wxColour(128, 128, 128);

    // UpdateMetrics returns early when there is no main window, so usable pens are built here
    // first.
    const int w0 = static_cast<int>(metrics_.contentScale * 2.0);
    BuildPens(w0);
    powerPen = ProjectingPen(wxColour(128, 255, 128), w0);

    textFont = new wxFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // An alias, not a second font: the destructor must delete only textFont and largeFont.
    textFont2 = textFont;
    largeFont = new wxFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    largeFont->SetPointSize(15);
    measure_ = std::make_unique<CDcTextMeasure>(*textFont);

    UpdateMetrics();
    UpdateShowFlags();
}

// Each global registration is cleared only if it still refers to this object, so destroying an old
// style does not remove one installed since. The casts are needed because the two interfaces are
// separate base subobjects with their own addresses.
CLadderViewStyle::~CLadderViewStyle()
{
    if (g_style == this)
        g_style = nullptr;
    if (&LadderLayoutMetrics() == static_cast<const ILadderMetrics*>(this))
        InstallLadderLayoutMetrics(nullptr);
    if (&LadderTextMeasure() == static_cast<const ILadderTextMeasure*>(this))
        InstallLadderTextMeasure(nullptr);
    delete textFont;
    delete largeFont;
    delete ownHost_;
}

void CLadderViewStyle::SyncSettings()
{
    for (int i = 0; i < COLOR_ID_Count; ++i)
        elemColour[i] = ToColour(settings_.colours[i]);
    contactWidth = settings_.widths[LADDER_WIDTH_Contact];
    compContactWidth = settings_.widths[LADDER_WIDTH_CompContact];
    coilWidth = settings_.widths[LADDER_WIDTH_Coil];
    boxWidth = settings_.widths[LADDER_WIDTH_Box];
    showSymbolSetting = settings_.showSymbol;
}

// System colours go into btnShadowPen, wirePen and btnLightPen, and the pens used for drawing are
// copied from them. Print mode blackens only the copies, which is what lets SetPrintMode return to
// the screen colours.
void CLadderViewStyle::BuildPens(int width)
{
    btnShadowPen = ProjectingPen(System(wxSYS_COLOUR_BTNSHADOW), width);
    wirePen = ProjectingPen(System(wxSYS_COLOUR_WINDOWTEXT), width);
    btnLightPen = ProjectingPen(System(wxSYS_COLOUR_BTNHIGHLIGHT), width);
    thinPen = wxPen(System(wxSYS_COLOUR_WINDOWTEXT), 1);
    shadowPen = btnShadowPen;
    leadPen = wirePen;
    lightPen = btnLightPen;
    // The copies above have just lost their print colour, so it is applied again when metrics are
    // updated during printing.
    if (printMode) {
        shadowPen.SetColour(*wxBLACK);
        leadPen.SetColour(*wxBLACK);
        lightPen.SetColour(*wxBLACK);
    }
}

// Without a main window it returns before changing anything, so the previous values stay in force.
int CLadderViewStyle::UpdateMetrics()
{
    wxWindow* window = host_->GetMainWindow();
    if (!window)
        return 0;
    const double s = host_->GetContentScale(window);

    textColour = textColour2 = elemColour[COLOR_ID_Default];
    symbolColour = elemColour[COLOR_ID_Symbols];
    paramColour = wxColour(0, 0, 0);
    selectColour = System(wxSYS_COLOUR_MENUHILIGHT);
    windowColour = System(wxSYS_COLOUR_WINDOW);
    commentColour = elemColour[COLOR_ID_PouComment];

    lineWidth = LadderLineWidth(s);
    lineWidthCopy = lineWidth;
    // A line width of 2 gives a band of 10, a half band of 5 and a double band of 20. With an odd
    // line width the half rounds down: 3 gives 15 and 7.
    bandHeight = 5 * lineWidth;
    halfBand = bandHeight / 2;
    doubleBand = 10 * lineWidth;

    BuildPens(lineWidth);
    const wxColour flow = Lighten(elemColour[COLOR_ID_Flow_Debug], 160);
    powerBrush = wxBrush(flow, wxBRUSHSTYLE_SOLID);
    // One pixel wide, because it only outlines the filled band; the bracket and frame code widens
    // a copy.
    powerPen = ProjectingPen(flow, 1);

    errorColour = elemColour[COLOR_ID_Error];
    valueColour = elemColour[COLOR_ID_Value_Debug];
    onTextColour = elemColour[COLOR_ID_OnText_Debug];
    for (wxColour& c : elemBackColour)
        c = windowColour;

    // Only the height of this sample and only the width of the number below are used for the
    // metrics.
    const wxSize rowText = window->GetTextExtent(wxString::FromUTF8("初始化颜色"));
    const wxSize number = window->GetTextExtent("9999");
    metrics_ = LadderMetrics_Compute(s, settings_.widths, rowText.y, number.x);
    SetCurrentLadderMetrics(metrics_);
    return 1;
}

void CLadderViewStyle::UpdateShowFlags()
{
    const LadderShowFlags& flags = host_->ShowFlags();
    showDescription = flags.showDescription;
    showWiring = flags.showWiring;
    showSymbol = flags.showNickname;
    showSymbol = showSymbolSetting;
}

// Works on the existing pens without rebuilding them, and does nothing if the mode is unchanged.
void CLadderViewStyle::SetPrintMode(bool print)
{
    if (printMode == print)
        return;
    printMode = print;
    if (print) {
        shadowPen.SetColour(*wxBLACK);
        leadPen.SetColour(*wxBLACK);
        lightPen.SetColour(*wxBLACK);
    } else {
        shadowPen = btnShadowPen;
        leadPen = wirePen;
        lightPen = btnLightPen;
    }
}

// Refreshes the copied colours and widths, but not the metrics or the colours and pens that
// UpdateMetrics derives.
void CLadderViewStyle::LoadSettings(wxConfigBase& config)
{
    LadderStyle_LoadSettings(config, settings_, host_->ShowFlags());
    SyncSettings();
}

void CLadderViewStyle::SaveSettings(wxConfigBase& config) const
{
    LadderStyleSettings saved = settings_;
    saved.showSymbol = showSymbolSetting;
    LadderStyle_SaveSettings(config, saved, host_->ShowFlags());
}

// Ids out of range are ignored. The colour passes through the three-channel settings form, so any
// alpha is dropped. Derived members such as textColour follow at the next UpdateMetrics.
void CLadderViewStyle::SetColour(int id, const wxColour& colour)
{
    if (id < 0 || id >= COLOR_ID_Count)
        return;
    settings_.colours[id] = ToRgb(colour);
    elemColour[id] = ToColour(settings_.colours[id]);
}

wxColour CLadderViewStyle::GetColour(int id) const
{
    return id >= 0 && id < COLOR_ID_Count ? elemColour[id] : wxColour(0, 0, 0);
}

// Stores the clamped width; the pixel widths in metrics_ stay as they were until UpdateMetrics
// runs.
void CLadderViewStyle::SetWidth(int id, long width)
{
    if (id < 0 || id >= LADDER_WIDTH_Count)
        return;
    settings_.widths[id] = LadderWidth_Clamp(id, width);
    SyncSettings();
}

void CLadderViewStyle::SetShowSymbol(bool show)
{
    settings_.showSymbol = show;
    showSymbolSetting = show;
}

void CLadderViewStyle::Install()
{
    InstallLadderLayoutMetrics(this);
    InstallLadderTextMeasure(this);
}

void CLadderViewStyle::Uninstall()
{
    InstallLadderLayoutMetrics(nullptr);
    InstallLadderTextMeasure(nullptr);
}

void CLadderViewStyle::SetTextFont(const wxFont& font)
{
    // An invalid font is ignored. A valid one is assigned into the existing objects, which keeps
    // the textFont2 alias and pointers held elsewhere usable.
    if (!font.IsOk())
        return;
    *textFont = font;
    *largeFont = font;
    largeFont->SetPointSize(15);
    // Text widths and line breaks come from this object, so it is made anew to match the new font.
    measure_ = std::make_unique<CDcTextMeasure>(*textFont);
}

int CLadderViewStyle::InitColumns() const
{
    return G_RUNG_INIT_NUM_COLS;
}

int CLadderViewStyle::InitRows() const
{
    return G_RUNG_INIT_NUM_ROWS;
}

bool CLadderViewStyle::ShowSymbolRows() const
{
    return g_showSymbolRows;
}

// A positive guiTextHeight overrides the measured height. TextExtent bypasses this and always
// reports the measured one.
int CLadderViewStyle::LineHeight() const
{
    return guiTextHeight > 0 ? guiTextHeight : measure_->LineHeight();
}

int CLadderViewStyle::TextWidth(const wxString& text) const
{
    return measure_->TextWidth(text);
}

wxArrayString CLadderViewStyle::SplitLines(const wxString& text, int width) const
{
    return measure_->SplitLines(text, width);
}

wxSize CLadderViewStyle::TextExtent(const wxString& text) const
{
    return {measure_->TextWidth(text), measure_->LineHeight()};
}
