/*
 * Checks a wxWidgets print preview against the PDF printed from the same document, by comparing
 * pixels and word positions. One path repaints the preview's current page into a bitmap and cuts
 * out the paper; the other has pdftoppm and pdftotext render the PDF page and list its words. Both
 * images then go through the same ink measurements, which give fractions of the page, so images of
 * different resolutions can be compared directly. PreviewDiffersFromPrint joins the two paths and
 * returns readable faults instead of asserting.
 */
#include "tests/common/gui/PrintPreviewPages.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace guitest {

// Later matches overwrite earlier ones, so the last shown frame in wxTopLevelWindows wins. A
// closed frame stays in that list until wx deletes it, hence the IsBeingDeleted test.
wxPreviewFrame* ShownPreviewFrame()
{
    wxPreviewFrame* shown = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* f = dynamic_cast<wxPreviewFrame*>(w); f && f->IsShown() && !f->IsBeingDeleted())
            shown = f;
    return shown;
}

// Accepts null, so the result of ShownPreviewFrame can be passed on unchecked. Looks at direct
// children only.
wxPreviewControlBar* PreviewControlBar(wxPreviewFrame* frame)
{
    if (!frame)
        return nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
            return bar;
    return nullptr;
}

wxImage PaintedPreviewPage(wxPreviewFrame* frame, int zoom)
{
    wxPreviewControlBar* bar = PreviewControlBar(frame);
    wxPrintPreviewBase* preview = bar ? bar->GetPrintPreview() : nullptr;
    wxPreviewCanvas* canvas = preview ? preview->GetCanvas() : nullptr;
    wxPrintout* printout = preview ? preview->GetPrintout() : nullptr;
    if (!canvas || !printout)
        return wxImage();
    // What the zoom choice does when a zoom is picked.
    bar->SetZoomControl(zoom);
    // The zoom is read back from the bar, so the preview gets the value its choice holds rather
    // than the argument.
    preview->SetZoom(bar->GetZoomControl());
    preview->UpdatePageRendering();

    // Room for the whole page as the canvas would scroll over it.
    int pageWidth = 0, pageHeight = 0, screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    printout->GetPageSizePixels(&pageWidth, &pageHeight);
    printout->GetPPIScreen(&screenX, &screenY);
    printout->GetPPIPrinter(&printerX, &printerY);
    // Both values are divisors in the size computed next.
    if (printerX <= 0 || printerY <= 0)
        return wxImage();
    // Converts printer pixels to screen pixels at the zoom, in integers: a page 2480 pixels wide
    // at 300 ppi, shown at 70 % on a 96 ppi screen, gives 1736, then 555. The larger of that and
    // the canvas size counts, plus 200 for the margins round the paper.
    const wxSize room(std::max(canvas->GetSize().x, pageWidth * zoom / 100 * screenX / printerX) + 200,
                      std::max(canvas->GetSize().y, pageHeight * zoom / 100 * screenY / printerY) + 200);
    // A marker colour: any pixel that differs from it is taken as drawn by the preview.
    const wxColour background(0, 128, 255);
    wxBitmap painted(room, 24);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(painted);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        if (!preview->PaintPage(canvas, dc))
            return wxImage();
    }
    const wxImage image = painted.ConvertToImage();
    // The preview draws the paper inside a black line, one pixel off on the
    // left and the top, with a shadow 4 pixels wide right and below it.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Strips line and shadow: with drawn pixels from 20 to 580 across, the paper starts at 22 and
    // is 555 wide, so its last column is 576. If nothing was drawn, right is still -1 and the
    // width comes out negative, which the next test catches.
    const wxRect paper(left + 2, top + 1, right - 3 - (left + 2), bottom - 4 - (top + 1));
    if (paper.width <= 0 || paper.height <= 0)
        return wxImage();
    return image.GetSubImage(paper);
}

wxImage PdfPageImage(const std::string& pdf, int page, int dpi, const std::string& prefix)
{
    const std::string n = std::to_string(page);
    // The same page as first and last limits the run to one page, and -singlefile keeps the page
    // number out of the file name, so the result is exactly prefix.png.
    if (testutil::Run("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " +
                      testutil::ShellQuote(pdf) + " " + testutil::ShellQuote(prefix)) != 0)
        return wxImage();
    // wxImage takes ownership of the handler; the test keeps a second one from being registered.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return wxImage(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG);
}

