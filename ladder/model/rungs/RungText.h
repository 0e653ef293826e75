// The comment box of a rung: its text, the text split into display lines, and
// the box's place and size. The canvases draw it (ladder/gui/RungTextPainter.h).
#pragma once

#include <wx/string.h>

#include "ladder/model/layout/ModelRect.h"

class CRungText
{
public:
    // An empty box of `width` pixels, one line high.
    explicit CRungText(int width, int reserved = 0);
    virtual ~CRungText() = default;

    CRungText(const CRungText&) = delete;
    CRungText& operator=(const CRungText&) = delete;

    // Stores the text, splits it into display lines for the box width and sets
    // the height to lines x line height + 10.
    void SetText(const wxString& text);
    const wxString& GetText() const { return text_; }
    // The display lines joined with "\n".
    const wxString& GetDisplayText() const { return display_; }
    int GetLineCount() const { return lines_; }

    // The height in the rung's layout: 0 while rung comments are hidden.
    int GetHeight() const;
    // The box height whether shown or not.
    int GetBoxHeight() const { return height_; }
    int GetWidth() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int GetReserved() const { return reserved_; }

    int GetX() const { return x_; }
    int GetY() const { return y_; }
    void SetPosition(int x, int y)
    {
        x_ = x;
        y_ = y;
    }

    // Drawing geometry: the filled rectangle below the top line, and the
    // rectangle the text is drawn in.
    ModelRect GetFillRect() const { return {x_, y_ + 5, width_, height_ - 5}; }
    ModelRect GetTextRect() const { return {x_ + 5, y_ + 5, width_, height_ - 5}; }
    // What the box shows: the display text, or the hint when it is empty.
    wxString GetShownText() const;

    // The hint of an empty box.
    static wxString EmptyHint();

private:
    wxString text_;
    wxString display_;
    int lines_ = 1;
    int x_ = 0;
    int y_ = 0;
    int reserved_ = 0;
    int width_ = 0;
    int height_ = 0;
};
