// What the event recording page tests share: a page of the registry made on a
// shown frame over a model written for the test, the stored block's bytes, the
// enabled state an update handler gives a control, clicks and choices (the
// common ones), typing, and a hand in the modal loop of a dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "config/datalog/gui/DatalogPages.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"

namespace eventpage {

using guitest::Enabled;

using guitest::Click;
using guitest::Pick;

// `n` characters typed one by one into an emptied field.
inline void Type(wxTextCtrl* text, int n)
{
    text->Clear();
    for (int i = 0; i < n; ++i) {
        text->WriteText("x");
        guitest::Yield();
    }
}

// The block `code` of the live image, `size` bytes.
inline std::string StoredBlock(int32_t code, size_t size)
{
    std::vector<uint8_t> bytes(size);
    DevParamOpReq req(code, DevOp::ap_r, bytes.data());
    EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
    return std::string(bytes.begin(), bytes.end());
}

// A fixture whose Page() makes the registered page `name` of block `code`.
template <class PageT>
class PageTest : public ModelTest
{
protected:
    PageTest(int32_t code, const char* name, int height) : code_(code), name_(name), height_(height) {}

    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        DatalogPages_Register();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(900, height_));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    PageT* Page(const std::string& section = "")
    {
        ConfigDoc_Release();
        WriteModel("S", "T", "[NAME]\nDevice=D\n" + section);
        cfgMachine_LoadAll();
        EXPECT_NE(ConfigDoc_Create("T"), nullptr);
        const PageRegistry* r = PageRegistry_Find(code_);
        EXPECT_NE(r, nullptr);
        EXPECT_EQ(r->name, name_);
        auto* page = dynamic_cast<PageT*>(r->factory(frame, 0, code_, 0));
        EXPECT_NE(page, nullptr);
        page->m_pDoc = ConfigDoc_Get();
        page->CreateControls();
        page->m_Flags = WidgetsPage_Built;
        frame->Layout();
        guitest::Yield();
        return page;
    }
    wxFrame* frame = nullptr;

private:
    int32_t code_;
    const char* name_;
    int height_;
};

} // namespace eventpage
