// The print job of the tag page: the grid's rows cut into pages that fit the
// printable area, scaled to the width of a printed ladder page, with a title
// line above the rows and the page number below them.
#pragma once

#include <functional>
#include <vector>
#include <wx/print.h>

#include "config/tag/TagPrintLayout.h"

class CTagEditGrid;

class CTagPrintout : public wxPrintout
{
public:
    CTagPrintout(CTagEditGrid* grid, const wxString& title);

    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* firstPage, int* lastPage) override;

    // The page object holding a page (counting from 1), its slice copied into
    // the object's current slice; false for a page beyond the last.
    bool GetPageSlice(int page, TagPrintOjb*& object);

    const std::vector<TagPrintSlice>& Slices() const { return m_Page.slices; }
    const wxString& PageTitle() const { return m_Page.title; }
    // The printable rectangle of the last layout, in device pixels.
    const wxRect& PrintableRect() const { return m_Printable; }

private:
    CTagEditGrid* m_Grid;
    wxRect m_Printable;
    float m_Scale = 1;
    TagPrintOjb m_Page;
    int m_PageCount = 1;
};

// The logical width of a printed ladder page (rung area and left column of
// the display style; 700 + 40 without one).
int TagPrint_LadderPageWidth();
// The title of the open project ("" when none), from InstallTagPrintProjectTitle
// (config/InstallPoints.h).
wxString TagPrint_ProjectTitle();
