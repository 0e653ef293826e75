// The column record of a rung: x and width of one grid column, shared by every
// cell of that column.
#pragma once

class CLadderRowLayout
{
public:
    // A column of `width` placed after `previous` (at `leftMargin` when there is none).
    CLadderRowLayout(int width, const CLadderRowLayout* previous, int leftMargin)
        : width_(width)
    {
        PlaceAfter(previous, leftMargin);
    }

    // x = previous x + previous width, or the left margin without a previous column.
    void PlaceAfter(const CLadderRowLayout* previous, int leftMargin)
    {
        x_ = previous ? previous->x_ + previous->width_ : leftMargin;
    }

    int GetX() const { return x_; }
    int GetWidth() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int GetRight() const { return x_ + width_; }

private:
    int x_ = 0;
    int width_ = 0;
};