const PdfWord* PdfPage::Find(const std::string& text, int nth) const
{
    // nth counts down only on words whose text matches: with nth 1 the first match lowers it to 0
    // and the second is returned. The pointer refers into words and lasts only as long as that
    // vector is unchanged.
    for (const PdfWord& w : words)
        if (w.text == text && nth-- == 0)
            return &w;
    return nullptr;
}

// Reads the output line by line, and each word joins the page opened last. Text stays as the HTML
// spells it, so an ampersand is stored as &amp;. An empty result means that the command failed or
// no page was found.
std::vector<PdfPage> PdfWords(const std::string& pdf, const std::string& html)
{
    std::vector<PdfPage> pages;
    if (testutil::Run("pdftotext -bbox " + testutil::ShellQuote(pdf) + " " + testutil::ShellQuote(html)) != 0)
        return pages;
    std::string text;
    testutil::ReadFile(html, text);
    const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::istringstream lines(text);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, page)) {
            pages.emplace_back();
            pages.back().width = std::stod(m[1]);
            pages.back().height = std::stod(m[2]);
        } else if (!pages.empty() && std::regex_search(line, m, word)) {
            pages.back().words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return pages;
}

// White adds up to 765. A grey of 199 per channel gives 597 and is ink, one of 200 gives 600 and
// is not.
bool Inked(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 600;
}

// Right and bottom are the far edges of the last dark pixel, hence the + 1. Without ink the box
// keeps its starting values, for which Empty() is true.
InkBox PageInk(const wxImage& page)
{
    InkBox box;
    if (!page.IsOk())
        return box;
    const double w = page.GetWidth(), h = page.GetHeight();
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (Inked(page, x, y)) {
                box.left = std::min(box.left, x / w);
                box.top = std::min(box.top, y / h);
                box.right = std::max(box.right, (x + 1) / w);
                box.bottom = std::max(box.bottom, (y + 1) / h);
            }
    return box;
}

bool InkWithin(const wxImage& page, double top, double bottom, double left, double right)
{
    if (!page.IsOk())
        return false;
    const int w = page.GetWidth(), h = page.GetHeight();
    // Fractions are cut down to whole pixels and clamped, so areas reaching over the page's edge
    // are allowed. The end row and column are excluded: 0.1 to 0.2 of 1000 rows checks rows 100 to
    // 199.
    const int y0 = std::clamp(static_cast<int>(top * h), 0, h), y1 = std::clamp(static_cast<int>(bottom * h), 0, h);
    const int x0 = std::clamp(static_cast<int>(left * w), 0, w), x1 = std::clamp(static_cast<int>(right * w), 0, w);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Inked(page, x, y))
                return true;
    return false;
}

// A line several pixels thick yields one entry per row, each at the middle of its row. The limit
// of 735 is looser than that of Inked, and a row 800 pixels wide needs 267 such pixels.
std::vector<double> LongLines(const wxImage& page)
{
    std::vector<double> lines;
    if (!page.IsOk())
        return lines;
    for (int y = 0; y < page.GetHeight(); ++y) {
        // A thin grey line drawn smaller than a pixel is a light one.
        int inked = 0;
        for (int x = 0; x < page.GetWidth(); ++x)
            inked += page.GetRed(x, y) + page.GetGreen(x, y) + page.GetBlue(x, y) < 735;
        if (inked * 3 >= page.GetWidth())
            lines.push_back((y + 0.5) / page.GetHeight());
    }
    return lines;
}

std::vector<std::string> WordsWithoutInk(const PdfPage& words, const wxImage& page)
{
    std::vector<std::string> missing;
    if (words.width <= 0 || words.height <= 0)
        return {"a page of no size"};
    for (const PdfWord& w : words.words) {
        // Glyphs drawn at another size lie a little apart: a third of the
        // word's height round it.
        const double m = (w.y1 - w.y0) / 3;
        // A word from 100 to 112 points high has a margin of 4, so on a page 800 points high the
        // search runs from 0.12 to 0.145. An invalid image holds no ink, so all words are then
        // reported.
        if (!InkWithin(page, (w.y0 - m) / words.height, (w.y1 + m) / words.height, (w.x0 - m) / words.width,
                       (w.x1 + m) / words.width))
            missing.push_back("\"" + w.text + "\" at " + std::to_string(w.x0) + ", " + std::to_string(w.y0));
    }
    return missing;
}

