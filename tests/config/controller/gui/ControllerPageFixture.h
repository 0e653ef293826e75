// What the controller parameter page tests share: a device model with the
// controller blocks, a document, a main window that counts applied pages, the
// block reads and writes the cases check bytes with, and an open ladder
// project of a test model whose parameter record the pages mirror into.
#pragma once

#include <memory>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>

#include "config/InstallPoints.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/controller/gui/EthernetPortPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/doc/DocTestEnv.h"

inline const char kModel[] = "[NAME]\nDevice=D\n[MACHINE]\nMCU_EN=1\nCOMM_EN=1\n[MCU]\nmcuEn=1\ninfillter=1\n";
using pagetest::kNotConfigured;

using guitest::Pick;
using guitest::Spin;
using guitest::Toggle;
using Log = pagetest::LevelLog;
using MainStub = pagetest::AppliedFrame;

class ControllerPageTest : public ModelTest
{
protected:
    Log log;

    void SetUp() override
    {
        ModelTest::SetUp();
        ControllerPages_Register();
        Open(kModel);
    }
    void TearDown() override
    {
        InstallEthernetFirmwareBench(nullptr);
        InstallEthernetFileQuestion({});
        InstallWidgetsPageMainWindow(nullptr);
        if (main)
            main->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    void Open(const std::string& model)
    {
        if (main) {
            InstallWidgetsPageMainWindow(nullptr);
            main->Destroy();
            guitest::Yield();
        }
        ConfigDoc_Release();
        Clear();
        WriteModel("S", "T", model);
        cfgMachine_LoadAll();
        doc = ConfigDoc_Create("T");
        ASSERT_NE(doc, nullptr);
        main = new MainStub(wxSize(1000, 750));
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
    }
    // A page as the system block frame makes it: through its registration, then
    // the controls when first shown.
    template <class Page>
    Page* Make(uint32_t code)
    {
        auto* page = dynamic_cast<Page*>(Page::CreatePage(main, 0, static_cast<int32_t>(code), 0));
        EXPECT_NE(page, nullptr);
        page->m_pDoc = doc;
        page->CreateControls();
        page->m_Flags = WidgetsPage_Built;
        page->SetSize(main->GetClientSize());
        guitest::Yield();
        return page;
    }
    static bool Enabled(wxWindow* page, int id) { return pagetest::Enabled(page, id); }
    // A click, with the events it queues run.
    static void Click(wxWindow* page, int id)
    {
        guitest::Click(page, id);
        guitest::Yield();
    }
    static std::vector<uint8_t> Block(uint32_t id, size_t n)
    {
        std::vector<uint8_t> out(n, 0);
        DevParamOpReq req(id, DevOp::ap_r, out.data());
        EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
        return out;
    }
    static void Put(uint32_t id, std::vector<uint8_t> bytes)
    {
        DevParamOpReq req(id, DevOp::ap_w, bytes.data());
        ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
    }

    ConfigDoc* doc = nullptr;
    MainStub* main = nullptr;
};

using BlockBytes = std::vector<uint8_t>;

// Test models: V = 1000, M = 256, C = 64, and the same with V = 1001.
constexpr int kV1000 = 71, kV1001 = 72;

// The pages with an open ladder project of a test model, given by the compile host.
class ProjectPageTest : public ControllerPageTest
{
protected:
    struct ProjectHost : ICompileHost {
        CLadderDoc* doc = nullptr;
        CLadderDoc* OpenDocument() override { return doc; }
    };

    void TearDown() override
    {
        InstallCompileHost(nullptr);
        project.reset();
        ControllerPageTest::TearDown();
    }
    void OpenProject(int model)
    {
        ASSERT_TRUE(models.ok());
        project = std::make_unique<CLadderDoc>(&docHost);
        project->SetPlcType(model);
        compileHost.doc = project.get();
        InstallCompileHost(&compileHost);
    }
    // Bytes [at, at + n) of the project's controller parameter record.
    BlockBytes Record(size_t at, size_t n) const
    {
        const auto& rec = project->PlcParam().bytes;
        return BlockBytes(rec.begin() + static_cast<long>(at), rec.begin() + static_cast<long>(at + n));
    }

    compilertest::TestModelTable models{{kV1000, "mcu_Normal", "vb,1000\nmb,256\nc,64\n"},
                                        {kV1001, "mcu_Normal", "vb,1001\nmb,256\nc,64\n"}};
    doctest::RecordingDocHost docHost;
    ProjectHost compileHost;
    std::unique_ptr<CLadderDoc> project;
};
