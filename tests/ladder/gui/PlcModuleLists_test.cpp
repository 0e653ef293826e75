// The series and model lists of the controller type dialog.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include "ladder/gui/PlcModuleLists.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/model/ModuleTestEnv.h"

// Fills real wx controls from the test module table and reads back their texts and the ids kept as
// client data. The stale entries added first show that filling replaces the old content.
TEST(PlcModuleLists, SeriesAndTheirModels)
{
    moduletest::ModuleTable table;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "models");
    wxChoice* series = new wxChoice(frame, wxID_ANY);
    wxListBox* models = new wxListBox(frame, wxID_ANY);
    series->Append("stale");
    models->Append("stale");

    PlcModule_FillSeries(*series);
    ASSERT_EQ(series->GetCount(), 3u);
    EXPECT_EQ(series->GetString(0), "KV-S");
    EXPECT_EQ(series->GetString(1), "KV-M");
    EXPECT_EQ(series->GetString(2), wxString::FromUTF8("KV-C用户型"));

    PlcModule_FillModelsOfSeries(*models, "KV-M");
    ASSERT_EQ(models->GetCount(), 2u);
    EXPECT_EQ(models->GetString(0), "KV-M30");
    // The module id is stored directly in the client data pointer, not as an address, so nothing
    // has to be freed.
    EXPECT_EQ(wxPtrToUInt(models->GetClientData(0)), 7u);
    EXPECT_EQ(models->GetString(1), "KV-M20");
    EXPECT_EQ(wxPtrToUInt(models->GetClientData(1)), 8u);
    // Series names match by exact case; an unknown one still empties the list.
    PlcModule_FillModelsOfSeries(*models, "kv-m");
    EXPECT_EQ(models->GetCount(), 0u);

    // A list that carried typed client objects takes the ids after it is emptied.
    wxListBox* typed = new wxListBox(frame, wxID_ANY);
    typed->Append("x", new wxStringClientData("x"));
    PlcModule_FillModelsOfSeries(*typed, "KV-S");
    ASSERT_EQ(typed->GetCount(), 2u);
    EXPECT_EQ(wxPtrToUInt(typed->GetClientData(1)), 4u);

    // Destroy only queues a top-level window for deletion; the yield lets the event loop carry it
    // out before the test ends.
    frame->Destroy();
    guitest::Yield(20);
}
