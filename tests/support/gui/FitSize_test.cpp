// Controls made with sizes in pixels grow to their best sizes: every control
// of a window, those in boxes and on the pages of books included, but not
// the controls that scroll their content.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "support/gui/FitSize.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

const wxSize kSmall(12, 10);

TEST(GrowControlsToBestSize, GrowsEveryControlButThoseThatScroll)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "controls");
    auto* panel = new wxPanel(frame);
    auto* button = new wxButton(panel, wxID_ANY, "A button with a long label", wxDefaultPosition, kSmall);
    auto* box = new wxStaticBox(panel, wxID_ANY, "box");
    auto* inBox = new wxButton(box, wxID_ANY, "In the box", wxDefaultPosition, kSmall);
    auto* book = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, kSmall);
    auto* page = new wxPanel(book);
    auto* onPage = new wxButton(page, wxID_ANY, "On a page of the book", wxDefaultPosition, kSmall);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(onPage);
    page->SetSizer(pageSizer);
    book->AddPage(page, "page");
    auto* list = new wxListBox(panel, wxID_ANY, wxDefaultPosition, kSmall);
    for (int i = 0; i < 20; ++i)
        list->Append(wxString::Format("row %d of a list that scrolls", i));
    auto* notes = new wxTextCtrl(panel, wxID_ANY, wxString('x', 400), wxDefaultPosition, kSmall, wxTE_MULTILINE);
    // Only the width given: the height stays the best one's.
    auto* line = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(5, -1));

    GrowControlsToBestSize(frame);

    for (wxWindow* grown : {static_cast<wxWindow*>(button), static_cast<wxWindow*>(inBox),
                            static_cast<wxWindow*>(onPage)}) {
        SCOPED_TRACE(grown->GetLabel().utf8_str().data());
        EXPECT_GE(grown->GetMinSize().x, grown->GetBestSize().x);
        EXPECT_GE(grown->GetMinSize().y, grown->GetBestSize().y);
        EXPECT_GT(grown->GetMinSize().x, kSmall.x);
    }
    // The book holds its grown page.
    EXPECT_GE(book->GetMinSize().x, onPage->GetMinSize().x);
    EXPECT_GE(book->GetMinSize().y, onPage->GetMinSize().y);
    // Lists and multi-line texts show what fits.
    EXPECT_EQ(list->GetMinSize(), kSmall);
    EXPECT_EQ(notes->GetMinSize(), kSmall);
    EXPECT_GE(line->GetMinSize().x, line->GetBestSize().x);
    EXPECT_EQ(line->GetMinSize().y, -1);
    frame->Destroy();
    guitest::Yield();
}

} // namespace
