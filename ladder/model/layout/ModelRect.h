// A point and a rectangle in logical drawing units, for model objects that
// remember where they were drawn (the core library has no GUI geometry types).
#pragma once

struct ModelPoint {
    int x = 0;
    int y = 0;
};

struct ModelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool Contains(ModelPoint p) const { return Contains(p.x, p.y); }
};
