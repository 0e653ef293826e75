// The I/O module pages on real windows at the controller simulator: a device
// model of the test's own, the program's link pointed at the simulator and an
// upload that finds the device holding the working image (as after a download).
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/io/DamIoModel.h"
#include "config/io/gui/DamIoPages.h"
#include "config/io/gui/DamPage.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/io/gui/OpenPage.h"

namespace damsim {

// The model folder of the configuration tests, used beside the link fixture.
struct ModelHome : ModelTest {
    void TestBody() override {}
    void Begin() { SetUp(); }
    void End() { TearDown(); }
    static bool LoadText(const std::string& text) { return Load(text); }
};

class PageAtSimulator : public linktest::LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        models.Begin();
        DamIoModel_Install();
        DamIoPages_Register();
        InstallDamPageUpload([](uint32_t) {
            std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
            return false;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield(20);
        InstallDamPageUpload({});
        InstallIoTypeModel(nullptr);
        models.End();
        LinkOnSimulator::TearDown();
    }
    static bool LoadBaseIo(const std::string& keys)
    {
        return ModelHome::LoadText("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\n" + keys);
    }
    // The registered page of `code`, its controls built.
    template <typename Page>
    Page* Open(int32_t code)
    {
        return damtest::OpenRegisteredPage<Page>(frame, code);
    }
    // The link open on the simulator and on line.
    void Connect(uint32_t mode)
    {
        Serve(mode);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
    }
    // The debug block's requests the simulator logged from request `from` on;
    // `op` 6 reads, 7 writes.
    std::vector<std::string> DebugPdus(size_t from, uint8_t op)
    {
        std::vector<std::string> out;
        const std::vector<ctrlsim::LoggedRequest> all = sim.Requests();
        for (size_t i = from; i < all.size(); ++i) {
            const ctrlsim::Bytes& p = all[i].pdu;
            if (p.size() > 5 && p[0] == 0x48 && p[1] == 0x00 && p[2] == 0x0F && p[3] == 0x09 && p[5] == op)
                out.push_back(ctrlsim::Hex(p));
        }
        return out;
    }
    // Waits, handling window events, until `condition` holds.
    template <class F>
    static bool WaitShown(F condition, int ms = 3000)
    {
        return WaitFor([&] {
            guitest::Yield(5);
            return condition();
        }, ms);
    }

    ModelHome models;
    testutil::LogRecorder log;
    wxFrame* frame = nullptr;
};

} // namespace damsim
