// Drawing of a rung's comment box on a canvas or a printout, and a text measure
// that splits comments with a real font.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "ladder/model/layout/LadderLayout.h"

class CRungText;
class wxDC;

// The colours, pen and font the display style gives the comment box.
struct RungTextStyle {
    wxColour background;     // box background on screen
    wxColour text;           // text colour on screen
    wxColour highlight;      // background of a selected rung's box
    wxColour highlightText;  // its text
    wxPen pen;               // the top line
    wxFont font;             // the text font (the DC's own when not ok)
    bool printMode = false;  // printouts use a yellow background

    // Screen defaults: a pale box with dark text, the system's menu highlight
    // and yellow text for a selected rung.
    static RungTextStyle Default();
};

// Draws the box as laid out (nothing while rung comments are hidden); the DC's
// pen, brush, font and colours are restored afterwards.
void RungText_Draw(wxDC& dc, const CRungText& box, const RungTextStyle& style, bool highlighted);

// Measures texts in a font on a memory DC; lines wrap at blanks to fit the box.
class CDcTextMeasure : public ILadderTextMeasure
{
public:
    explicit CDcTextMeasure(const wxFont& font);
    ~CDcTextMeasure() override;

    int LineHeight() const override { return lineHeight_; }
    int TextWidth(const wxString& text) const override;
    wxArrayString SplitLines(const wxString& text, int width) const override;

private:
    struct Impl;
    Impl* impl_;
    int lineHeight_ = 0;
};
