// The I/O module pages on real windows over a device model of their own: a
// frame, a link that records what the pages ask and answers from memory
// areas by tag, and an upload that copies chosen bytes into the reference image.
#pragma once

#include <cstring>
#include <map>
#include <mutex>
#include <vector>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/io/DamArea.h"
#include "config/io/DamIoModel.h"
#include "config/io/gui/DamIoPages.h"
#include "config/io/gui/DamPage.h"
#include "config/shell/ConfigShell.h"
#include "support/gui/toolbar/MonitorToolBar.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/io/gui/OpenPage.h"

namespace damtest {

struct Asked {
    bool read;
    uint16_t area;
    uint16_t address;
    uint16_t count;
    uint32_t value;
};

class FakeLink : public IDamLink
{
public:
    bool OnLine() override { return true; }
    bool Ask(DamRequest& r) override
    {
        std::vector<uint8_t> reply;
        {
            std::lock_guard<std::mutex> lock(m);
            asked.push_back({r.read == 1, r.area, r.address, r.count, r.value});
            if (r.read != 1 && failWrites)
                return false;
            if (r.read != 1 && (r.area >> 8) == '.') {
                // A bit of a byte area ("Q." bit 10 is bit 2 of QB1).
                std::vector<uint8_t>& bytes = memory[DamTag(char(r.area & 0xFF), 'B')];
                const size_t at = r.address / 8u;
                if (bytes.size() <= at)
                    bytes.resize(at + 1);
                const uint8_t bit = uint8_t(1u << (r.address % 8));
                bytes[at] = r.value ? uint8_t(bytes[at] | bit) : uint8_t(bytes[at] & ~bit);
                r.onReply ? r.onReply(r, nullptr) : void();
                return true;
            }
            const uint16_t unit = damArea_ByteSize(r.area, 1);
            std::vector<uint8_t>& area = memory[r.area];
            const size_t at = size_t(r.address) * unit, n = damArea_ByteSize(r.area, r.count);
            if (area.size() < at + n)
                area.resize(at + n);
            if (r.read == 1) {
                reply.assign(area.begin() + long(at), area.begin() + long(at + n));
            } else {
                for (size_t i = 0; i < n && i < 4; ++i)
                    area[at + i] = uint8_t(r.value >> (8 * i));
            }
        }
        if (r.onReply)
            r.onReply(r, reply.data());
        return true;
    }
    std::vector<Asked> Asks()
    {
        std::lock_guard<std::mutex> lock(m);
        return asked;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m);
        asked.clear();
    }
    void Set(uint16_t area, size_t at, std::vector<uint8_t> bytes)
    {
        std::lock_guard<std::mutex> lock(m);
        std::vector<uint8_t>& a = memory[area];
        if (a.size() < at + bytes.size())
            a.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), a.begin() + long(at));
    }

    std::mutex m;
    std::vector<Asked> asked;
    std::map<uint16_t, std::vector<uint8_t>> memory;
    bool failWrites = false;
};

class DamPageTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DamIoModel_Install();
        DamIoPages_Register();
        InstallDamLink(&link);
        InstallDamPageUpload([this](uint32_t code) {
            ++uploads;
            uploadedCode = code;
            if (deviceHoldsImage)
                std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
            return uploadFails;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield(20);
        InstallDamLink(nullptr);
        InstallDamPageUpload({});
        InstallIoTypeModel(nullptr);
        ModelTest::TearDown();
    }
    bool LoadBaseIo(const std::string& keys)
    {
        return Load("[NAME]\nDevice=D\n[MACHINE]\nBASEIO_EN=1\n[BASEIO]\n" + keys);
    }
    template <typename Page>
    Page* Open(int32_t code)
    {
        return damtest::OpenRegisteredPage<Page>(frame, code);
    }
    // Tool `id` enabled after the update-UI pass.
    static bool ToolEnabled(DamPage* page, int id)
    {
        page->ToolBar()->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        return page->ToolBar()->GetToolEnabled(id);
    }
    static std::string Image(size_t offset, size_t n)
    {
        return std::string(reinterpret_cast<const char*>(DevParam_LiveImage()) + offset, n);
    }
    // What the pages asked so far: the reads, and the writes.
    std::vector<Asked> Reads() { return AskedOfKind(true); }
    std::vector<Asked> Writes() { return AskedOfKind(false); }
    std::vector<Asked> AskedOfKind(bool reads)
    {
        std::vector<Asked> out;
        for (const Asked& a : link.Asks())
            if (a.read == reads)
                out.push_back(a);
        return out;
    }
    // Types `text` into a cell through its editor, as the user would.
    static void Type(wxGrid* grid, int row, int col, const wxString& text)
    {
        grid->SetGridCursor(row, col);
        ASSERT_TRUE(grid->CanEnableCellControl());
        grid->EnableCellEditControl();
        wxGridCellEditor* editor = grid->GetCellEditor(row, col);
        if (auto* t = dynamic_cast<wxTextCtrl*>(editor->GetControl()))
            t->SetValue(text);
        else if (auto* c = dynamic_cast<wxComboBox*>(editor->GetControl()))
            c->SetValue(text);
        editor->DecRef();
        grid->SaveEditControlValue();
        grid->DisableCellEditControl();
    }
    // Before the page handles the next changed cell of `grid`, request `at`
    // of the page's reads is answered with `data`, as a reply of the debug
    // thread may land after a typed value is converted and before it is written.
    static void AnswerBeforeTheWrite(DamPage* page, wxGrid* grid, size_t at, std::vector<uint8_t> data)
    {
        grid->Bind(wxEVT_GRID_CELL_CHANGED, [page, at, data](wxGridEvent& event) {
            DamRequest& read = *page->Requests().at(at);
            read.onReply(read, data.data());
            event.Skip();
        });
    }
    // Waits until the worker asked at least `n` times.
    bool WaitAsks(size_t n)
    {
        for (int i = 0; i < 300; ++i) {
            if (link.Asks().size() >= n)
                return true;
            guitest::Yield(10);
        }
        return false;
    }
    void Screenshot(wxWindow* page, const std::string& name)
    {
        frame->Layout();
        guitest::Yield(50);
        EXPECT_FALSE(guitest::SaveScreenshot(guitest::Capture(page), name).empty());
    }

    bool Logged(const wxString& text) const
    {
        return std::find(log.lines.begin(), log.lines.end(), text) != log.lines.end();
    }

    testutil::LogRecorder log;
    FakeLink link;
    int uploads = 0;
    uint32_t uploadedCode = 0;
    bool uploadFails = false;
    // The upload brings the working image's bytes (false: the reference stays).
    bool deviceHoldsImage = true;
    wxFrame* frame = nullptr;
};

} // namespace damtest
