/*
 * Prints the tag grid in pages of whole rows. GetPageInfo does the measuring: it turns the paper
 * size into a printable rectangle, derives a scale from the fixed ladder page width, and cuts the
 * grid's rows into one slice for each page. HasPage and OnPrintPage only read those stored
 * results, so GetPageInfo has to run first and again after the paper or the grid changes. The
 * project title in the page heading comes through a callback that other code installs.
 */
#include "config/gui/TagPrintout.h"

#include <functional>
#include <wx/dc.h>
#include <wx/settings.h>

#include "config/gui/TagEditGrid.h"
#include "editor/gui/LadderViewStyle.h"

namespace {

std::function<wxString()> g_projectTitle;

// The ladder page's print widths until the editor gives its metrics.
constexpr int kRungAreaPrintWidth = 700;
constexpr int kLeftColumnPrintWidth = 40;

// The style's text font; the default GUI font without a style.
wxFont PrintFont(const CLadderViewStyle* style)
{
    return style ? style->GetTextFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

} // namespace

int TagPrint_LadderPageWidth()
{
    return kRungAreaPrintWidth + kLeftColumnPrintWidth;
}

wxRect TagPrint_MarginsMm()
{
    return wxRect(15, 15, 15, 15); // left, top, right, bottom
}

void TagPrint_SetProjectTitle(std::function<wxString()> title)
{
    g_projectTitle = std::move(title);
}

wxString TagPrint_ProjectTitle()
{
    // Calling an empty std::function throws, so without an installed callback the title is an
    // empty string.
    return g_projectTitle ? g_projectTitle() : wxString();
}

CTagPrintout::CTagPrintout(CTagEditGrid* grid, const wxString& title) : wxPrintout(title), m_Grid(grid) {}

bool CTagPrintout::HasPage(int page)
{
    return TagPrint_HasPage(page, m_PageCount);
}

void CTagPrintout::GetPageInfo(int* minPage, int* maxPage, int* firstPage, int* lastPage)
{
    // Slices from an earlier run are dropped, since paper, font or grid may differ this time.
    m_Slices.clear();
    wxDC* dc = GetDC();
    const wxRect paper = GetPaperRectPixels();
    int mmW = 0, mmH = 0;
    GetPageSizeMM(&mmW, &mmH);
    // Pixels per millimetre. A size of 0 mm would divide by zero, so 1.0 stands in and a 15 mm
    // margin becomes 15 pixels.
    const float pxX = mmW > 0 ? static_cast<float>(paper.width) / static_cast<float>(mmW) : 1.0f;
    const float pxY = mmH > 0 ? static_cast<float>(paper.height) / static_cast<float>(mmH) : 1.0f;
    const wxRect margins = TagPrint_MarginsMm();
    const int left = static_cast<int>(static_cast<float>(margins.x) * pxX);
    const int top = static_cast<int>(static_cast<float>(margins.y) * pxY);
    // In the margins rectangle, width holds the right margin and height the bottom one. With 2100
    // pixels for 210 mm, each side loses 150 and 1800 remain printable.
    const int right = static_cast<int>(static_cast<float>(margins.width) * pxX);
    const int bottom = static_cast<int>(static_cast<float>(margins.height) * pxY);
    m_Printable = wxRect(paper.x + left, paper.y + top, paper.width - right - left, paper.height - top - bottom);
    CLadderViewStyle* style = GetLadderViewStyle();
    if (style)
        style->SetPrintMode(true);
    if (dc)
        dc->SetFont(PrintFont(style));
    const int u = TagPrint_LadderPageWidth();
    // The printable width is made to hold the 740 logical units: 1800 pixels give a scale of about
    // 2.43.
    m_Scale = static_cast<float>(m_Printable.width) / static_cast<float>(u);
    m_PageTitle = TagPrint_Title(TagPrint_ProjectTitle(), m_Grid ? m_Grid->GetName() : wxString());
    // The pitch is measured after the print font is set, because the rows per page depend on it.
    // Without a grid or DC, 1 keeps the row count computable.
    const int pitch = m_Grid && dc ? m_Grid->PrintRowPitch(*dc) : 1;
    const int rows = TagPrint_RowsPerPage(m_Printable.height, m_Scale, pitch);
    m_Slices = TagPrint_Slices(m_Grid ? m_Grid->PrintRowCount() : 0, rows);
    m_PageCount = TagPrint_PageCount(m_Slices);
    if (dc)
        dc->SetUserScale(m_Scale, m_Scale);
    *minPage = *firstPage = 1;
    *maxPage = *lastPage = m_PageCount;
}

bool CTagPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    // A page beyond the last draws nothing.
    if (!dc || !m_Grid || page < 1 || page > static_cast<int>(m_Slices.size()))
        return false;
    CLadderViewStyle* style = GetLadderViewStyle();
    if (style)
        style->SetPrintMode(true);
    dc->SetFont(PrintFont(style));
    dc->SetUserScale(m_Scale, m_Scale);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    // Drawing happens in scaled units, so the pixel height is divided by the scale: 2670 pixels at
    // 2.43 are about 1097 units.
    const int logicalHeight = static_cast<int>(static_cast<float>(m_Printable.height) / m_Scale);
    // Puts logical 0,0 at the corner of the printable area. A negative y then lands in the top
    // margin, and a y beyond logicalHeight in the bottom one.
    dc->SetDeviceOrigin(m_Printable.x, m_Printable.y);
    const int t = TagPrint_TextHeight(*dc);
    // For a text height of 16 the title sits at y -24 and the page number 8 units below the
    // printable area, both clear of the rows.
    dc->DrawText(m_PageTitle, 0, -(3 * t) / 2);
    dc->DrawText(wxString::Format("Page: %d", page), 0, t / 2 + logicalHeight);
    // Pages count from 1, slices from 0.
    m_Grid->DrawPrintPage(*dc, style, m_Slices[static_cast<size_t>(page) - 1]);
    return true;
}
