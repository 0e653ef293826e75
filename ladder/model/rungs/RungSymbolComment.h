// The symbol rows under a rung: one row per operand text of the rung. This is
// the part of it the rung's layout needs (its top and its height); the canvases
// paint it.
#pragma once

class CRung;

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

private:
    CRung* rung_;
    int top_ = 0;
};
