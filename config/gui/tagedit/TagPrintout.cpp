/*
 * Prints the tag grid in two stages. GetPageInfo makes the layout: it finds the printable area,
 * chooses a scale, cuts the rows into slices and counts the pages. HasPage, GetPageSlice and
 * OnPrintPage work from the layout stored in the members, so GetPageInfo has to run before them.
 * The grid measures and draws its own rows, while this code places the title and page number
 * around them.
 */
#include "config/gui/tagedit/TagPrintout.h"

#include <functional>
#include <utility>
#include <wx/dc.h>
#include <wx/settings.h>

#include "config/InstallPoints.h"
#include "config/gui/tagedit/TagEditGrid.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/views/PrintLayout.h"

namespace {

std::function<wxString()> g_projectTitle;

// The style's text font; the default GUI font without a style.
wxFont PrintFont(const CLadderViewStyle* style)
{
    return style ? style->GetTextFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

} // namespace

int TagPrint_LadderPageWidth()
{
    const CLadderViewStyle* style = GetLadderViewStyle();
    return style ? style->Metrics().pageWidth + style->Metrics().leftMargin : 740;
}

TagPrintProjectTitle InstallTagPrintProjectTitle(TagPrintProjectTitle title)
{
    // Hands back the function installed before, so a caller can put it back later.
    return std::exchange(g_projectTitle, std::move(title));
}

wxString TagPrint_ProjectTitle()
{
    return g_projectTitle ? g_projectTitle() : wxString();
}

CTagPrintout::CTagPrintout(CTagEditGrid* grid, const wxString& title) : wxPrintout(title), m_Grid(grid) {}

bool CTagPrintout::HasPage(int page)
{
    return TagPrint_HasPage(page, m_PageCount);
}

void CTagPrintout::GetPageInfo(int* minPage, int* maxPage, int* firstPage, int* lastPage)
{
    // Starts from an empty page object, so a repeated layout keeps no slices of the previous one.
    m_Page = TagPrintOjb();
    wxDC* dc = GetDC();
    const wxRect paper = GetPaperRectPixels();
    int mmW = 0, mmH = 0;
    GetPageSizeMM(&mmW, &mmH);
    const PrintRect printable =
        Print_PrintableRect({paper.x, paper.y, paper.width, paper.height}, mmW, mmH, ViewPrintMargins());
    m_Printable = wxRect(printable.x, printable.y, printable.width, printable.height);
    CLadderViewStyle* style = GetLadderViewStyle();
    if (style)
        style->SetPrintMode(true);
    if (dc)
        dc->SetFont(PrintFont(style));
    // A printed tag page is as wide as a printed ladder page unless its
    // widened columns need more: then it is made to fit the paper.
    double scaleX = 1, scaleY = 1;
    // Measuring changes the user scale, so the old one is kept and put back after the fit.
    if (dc)
        dc->GetUserScale(&scaleX, &scaleY);
    // Texts are measured at the scale they are drawn at on this device.
    const double f = PrintoutDeviceFactor(*this);
    // Gives the grid's width at a trial scale. It is measured anew for each scale because text
    // widths need not grow in exact proportion. Without a device context or grid the width is 0.
    auto measured = [&](double scale) {
        if (!dc || !m_Grid)
            return 0;
        dc->SetUserScale(scale * f, scale * f);
        return m_Grid->MeasuredPrintWidth(*dc);
    };
    m_Scale = static_cast<float>(Print_FitScale(m_Printable.width, TagPrint_LadderPageWidth(), measured));
    if (dc)
        dc->SetUserScale(scaleX, scaleY);
    m_Page.title = TagPrint_Title(TagPrint_ProjectTitle(), m_Grid ? m_Grid->GetName() : wxString());
    const int pitch = m_Grid ? m_Grid->PrintRowPitch() : 1;
    // Depends on the scale, so the fit above must be settled before the rows are cut into pages.
    const int rows = TagPrint_RowsPerPage(m_Printable.height, m_Scale, pitch);
    m_Page.slices = TagPrint_Slices(m_Grid ? m_Grid->PrintRowCount() : 0, rows);
    m_PageCount = TagPrint_PageCount(m_Page.slices);
    if (dc)
        dc->SetUserScale(m_Scale * f, m_Scale * f);
    *minPage = *firstPage = 1;
    *maxPage = *lastPage = m_PageCount;
}

bool CTagPrintout::GetPageSlice(int page, TagPrintOjb*& object)
{
    if (page < 1 || page > static_cast<int>(m_Page.slices.size()))
        return false;
    // Pages count from 1 and slices from 0, so page 1 takes slices[0]. The caller gets a pointer
    // to m_Page itself, whose current slice changes with the next call.
    m_Page.slice = m_Page.slices[static_cast<size_t>(page) - 1];
    object = &m_Page;
    return true;
}

bool CTagPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    TagPrintOjb* object = nullptr;
    // A page beyond the last draws nothing.
    if (!dc || !m_Grid || !GetPageSlice(page, object))
        return false;
    CLadderViewStyle* style = GetLadderViewStyle();
    if (style)
        style->SetPrintMode(true);
    dc->SetFont(PrintFont(style));
    // Laid out in the page's pixels, drawn in the device's (a preview's
    // bitmap is smaller than the printer's page).
    const double f = PrintoutDeviceFactor(*this);
    const PrintRect area =
        Print_OnDevice({m_Printable.x, m_Printable.y, m_Printable.width, m_Printable.height}, f);
    // The scale is set again for each page, and so is the origin below; the drawing does not rely
    // on what the device context held before.
    dc->SetUserScale(m_Scale * f, m_Scale * f);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    // The printable height in the units used for drawing: 3000 pixels at scale 2.5 are 1200 units.
    const int logicalHeight = static_cast<int>(static_cast<float>(m_Printable.height) / m_Scale);
    dc->SetDeviceOrigin(area.x, area.y);
    const int t = TagPrint_TextHeight();
    // The origin is the top left corner of the printable area, so title and page number fall
    // outside it, in the margins. With a text height of 16 the title starts at -24 and the page
    // number 8 below the area.
    dc->DrawText(object->title, 0, -(3 * t) / 2);
    dc->DrawText(wxString::Format("Page: %d", page), 0, t / 2 + logicalHeight);
    m_Grid->DrawPrintPage(*dc, style, object->slice);
    return true;
}
