// What the channel page tests share: a device model of their own, a document,
// a main window that counts applied pages, a log that keeps its lines, and
// the block reads and writes the cases check bytes with.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/channels/ChnBlockSet.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/channels/gui/ChnPage.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/menu/ItemUpDownMenu.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"

// Keeps the level of every log line.
using ChnTestLog = pagetest::LevelLog;

// Refuses reads of one block when asked.
class RefusingImage : public ChnBlockImage
{
public:
    RefusingImage() : ChnBlockImage(DevParam_LiveImage()) {}
    bool Operate(DevParamOpReq& req) override
    {
        if (req.op == DevOp::ap_r && req.Id() == refuseRead)
            return false;
        return ChnBlockImage::Operate(req);
    }
    uint32_t refuseRead = 0;
};

using ChnMainStub = pagetest::AppliedFrame;

using pagetest::kNotConfigured;

class ChnPageTest : public ModelTest
{
protected:
    using V = std::vector<uint8_t>;

    // First, so that nothing logged reaches the GUI's message boxes.
    ChnTestLog log;

    virtual std::string Model() const = 0;

    void SetUp() override
    {
        ModelTest::SetUp();
        ChannelPages_Register();
        ConfigDoc_Release();
        WriteModel("S", "T", Model());
        cfgMachine_LoadAll();
        doc = ConfigDoc_Create("T");
        ASSERT_NE(doc, nullptr);
        main = new ChnMainStub;
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
    }
    void TearDown() override
    {
        InstallWidgetsPageMainWindow(nullptr);
        main->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    // A page as the configuration tree makes it, with its document and category.
    template <class Page>
    Page* OpenPage(int32_t blockId, uint32_t category)
    {
        auto* page = static_cast<Page*>(Page::CreatePage(main, 0, blockId, 0));
        page->m_pDoc = doc;
        page->m_pCat = doc->FindPageByCode(category);
        page->SetSize(main->GetClientSize());
        guitest::Yield();
        return page;
    }
    static int PageOf(ChnPage* page, uint8_t code)
    {
        for (size_t i = 0; i < page->Book()->GetPageCount(); ++i)
            if (static_cast<ProtocolPanel*>(page->Book()->GetPage(i))->code == code)
                return static_cast<int>(i);
        return -1;
    }
    static void Show(ChnPage* page, uint8_t code)
    {
        page->Book()->SetSelection(PageOf(page, code));
        guitest::Yield();
    }
    static bool Enabled(wxWindow* page, int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }
    static bool Click(wxWindow* page, int id = wxID_APPLY) { return guitest::Click(page, id); }
    static std::vector<uint8_t> Block(uint32_t id, size_t n)
    {
        std::vector<uint8_t> out(8196, 0);
        DevParamOpReq req(id, DevOp::ap_r, out.data());
        EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
        out.resize(n);
        return out;
    }
    static void Put(uint32_t id, std::vector<uint8_t> bytes)
    {
        bytes.resize(8196, 0);
        DevParamOpReq req(id, DevOp::ap_w, bytes.data());
        ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
    }
    static std::vector<uint8_t> Dump()
    {
        const uint8_t* p = DevParam_LiveImage();
        return std::vector<uint8_t>(p, p + 0x2AC4);
    }
    // A choice, with the events it queues run.
    static void Pick(wxChoice* c, int n)
    {
        guitest::Pick(c, n);
        guitest::Yield();
    }

    ConfigDoc* doc = nullptr;
    ChnMainStub* main = nullptr;
};
