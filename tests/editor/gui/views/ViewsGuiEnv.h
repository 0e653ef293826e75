// A main window with the views of a project: a document host that opens the
// "cross" and "stlv" frames in a real MDI parent frame (as the shell does),
// the display style, and a printer that renders a printout into a PDF file.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/print.h>

#include "editor/InstallPoints.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "editor/gui/views/StlChildFrame.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/editor/views/CrossTestEnv.h"

namespace viewstest {

// The shell's part: views by key in the main window.
class ViewsDocHost : public crosstest::CrossDocHost
{
public:
    wxAuiMDIParentFrame* main = nullptr;
    // "ld" opens the real ladder frame (else it is only recorded).
    bool realLadder = false;

    bool Real(const wxString& key) const
    {
        return key == ViewKey::Cross || key == ViewKey::Stl || (realLadder && key == ViewKey::Ladder);
    }

    wxWindow* Find(const wxString& key) const
    {
        if (!main)
            return nullptr;
        for (wxWindow* w : main->GetClientWindow()->GetChildren())
            if (w->GetName() == key && !wxPendingDelete.Member(w))
                return w;
        for (wxWindow* w : main->GetChildren())
            if (w->GetName() == key && !wxPendingDelete.Member(w))
                return w;
        return nullptr;
    }
    bool IsViewOpen(const wxString& key) const override
    {
        if (Real(key))
            return Find(key) != nullptr;
        return RecordingDocHost::IsViewOpen(key);
    }
    void OpenView(const wxString& key) override
    {
        calls.push_back("open " + std::string(key.utf8_str()));
        if (key == ViewKey::Cross)
            new CCrossChildFrame(main, wxID_ANY, wxString::FromUTF8("Cross Referece索引参考"));
        else if (key == ViewKey::Stl)
            new CStlChildFrame(main, wxID_ANY, wxString::FromUTF8("STL View 指令表"));
        else if (Real(key) && !Find(key))
            new CLadderChildFrame(main, wxID_ANY, wxString::FromUTF8("Ladder View 梯形图"));
        else
            openViews.insert(std::string(key.utf8_str()));
    }
    void ActivateView(const wxString& key) override
    {
        calls.push_back("activate " + std::string(key.utf8_str()));
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(Find(key)))
            child->Activate();
    }
    void CloseView(const wxString& key) override
    {
        calls.push_back("close " + std::string(key.utf8_str()));
        if (wxWindow* w = Find(key))
            w->Close();
        openViews.erase(std::string(key.utf8_str()));
    }
    void DestroyView(const wxString& key) override
    {
        calls.push_back("destroy " + std::string(key.utf8_str()));
        if (wxWindow* w = Find(key))
            w->Destroy();
        openViews.erase(std::string(key.utf8_str()));
    }
    void AddBlockPage(const wxString& key, CProgramBlock& block, bool select) override
    {
        if (key == ViewKey::Stl) {
            if (auto* stl = dynamic_cast<CStlChildFrame*>(Find(key)))
                stl->AddBlockPage(block, select);
            return;
        }
        if (Real(key)) {
            calls.push_back("page ld " + std::string(block.GetShortName().utf8_str()) + (select ? " select" : ""));
            if (CLadderChildFrame* ld = Ladder())
                ld->AddBlockPage(block, select);
            return;
        }
        RecordingDocHost::AddBlockPage(key, block, select);
    }
    CProgramBlock* ShownBlock(const wxString& key) const override
    {
        if (key == ViewKey::Stl) {
            auto* stl = dynamic_cast<CStlChildFrame*>(Find(key));
            return stl ? stl->ShownBlock() : nullptr;
        }
        if (Real(key))
            return Ladder() ? Ladder()->ShownBlock() : nullptr;
        return RecordingDocHost::ShownBlock(key);
    }
    void ShowView(const wxString&, bool) override {}
    void SendViewCode(const wxString& key, int code) override
    {
        if (Real(key) && Ladder())
            Ladder()->OnViewHint(code);
        else
            RecordingDocHost::SendViewCode(key, code);
    }
    void DestroyViewPages(const wxString& key) override
    {
        if (Real(key) && Ladder())
            Ladder()->DestroyPages();
        else
            RecordingDocHost::DestroyViewPages(key);
    }
    // The memory settings dialog's answer: none (cancelled) or a range.
    std::optional<MemoryRange> memoryAnswer;
    int memoryModelAsked = -1;
    bool AskMemoryRange(int model, MemoryRange& range) override
    {
        memoryModelAsked = model;
        if (!memoryAnswer)
            return false;
        range = *memoryAnswer;
        return true;
    }
    CLadderChildFrame* Ladder() const { return dynamic_cast<CLadderChildFrame*>(Find(ViewKey::Ladder)); }

