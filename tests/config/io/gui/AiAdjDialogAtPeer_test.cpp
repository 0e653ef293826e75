// The calibration window reading through the program's link from a standard
// Modbus slave (the pymodbus peer): the peer's own register map decoded, then
// registers written with pymodbus's own client, and nothing read off line.
#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "comm/modbus/ModbusTcp.h"
#include "config/io/gui/AiAdjDialog.h"
#include "tests/comm/Peers.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/gui/GuiTestUtil.h"

using namespace linktest;

namespace {

class AiAdjDialogAtPeer : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        port = peers::FreePort();
        ASSERT_GT(port, 0);
        ASSERT_TRUE(slave.Start({testutil::Python(), peers::PySlave(), "tcp", std::to_string(port), "60"},
                                dir.file("slave.log")));
        bool up = false;
        for (int i = 0; i < 1500 && !up; ++i) {
            CModbusTCP probe;
            up = probe.Connect("127.0.0.1", static_cast<uint16_t>(port), 200, 1000) == 0;
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(up) << slave.Output();
        dialog = new dlg_ai_adj(nullptr);
        dialog->Show();
        dialog->Timer().Stop(); // ticks are driven by the test
        guitest::Yield(20);
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        guitest::Yield(20);
        slave.Stop();
        LinkOnSimulator::TearDown();
    }
    // The link on the peer (a standard slave does not greet: opened and set on line).
    void Connect() { OpenOnTcpPeer(port); }
    // Writes holding registers with pymodbus's client: "address:w0,w1 ..." pairs.
    void WriteRegisters(const std::string& writes)
    {
        const std::string script =
            "import sys\n"
            "from pymodbus.client import ModbusTcpClient\n"
            "c = ModbusTcpClient('127.0.0.1', port=int(sys.argv[1]))\n"
            "assert c.connect()\n"
            "for item in sys.argv[2:]:\n"
            "    at, words = item.split(':')\n"
            "    r = c.write_registers(int(at), [int(w, 16) for w in words.split(',')], slave=1)\n"
            "    assert not r.isError(), r\n"
            "c.close()\n";
        const std::string path = dir.file("write.py");
        ASSERT_TRUE(testutil::WriteFile(path, script));
        std::string out;
        const int rc = testutil::Run(testutil::ShellQuote(testutil::Python()) + " " + testutil::ShellQuote(path) + " " +
                                         std::to_string(port) + " " + writes + " 2>&1",
                                     &out);
        ASSERT_EQ(rc, 0) << out;
    }
    void TickAll(int cjcChannel)
    {
        for (wxCheckBox* b : {dialog->RawUpdate(), dialog->MvUpdate(), dialog->RefUpdate(), dialog->CjcUpdate()})
            b->SetValue(true);
        dialog->CjcChannel()->SetValue(cjcChannel);
        dialog->Tick();
    }

    testutil::TempDir dir;
    peers::Process slave;
    int port = 0;
    dlg_ai_adj* dialog = nullptr;
};

} // namespace

TEST_F(AiAdjDialogAtPeer, DecodesThePeersRegisters)
{
    // Off line nothing is read and nothing is shown.
    TickAll(0);
    EXPECT_EQ(dialog->RawFields()[0]->GetValue(), "");
    EXPECT_EQ(dialog->MvFields()[0]->GetValue(), "");

    Connect();
    if (HasFatalFailure())
        return;
    // The peer's map: register a holds 3a + 1.
    TickAll(16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dialog->RawFields()[i]->GetValue(), wxString::Format("%d", 3 * i + 1)) << i;
    EXPECT_EQ(dialog->MvFields()[0]->GetValue(), "4.23221e-36");
    EXPECT_EQ(dialog->RefField()->GetValue(), "4.62722e-35");
    EXPECT_EQ(dialog->CjcMvField()->GetValue(), "6.95986e-36") << "registers 432 and 433";
    EXPECT_EQ(dialog->CjcTField()->GetValue(), "1.59888e-35") << "registers 482 and 483";

    // Values written by another client: signed words, floats low word first,
    // 32-bit PGA offsets.
    WriteRegisters("0:FFFF,8000 400:0000,3F80,3F80,0000 590:FFFF,FFFF,0001,0000");
    if (HasFatalFailure())
        return;
    TickAll(16);
    EXPECT_EQ(dialog->RawFields()[0]->GetValue(), "-1");
    EXPECT_EQ(dialog->RawFields()[1]->GetValue(), "-32768");
    EXPECT_EQ(dialog->RawFields()[2]->GetValue(), "7");
    EXPECT_EQ(dialog->MvFields()[0]->GetValue(), "1");
    EXPECT_EQ(dialog->MvFields()[1]->GetValue(), "2.27795e-41");
    dialog->AiAdj_ReadPgaOffset();
    EXPECT_EQ(dialog->PgaFields()[0]->GetValue(), "-1");
    EXPECT_EQ(dialog->PgaFields()[1]->GetValue(), "1");
}
