// The symbol rows under a rung: one row per operand text of the rung. This is
// the part of it the rung's layout needs (its top and its height); the canvases
// paint it.
#pragma once

class CLadderViewStyle;
class CRung;
class wxDC;

class CRungSymbolComment
{
public:
    explicit CRungSymbolComment(CRung* rung) : rung_(rung) {}
    virtual ~CRungSymbolComment() = default;

    CRung* GetRung() const { return rung_; }
    int GetTop() const { return top_; }
    void SetTop(int top) { top_ = top; }
    // 0 while the symbol rows are hidden or the rung has no operand texts, else
    // (n + 1) x (line height + 3) + 10 for n texts.
    int GetHeight() const;

    // Painting (defined by the ladder editor's display library): a table of
    // symbol, address and comment for the rung's operand texts, from x.
    void Draw(wxDC& dc, CLadderViewStyle* style, int x);
    void ComputeColumns(CLadderViewStyle& style, int x);
    void DrawFrame(wxDC& dc, CLadderViewStyle& style);
    void DrawRows(wxDC& dc, CLadderViewStyle& style);

    int GetHeightHint() const { return heightHint_; }
    int symbolWidth = 0;
    int addressWidth = 0;
    int commentWidth = 0;

private:
    CRung* rung_;
    int top_ = 0;
    int heightHint_ = 40;
    int x0_ = 0; // left edge of the last paint
};
