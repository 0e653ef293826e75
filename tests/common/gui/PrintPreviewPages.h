// What the tests see of print previews and printed pages: the shown preview
// frame and its control bar, a page as the preview paints it onto its canvas
// at a zoom, a PDF page rendered by pdftoppm, and where a page holds ink.
#pragma once

#include <string>
#include <vector>

#include <wx/image.h>

class wxPreviewControlBar;
class wxPreviewFrame;

namespace guitest {

// The last preview frame shown, or null.
wxPreviewFrame* ShownPreviewFrame();
wxPreviewControlBar* PreviewControlBar(wxPreviewFrame* frame);

// The preview's zoom set as its zoom choice sets it, then the current page
// painted as the preview paints it onto its canvas (the whole page, scrolled
// or not): the paper's pixels only. An invalid image when nothing was painted.
wxImage PaintedPreviewPage(wxPreviewFrame* frame, int zoom);

// Page `page` of a PDF file rendered by pdftoppm at `dpi` into `prefix`.png.
wxImage PdfPageImage(const std::string& pdf, int page, int dpi, const std::string& prefix);

// A word of a PDF page as pdftotext places it, in points from the top left.
struct PdfWord {
    std::string text;
    double x0, y0, x1, y1;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
    // The nth word (from 0) of that text, or null.
    const PdfWord* Find(const std::string& text, int nth = 0) const;
};
// The words of every page of a PDF file (pdftotext -bbox, written to `html`).
std::vector<PdfPage> PdfWords(const std::string& pdf, const std::string& html);

// A dark pixel: red, green and blue add up to less than 600.
bool Inked(const wxImage& image, int x, int y);

// The smallest box round a page's dark pixels, in fractions of its width and height.
struct InkBox {
    double left = 1, top = 1, right = 0, bottom = 0;
    bool Empty() const { return right < left; }
};
InkBox PageInk(const wxImage& page);

// Whether the page holds ink between two heights and two widths given as
// fractions of its height and width.
bool InkWithin(const wxImage& page, double top, double bottom, double left = 0, double right = 1);

// The heights of the rows of a page that hold a long horizontal line or a
// band (a third of the row darker than white, a light grey included), in
// fractions of the page's height.
std::vector<double> LongLines(const wxImage& page);

// The words of the PDF page that `page`, an image of a page of the same
// paper, holds no ink under (or beside, a third of the word's height round
// it): one line each, empty when every word is there.
std::vector<std::string> WordsWithoutInk(const PdfPage& words, const wxImage& page);

// How the preview differs from the print: the preview's current page painted
// at 70, 120 and 200 % against page 1 of `pdf`. At each zoom the paper is the
// printed paper's shape at the zoom's size, its ink spans the part of the page
// the printed ink spans (to 1.5 % of the page's size), its long lines lie
// where the printed ones do and the other way round (to half a per cent of
// its height), and every printed word has
// ink under it (a page printed as a picture has no words). One line per fault, empty when the pages agree; the
// painted pages are saved as screenshots `name`_<zoom>, the files read and
// written go into `folder`.
std::vector<std::string> PreviewDiffersFromPrint(wxPreviewFrame* frame, const std::string& pdf,
                                                 const std::string& folder, const std::string& name);

// Closes a preview frame as its user does when it goes out of scope.
class PreviewCloser
{
public:
    explicit PreviewCloser(wxPreviewFrame* frame) : frame_(frame) {}
    ~PreviewCloser();
    PreviewCloser(const PreviewCloser&) = delete;
    PreviewCloser& operator=(const PreviewCloser&) = delete;

private:
    wxPreviewFrame* frame_;
};

} // namespace guitest
