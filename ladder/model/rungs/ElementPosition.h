// Where a ladder element lies: x and width from its column record, y and the
// heights from its row, both owned by the rung. The record keeps the element's
// own width and the two pin points of its drawn body.
#pragma once

#include "ladder/model/layout/ModelRect.h"

class CElement;
class CLadderRowLayout;
class CRung;
class CRungRow;

class CElementPostion
{
public:
    // A record bound to its element (null until Attach).
    explicit CElementPostion(CElement* element = nullptr) : element_(element) {}

    // Binds the record to its element; row and rung are always the element's own.
    void Attach(CElement* element) { element_ = element; }
    CElement* GetElement() const { return element_; }
    CRungRow* GetRow() const;
    CRung* GetRung() const;

    // Geometry in device pixels. The rung head has x 0 and the head width; a
    // cell without row has y, band and body top -1 and the heights 100; a cell
    // without column has x 0.
    int GetX() const;
    int GetY() const;
    int GetBandHeight() const;
    int GetBodyTop() const;
    // Body height of the row; a multi-row box adds the full height of the PIN
    // and BODY cells below it.
    int GetBoxHeight() const;
    int GetHeight() const;
    int GetWidth() const;
    // The column's width becomes `width` (which widens the column in every
    // row), and the own width too while it is in use; returns the width.
    int SetWidth(int width);

    ModelPoint leftPin;  // where the drawn body meets the wire on its left
    ModelPoint rightPin; // and on its right
    CLadderRowLayout* column = nullptr; // the element's column (not owned); null for the head
    int ownWidth = 50;
    bool useOwnWidth = false; // the element's width is ownWidth, not the column's

private:
    bool IsHead() const;

    CElement* element_;
};
