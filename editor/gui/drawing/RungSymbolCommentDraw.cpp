// Painting of the symbol rows under a rung.
#include <algorithm>

#include <wx/dc.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"

namespace {

const CSymbolTables* Tables()
{
    return LadderContext().SymbolTables();
}

wxString Title(int i)
{
    static const char* const kTitles[] = {"符号", "地址", "注释"};
    return wxString::FromUTF8(kTitles[i]);
}

} // namespace

void CRungSymbolComment::Draw(wxDC& dc, CLadderViewStyle* style, int x)
{
    if (!style || !rung_ || !style->ShowSymbolRows() || rung_->GetSymbolNames().empty())
        return;
    ComputeColumns(*style, x);
    DrawFrame(dc, *style);
    DrawRows(dc, *style);
}

void CRungSymbolComment::ComputeColumns(CLadderViewStyle& style, int x)
{
    x0_ = x;
    const CSymbolTables* tables = Tables();
    if (!tables)
        return;
    const double s = style.ContentScale();
    int widest = 0;
    for (const wxString& name : rung_->GetSymbolNames())
        if (const CSymbol* symbol = tables->FindByName(name))
            widest = std::max(widest, symbol->GetAddressWidth());
    symbolWidth = std::max(static_cast<int>(160 * s), widest > 0 ? widest + 4 * style.bandHeight : 0);
    addressWidth = static_cast<int>(160 * s);
    commentWidth = style.RungTextWidth() - addressWidth - symbolWidth;
}

void CRungSymbolComment::DrawFrame(wxDC& dc, CLadderViewStyle& style)
{
    style.SaveDC(dc);
    const int th = style.LineHeight();
    const int n = static_cast<int>(rung_->GetSymbolNames().size());
    const int x0 = x0_, x1 = x0 + symbolWidth, x2 = x1 + addressWidth, x3 = x2 + commentWidth;
    const int y0 = top_ + 5;
    const int hh = th + 2;
    const int H = (n + 1) * (th + 3) + 1;

    if (rung_->IsSelected()) {
        dc.SetPen(wxPen(style.selectColour));
        dc.SetBrush(wxBrush(style.selectColour));
        dc.DrawRectangle(x0, y0, x3 - x0, H);
    } else {
        dc.SetPen(wxPen(style.faceColour3));
        dc.SetBrush(wxBrush(style.faceColour3));
        dc.DrawRectangle(x0, y0, x3 - x0, hh);
        dc.SetPen(wxPen(style.windowColour));
        dc.SetBrush(wxBrush(style.windowColour));
        dc.DrawRectangle(x0, y0 + hh, x3 - x0, H - hh);
    }
    style.SetDrawingTextColour(dc);
    dc.DrawText(Title(0), x0 + 5, top_ + 6);
    dc.DrawText(Title(1), x1 + 5, top_ + 6);
    dc.DrawText(Title(2), x2 + 5, top_ + 6);

    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(x0 + 1, top_ + 6, x3 - 1, top_ + 6);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x0 + 1, y0 + hh, x3, y0 + hh);

    dc.SetPen(wxPen(style.greyColour, 1));
    dc.DrawLine(x0, y0, x3, y0);
    const int last = y0 + (n + 1) * (th + 3);
    for (int k = 1; k <= n + 1; ++k)
        dc.DrawLine(x0, y0 + k * (th + 3), x3, y0 + k * (th + 3));
    for (int xv : {x0, x1, x2, x3})
        dc.DrawLine(xv, y0, xv, last);

    dc.SetPen(*wxBLACK_PEN);
    for (int xv : {x1 - 1, x2 - 1, x3 - 1})
        dc.DrawLine(xv, top_ + 6, xv, y0 + hh);
    dc.SetPen(*wxWHITE_PEN);
    for (int xv : {x0 + 1, x1 + 1, x2 + 1})
        dc.DrawLine(xv, top_ + 6, xv, y0 + hh);
    style.RestoreDC(dc);
}

void CRungSymbolComment::DrawRows(wxDC& dc, CLadderViewStyle& style)
{
    const CSymbolTables* tables = Tables();
    if (!tables)
        return;
    const int th = style.LineHeight();
    const int x1 = x0_ + symbolWidth, x2 = x1 + addressWidth;
    const wxArrayString& names = rung_->GetSymbolNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const CSymbol* symbol = tables->FindByName(names[i]);
        if (!symbol)
            continue;
        const int y = top_ + th + 10 + static_cast<int>(i) * (th + 3);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(names[i], x1 + 5, y);
        dc.SetTextForeground(style.symbolColour);
        dc.DrawText(symbol->GetAddress(), x0_ + 5, y);
        dc.SetTextForeground(style.commentColour);
        dc.DrawText(symbol->GetComment(), x2 + 5, y);
    }
    dc.SetTextForeground(*wxBLACK);
}
