// The one display style of the ladder: colours, widths, pens, brushes, fonts,
// grid metrics and the primitives that draw contacts, coils, boxes and wires.
// It answers the rung model's layout metrics and text measure.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "editor/style/LadderCellDraw.h"
#include "editor/style/LadderMetrics.h"
#include "editor/style/LadderStyleSettings.h"
#include "ladder/model/layout/LadderLayout.h"

#include <memory>

class CDcTextMeasure;
class wxConfigBase;
class wxDC;
class wxWindow;

// What the style needs of the application shell: the main window (its content
// scale and its font measure the grid) and the application's show flags. The
// application object answers it; until then the default answers take the top
// window of the application.
class ILadderStyleHost
{
public:
    virtual ~ILadderStyleHost() = default;
    // The main window; null before it exists.
    virtual wxWindow* GetMainWindow() const;
    // Its content scale factor.
    virtual double GetContentScale(wxWindow* window) const;
    virtual LadderShowFlags& ShowFlags() { return flags_; }

private:
    LadderShowFlags flags_;
};

class CLadderViewStyle : public ILadderMetrics, public ILadderTextMeasure
{
public:
    // host: the shell's answers (null: the default host, owned by the style).
    explicit CLadderViewStyle(ILadderStyleHost* host = nullptr);
    virtual ~CLadderViewStyle();

    CLadderViewStyle(const CLadderViewStyle&) = delete;
    CLadderViewStyle& operator=(const CLadderViewStyle&) = delete;

    // Recomputes scale, colours, pens and metrics; 0 without a main window.
    int UpdateMetrics();
    void UpdateShowFlags();
    void SetPrintMode(bool print);
    void SaveDC(wxDC& dc);
    void RestoreDC(wxDC& dc);
    // Gives the context the drawing's text colour, textColour (black before the
    // first metrics update): the texts drawn in the context's colour never take
    // the theme's window text.
    void SetDrawingTextColour(wxDC& dc) const;

    // Settings of the edit settings file (widths clamped, colours 24 bits).
    void LoadSettings(wxConfigBase& config);
    void SaveSettings(wxConfigBase& config) const;
    const LadderStyleSettings& Settings() const { return settings_; }
    void SetColour(int id, const wxColour& colour);
    wxColour GetColour(int id) const;
    void SetWidth(int id, long width);
    // The stored symbol flag (the shown one follows on UpdateShowFlags).
    void SetShowSymbol(bool show);

    // Becomes the rung model's metrics and text measure (null restores the fixed ones).
    void Install();
    static void Uninstall();

    // Fonts (the default GUI font; the test programs pin a face by name).
    void SetTextFont(const wxFont& font);
    const wxFont& GetTextFont() const { return *textFont; }
    const wxFont& GetLargeFont() const { return *largeFont; }
    const LadderMetrics& Metrics() const { return metrics_; }

    // Primitives; (x, y, w, h) is the element's cell.
    void DrawHLine(wxDC& dc, int x, int y, int w, int h, bool powered);
    void DrawStub(wxDC& dc, int x, int y, int w, int h, bool powered);
    void DrawLeftLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawRightLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawContact(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawCoilLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawCoilSymbol(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawBox(wxDC& dc, int type, int x, int y, int w, int h, int topOffset, bool powered);
    void DrawTallBox(wxDC& dc, int type, int x, int y, int w, int h, bool powered);
    void DrawContactBars(wxDC& dc, int x, int y, int w, int h, int gap);
    void DrawCellLetter(wxDC& dc, int x, int y, int w, int h, const wxString& text);
    void DrawWireCell(wxDC& dc, const LadderCellDraw& cell);
    void DrawElementBody(wxDC& dc, const LadderCellDraw& cell);
    // A power band: powerPen outline, powerBrush fill.
    void DrawPowerBand(wxDC& dc, int x, int y, int w, int h);

    // ILadderMetrics.
    double ContentScale() const override { return metrics_.contentScale; }
    int LeftMargin() const override { return metrics_.leftMargin; }
    int ColumnWidth() const override { return metrics_.columnSpan; }
    int ContactWidth() const override { return metrics_.contactWidthPx; }
    int CoilWidth() const override { return metrics_.coilWidthPx; }
    int RowHeight() const override { return metrics_.rowHeight; }
    int RowGap() const override { return metrics_.rowGap1; }
    int RungTextWidth() const override { return metrics_.rungTextWidth; }
    int InitColumns() const override;
    int InitRows() const override;
    bool ShowRungComment() const override { return true; }
    bool ShowSymbolRows() const override;
    int LineWidth() const override { return lineWidth; }
    int CellMargin() const override { return bandHeight; }
    int HitBand() const override { return bandHeight; }
    int CompContactWidth() const override { return metrics_.compContactWidthPx; }
    int BoxWidth() const override { return metrics_.boxWidthPx; }
    bool ShowSymbols() const override { return showSymbol; }

    // ILadderTextMeasure (in the text font).
    int LineHeight() const override;
    int TextWidth(const wxString& text) const override;
    wxArrayString SplitLines(const wxString& text, int width) const override;
    // Width and height of a text in the text font.
    wxSize TextExtent(const wxString& text) const;

    // State, in the order of the display's description.
    wxColour elemColour[COLOR_ID_Count];
    wxColour elemBackColour[COLOR_ID_Count];
    bool showSymbolSetting = true;
    int contactWidth = 50, compContactWidth = 120, coilWidth = 100, boxWidth = 140;
    wxPen shadowPen, leadPen, lightPen;
    int lineWidth = 2;
    wxPen thinPen;
    wxPen btnShadowPen, wirePen, btnLightPen;
    wxPen powerPen;
    wxPen savedPen;
    wxBrush savedBrush;
    wxColour savedTextBack, savedTextFore;
    wxColour windowColour;
    wxColour selectColour;
    wxColour onTextColour;
    wxColour valueColour;
    wxColour faceColour;
    wxPen facePen;
    wxBrush faceBrush;
    wxBrush powerBrush;
    int bandHeight = 10;
    int lineWidthCopy = 2;
    int halfBand = 5;
    int doubleBand = 20;
    wxColour textColour, textColour2;
    wxColour symbolColour;
    wxColour paramColour;
    wxColour errorColour;
    bool showDescription = false, showSymbol = true, showWiring = false;
    wxFont* textFont = nullptr;
    wxFont* textFont2 = nullptr;
    wxFont* largeFont = nullptr;
    wxColour faceColour2;
    wxColour commentColour;
    wxColour faceColour3;
    wxColour greyColour;
    bool monitorMode = false;
    bool printMode = false;

private:
    void SyncSettings();
    void BuildPens(int width);
    void DrawBracket(wxDC& dc, const wxPoint* points, int count, bool powered);
    void DrawFrame(wxDC& dc, int x, int y, int w, int h, bool powered);
    void DrawBodyTexts(wxDC& dc, const LadderCellDraw& cell);

    ILadderStyleHost* host_;
    ILadderStyleHost* ownHost_ = nullptr;
    LadderStyleSettings settings_;
    LadderMetrics metrics_;
    std::unique_ptr<CDcTextMeasure> measure_;
};

// The application's style (a part of the application object); null until one is made.
CLadderViewStyle* GetLadderViewStyle();
// Installed with InstallLadderViewStyle (editor/InstallPoints.h).
