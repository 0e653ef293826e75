// The controller simulator checked by independent Modbus clients: pymodbus over
// RTU and ASCII on its pseudo-terminal, libmodbus over TCP.
#include "tests/comm/Peers.h"
#include "tests/comm/sim/Simulator.h"

#include <gtest/gtest.h>

#include <modbus.h>

#include <string>

namespace {

std::string Join(const std::vector<int>& v)
{
    // The comma goes before each element but the first, so an empty vector gives an empty string
    // and {1, 2, 3} gives "1,2,3", the form in which the client's output is compared.
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

class PymodbusClient : public ::testing::TestWithParam<ctrlsim::Framing>
{
};

TEST_P(PymodbusClient, ReadsAndWritesWhatTheSimulatorHolds)
{
    ctrlsim::Simulator sim;
    const bool rtu = GetParam() == ctrlsim::Framing::Rtu;
    const std::string pty = sim.ServeSerial(GetParam());
    // An empty path means that no pseudo-terminal could be served, and the client would have
    // nothing to open.
    ASSERT_NE(pty, "");
    std::string out;
    const int rc = testutil::Run(testutil::ShellQuote(testutil::Python()) + " " +
                                     testutil::ShellQuote(testutil::TestsDir() + "/comm/tools/simclient.py") + " " +
                                     (rtu ? "rtu " : "ascii ") + testutil::ShellQuote(pty),
                                 &out);
    // The client's output is shown on failure, and its values are parsed only after a zero exit
    // code.
    ASSERT_EQ(rc, 0) << out;
    auto kv = testutil::KeyValueLines(out);
    ctrlsim::Device& d = sim.device();
    std::vector<int> holding, input;
    // Holding register a starts out as 3 * a + 1, so addresses 10 to 14 give 31,34,37,40,43.
    for (int a = 10; a < 15; ++a)
        holding.push_back(3 * a + 1);
    for (int a = 0; a < 3; ++a)
        input.push_back(ctrlsim::Device::InputRegister(a));
    EXPECT_EQ(kv["holding10"], Join(holding));
    EXPECT_EQ(kv["input0"], Join(input));
    // One character per coil from address 0: coils 0, 3, 6 and 9 are on. Among the discrete inputs
    // the odd addresses are on.
    EXPECT_EQ(kv["coils0"], "1001001001");
    EXPECT_EQ(kv["discrete0"], "01010101");
    // What the client wrote is what the simulator now holds, and reads back.
    EXPECT_EQ(d.holding(100), 0x1234);
    // The client prints decimal numbers, so 0x1234 is expected as "4660".
    EXPECT_EQ(kv["holding100"], std::to_string(0x1234));
    EXPECT_EQ(kv["holding200"], "1,2,3");
    EXPECT_EQ(kv["coils20"], "1010101010");
    EXPECT_TRUE(d.coil(20) && !d.coil(21) && d.coil(28) && !d.coil(29));
    // Coil 1 is 0 in the coils0 string above, so a 1 here can only stem from the client's write.
    EXPECT_EQ(kv["coil1"], "1");
    EXPECT_TRUE(d.coil(1));
}

// Runs the test once for each framing, with the test name taken from the printed parameter.
INSTANTIATE_TEST_SUITE_P(Sim, PymodbusClient, ::testing::Values(ctrlsim::Framing::Rtu, ctrlsim::Framing::Ascii),
                         ::testing::PrintToStringParamName());

TEST(LibmodbusClient, ReadsAndWritesWhatTheSimulatorHoldsOverTcp)
{
    ctrlsim::Simulator sim;
    // Port 0 lets the system choose a free port. The returned number is the one to connect to.
    const int port = sim.ServeTcp(0);
    ASSERT_GT(port, 0);
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
    modbus_set_slave(ctx, 1);
    uint16_t regs[5] = {};
    ASSERT_EQ(modbus_read_registers(ctx, 10, 5, regs), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(regs[i], 3 * (10 + i) + 1);
    ASSERT_EQ(modbus_read_input_registers(ctx, 0, 3, regs), 3);
    // regs is reused: index 2 held 37 from the holding registers, which the new read has to
    // replace.
    EXPECT_EQ(regs[2], ctrlsim::Device::InputRegister(2));
    uint8_t bits[10] = {};
    ASSERT_EQ(modbus_read_bits(ctx, 0, 10, bits), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bits[i], i % 3 == 0) << i;
    ASSERT_EQ(modbus_read_input_bits(ctx, 0, 8, bits), 8);
    // In the coil read this element was 0, since 1 is not a multiple of 3. The 1 shows that the
    // discrete inputs are a separate table.
    EXPECT_EQ(bits[1], 1);
    EXPECT_EQ(modbus_write_register(ctx, 100, 0x1234), 1);
    const uint16_t three[3] = {7, 8, 9};
    EXPECT_EQ(modbus_write_registers(ctx, 200, 3, three), 3);
    const uint8_t on[10] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    EXPECT_EQ(modbus_write_bits(ctx, 20, 10, on), 10);
    EXPECT_EQ(modbus_write_bit(ctx, 2, 1), 1);
    EXPECT_EQ(sim.device().holding(100), 0x1234);
    // Three registers from 200 on take 7, 8 and 9, so the last one lands at 202.
    EXPECT_EQ(sim.device().holding(202), 9);
    EXPECT_TRUE(sim.device().coil(20) && !sim.device().coil(21) && sim.device().coil(2));
    // A register past the map is refused with an exception.
    EXPECT_EQ(modbus_read_registers(ctx, 9999, 5, regs), -1);
    EXPECT_EQ(errno, EMBXILADD);
    modbus_close(ctx);
    modbus_free(ctx);
    // Four reads, four writes and the refused read make nine: a request answered with an exception
    // counts as well.
    EXPECT_EQ(sim.RequestCount(), 9u);
}

} // namespace
