/*
 * Paints one rung from back to front: the background fill, the title text, the head element, the
 * row elements and last the symbol rows. The fill has to come first because it covers the rung's
 * full height. Elements draw themselves through the style, and their results are merged into one
 * flag for the caller.
 */
#include "editor/gui/drawing/LadderRungDraw.h"

#include <wx/dc.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/gui/RungTextPainter.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"

bool LadderRung_Draw(wxDC& dc, CLadderViewStyle& s, CRung& rung, int number, bool print, int fillWidth,
                     int symbolX0)
{
    s.SetDrawingTextColour(dc);
    const wxColour fill = rung.IsSelected() && !print ? s.selectColour : s.windowColour;
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(fill, 1));
    dc.DrawRectangle(0, rung.GetTop(), fillWidth, rung.GetHeight());

    RungTextStyle text = RungTextStyle::Default();
    text.font = s.GetTextFont();
    text.printMode = print;
    RungText_Draw(dc, rung.GetTitleText(), text, rung.IsSelected());
    bool widened = false;
    if (CElement* head = rung.GetHeadElement())
        widened |= head->Draw(dc, s, print);

    for (int r = 0; r < rung.GetRowCount(); ++r) {
        CRungRow* row = rung.GetRow(r);
        if (r == 0) {
            const wxString label = wxString::Format("%.3d", number);
            const wxSize size = dc.GetTextExtent(label);
            // The number ends one band height left of the margin and is centred over row and band
            // together: row height 60, band 20 and text height 16 put it 32 below the row's top.
            dc.DrawText(label, s.LeftMargin() - s.bandHeight - size.x,
                        row->GetY() + (row->GetHeight() + row->GetBandHeight() - size.y) / 2);
        }
        // The |= does not short-circuit, so an element that widened its column never keeps later
        // ones from being drawn.
        for (int j = 0; j < row->GetCount(); ++j)
            widened |= row->GetAt(j)->Draw(dc, s, print);
    }
    rung.GetSymbolRows().Draw(dc, &s, symbolX0);
    return widened;
}