    CCrossChildFrame* Cross() const { return dynamic_cast<CCrossChildFrame*>(Find(ViewKey::Cross)); }
    CStlChildFrame* Stl() const { return dynamic_cast<CStlChildFrame*>(Find(ViewKey::Stl)); }
};

// The main window, the style, and a project whose document host opens views in it.
class ViewsEnv
{
public:
    ViewsEnv()
    {
        // Diagnostics go to stderr, never into a message box that waits for a click.
        previousLog = wxLog::SetActiveTarget(&stderrLog);
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1000, 700));
        main->SetFont(editortest::PinnedFont());
        main->Show();
        style.host.window = main;
        style.style->UpdateMetrics();
        InstallLadderViewStyle(style.style.get());
        project = std::make_unique<crosstest::ProjectEnv<ViewsDocHost>>();
        project->docHost.main = main;
        guitest::Yield(50);
    }
    ~ViewsEnv()
    {
        // The views go before the document they show.
        for (wxWindow* w : wxWindowList(main->GetClientWindow()->GetChildren()))
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
        guitest::Yield(20);
        project.reset();
        InstallLadderViewStyle(nullptr);
        main->Destroy();
        guitest::Yield(20);
        wxLog::SetActiveTarget(previousLog);
    }
    ViewsEnv(const ViewsEnv&) = delete;
    ViewsEnv& operator=(const ViewsEnv&) = delete;

    CLadderDoc& Doc() { return *project->doc; }
    ViewsDocHost& Host() { return project->docHost; }

    wxLogStderr stderrLog;
    wxLog* previousLog = nullptr;
    editortest::StyleEnv style;
    wxAuiMDIParentFrame* main = nullptr;
    std::unique_ptr<crosstest::ProjectEnv<ViewsDocHost>> project;
};

// Prints `printout` into a PDF file of A4 pages (595 x 842 points at 72
// points per inch) the way the library's printer drives a printout; the page
// count it printed.
inline int PrintToPdf(wxPrintout& printout, const std::string& path, int width = 595, int height = 842)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    int printed = 0;
    {
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        wxGCDC dc(gc);
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(width, height);
        printout.SetPageSizeMM(210, 297);
        printout.SetPaperRectPixels(wxRect(0, 0, width, height));
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        printout.OnBeginPrinting();
        if (printout.OnBeginDocument(from, to)) {
            for (int page = from; page <= to && printout.HasPage(page); ++page) {
                // Each page starts unclipped, as on a printer (a cleared clip of a
                // context without a window would otherwise cover nothing).
                cairo_reset_clip(cr);
                dc.SetDeviceOrigin(0, 0);
                dc.SetUserScale(1, 1);
                if (!printout.OnPrintPage(page))
                    break;
                ++printed;
                cairo_show_page(cr);
            }
            printout.OnEndDocument();
        }
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return printed;
}

// The text of a PDF file as pdftotext reads it (with -layout when asked).
inline std::string Text(const std::string& pdf, bool layout = false)
{
    std::string out;
    testutil::Run(std::string("pdftotext ") + (layout ? "-layout " : "") + testutil::ShellQuote(pdf) + " -", &out);
    return out;
}

// The page count pdfinfo reports; -1 when it reports none.
inline int PdfPages(const std::string& pdf)
{
    std::string out;
    testutil::Run("pdfinfo " + testutil::ShellQuote(pdf), &out);
    std::smatch m;
    return std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The images pdfimages lists on each page (masks not counted), page 1 first.
inline std::vector<int> PdfImagesPerPage(const std::string& pdf)
{
    std::string out;
    testutil::Run("pdfimages -list " + testutil::ShellQuote(pdf), &out);
    std::vector<int> pages;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int page = 0;
        int number = 0;
        std::string type;
        if (!(fields >> page >> number >> type) || type != "image")
            continue;
        if (static_cast<int>(pages.size()) < page)
            pages.resize(static_cast<size_t>(page), 0);
        ++pages[static_cast<size_t>(page - 1)];
    }
    return pages;
}

} // namespace viewstest