std::vector<std::string> PreviewDiffersFromPrint(wxPreviewFrame* frame, const std::string& pdf,
                                                 const std::string& folder, const std::string& name)
{
    std::vector<std::string> faults;
    const wxImage paper = PdfPageImage(pdf, 1, 100, folder + "/" + name + "_printed");
    const std::vector<PdfPage> words = PdfWords(pdf, folder + "/" + name + ".html");
    const InkBox printed = PageInk(paper);
    if (!paper.IsOk() || words.empty() || printed.Empty())
        return {"the printed page holds nothing"};
    const std::vector<double> printedLines = LongLines(paper);
    int width70 = 0;
    // 70 has to come first: its width is the reference for the other zooms.
    for (int zoom : {70, 120, 200}) {
        const std::string at = " at " + std::to_string(zoom) + " %";
        const wxImage page = PaintedPreviewPage(frame, zoom);
        if (!page.IsOk()) {
            faults.push_back("no page painted" + at);
            continue;
        }
        SaveScreenshot(wxBitmap(page), name + "_" + std::to_string(zoom));
        if (zoom == 70)
            width70 = page.GetWidth();
        // Scales the width back to 70 %: 952 pixels at 120 % become 555.3, which agrees with 555.
        if (std::abs(page.GetWidth() * 70.0 / zoom - width70) > 1.5)
            faults.push_back("the paper is " + std::to_string(page.GetWidth()) + " pixels wide" + at +
                             ", at 70 % " + std::to_string(width70));
        // The expected height follows from the PDF page's proportions: 555 pixels wide on a 595 by
        // 842 point page should be about 785 high, give or take 3.
        if (std::abs(page.GetHeight() - page.GetWidth() * words[0].height / words[0].width) > 3)
            faults.push_back("the paper is " + std::to_string(page.GetWidth()) + " by " +
                             std::to_string(page.GetHeight()) + at + ", not of the printed paper's shape");
        const InkBox seen = PageInk(page);
        const double off = 0.015;
        if (seen.Empty()) {
            faults.push_back("no ink" + at);
        } else if (std::abs(seen.left - printed.left) > off || std::abs(seen.top - printed.top) > off ||
            std::abs(seen.right - printed.right) > off || std::abs(seen.bottom - printed.bottom) > off) {
            std::ostringstream box;
            box << "the ink spans " << seen.left << ", " << seen.top << " to " << seen.right << ", " << seen.bottom
                << at << ", printed " << printed.left << ", " << printed.top << " to " << printed.right << ", "
                << printed.bottom;
            faults.push_back(box.str());
        }
        const std::vector<double> lines = LongLines(page);
        // Matches by position, not by count, so a line covering more pixel rows at a higher zoom
        // still agrees. On a page 800 rows high the tolerance is 4 rows.
        auto near = [](const std::vector<double>& in, double y) {
            return std::any_of(in.begin(), in.end(), [&](double l) { return std::abs(l - y) <= 0.005; });
        };
        for (double y : printedLines)
            if (!near(lines, y))
                faults.push_back("no long line at " + std::to_string(y) + " of the page's height" + at);
        for (double y : lines)
            if (!near(printedLines, y))
                faults.push_back("a long line at " + std::to_string(y) + " of the page's height" + at +
                                 ", none printed there");
        for (const std::string& word : WordsWithoutInk(words[0], page))
            faults.push_back("no ink under " + word + at);
    }
    return faults;
}

PreviewCloser::~PreviewCloser()
{
    // Compares pointers before touching the frame, so one that the test has already closed is not
    // dereferenced. If another preview frame was shown later in the list, this one is left open.
    if (frame_ && ShownPreviewFrame() == frame_) {
        // Forced, so the frame's close handler cannot veto it. wx deletes a closed frame later,
        // from the event loop, not inside Close.
        frame_->Close(true);
        Yield(20);
    }
}

} // namespace guitest
