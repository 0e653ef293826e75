// The GUI test set-up itself: a real window on the test display, drawn and read back.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/bitmap.h>
#include <wx/image.h>

TEST(GuiSetup, WindowsAndBitmapsWork)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(200, 100));
    frame->Show();
    EXPECT_TRUE(frame->IsShown());
    frame->Destroy();

    wxBitmap bmp(16, 16, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(4, 4, 8, 8);
    }
    const wxImage img = bmp.ConvertToImage();
    EXPECT_EQ(img.GetRed(8, 8), 255);
    EXPECT_EQ(img.GetGreen(8, 8), 0);
    EXPECT_EQ(img.GetRed(0, 0), 255);
    EXPECT_EQ(img.GetGreen(0, 0), 255);
}
