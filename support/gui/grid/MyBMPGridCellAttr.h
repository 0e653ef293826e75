// A read-only cell attribute that shows a picture in cells whose value is true.
#pragma once

#include <wx/bitmap.h>
#include <wx/grid.h>

class MyBMPGridCellAttr : public wxGridCellAttr
{
public:
    explicit MyBMPGridCellAttr(const wxBitmap& bitmap);

    const wxBitmap& GetBitmap() const { return m_bitmap; }

protected:
    // Reference counted: released through DecRef().
    ~MyBMPGridCellAttr() override;

private:
    wxBitmap m_bitmap;
};
