/*
 * Makes the attribute read-only and points its renderer at the attribute's own bitmap member, not
 * at the constructor's argument.
 */
#include "support/gui/grid/MyBMPGridCellAttr.h"

#include "support/gui/grid/MyBoolGridCellRenderer.h"

MyBMPGridCellAttr::MyBMPGridCellAttr(const wxBitmap& bitmap) : m_bitmap(bitmap)
{
    SetRenderer(new MyBoolGridCellRenderer(&m_bitmap));
    SetReadOnly();
}

MyBMPGridCellAttr::~MyBMPGridCellAttr() = default;
