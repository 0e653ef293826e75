// The shared communication names: every text, order and index, and the
// look-ups that never index past a table.
#include "comm/link/CommNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestUtil.h"

namespace {

// Pins the texts, order and bounds of the communication name tables, because a row's position is
// the value other code looks it up by. All copies the first n rows of a table into strings so that
// a whole table is compared at once; n must not exceed the number of rows, since the pointer
// carries no length. The function codes are also compared with those of pymodbus, and the look-up
// functions are called with values outside their tables.
std::vector<std::string> All(const char* const* table, int n) { return {table, table + n}; }

} // namespace

TEST(CommNames, FunctionCodesAndTheirNames)
{
    struct Case {
        int code;
        int index;
        const char* name;
    };
    // Index 10 is the common answer for codes the look-up does not know, and it leads to a text of
    // its own, so negative and large codes need no check by the caller.
    const Case cases[] = {
        {1, 0, "01 READ_COILS(0x)"},        {2, 1, "02 READ_DIS_INPUT(1x)"}, {3, 2, "03 READ_HOLD_REG(4x)"},
        {4, 3, "04 READ_INPUT_REG(3x)"},    {5, 4, "05 WRITE_SING_COIL"},    {6, 5, "06 WRITE_SING_REG"},
        {15, 6, "15 WRITE_MULT_COIL"},      {16, 7, "16 WRITE_MULT_REG"},    {22, 8, "22 MASK_WRITE_REG"},
        {23, 10, "<Unknow function>"},      // the table has a row for 23, the look-up does not
        {7, 10, "<Unknow function>"},       {0, 10, "<Unknow function>"},    {-1, 10, "<Unknow function>"},
        {255, 10, "<Unknow function>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModbusFuncToIndex(c.code), c.index) << c.code;
        EXPECT_EQ(ModbusFuncName(c.code), c.name) << c.code;
    }
    // Row 9 is reached by its index only, since looking up code 23 gives index 10.
    EXPECT_STREQ(ModbusFuncNames[9], "23 READ_WRITE_REG");
    // Indexes 10 and 11 lie past the named functions and still give 23. An unknown code therefore
    // does not survive a round trip: 7 becomes index 10, which comes back as 23.
    const int funcs[] = {1, 2, 3, 4, 5, 6, 15, 16, 22, 23, 23, 23};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ModbusIndexToFunc(i), funcs[i]) << i;
    for (int index : {-1, -3, 1000})
        EXPECT_EQ(ModbusIndexToFunc(index), 23) << index;
    // The nine codes of the command editors survive the way there and back.
    for (int code : {1, 2, 3, 4, 5, 6, 15, 16, 22})
        EXPECT_EQ(ModbusIndexToFunc(ModbusFuncToIndex(code)), code);
}

TEST(CommNames, FunctionCodesAreThoseOfPymodbusRequests)
{
    // The request classes of python3-pymodbus for the functions of the names.
    const std::string script =
        "from pymodbus.bit_read_message import ReadCoilsRequest as A, ReadDiscreteInputsRequest as B\n"
        "from pymodbus.register_read_message import ReadHoldingRegistersRequest as C, "
        "ReadInputRegistersRequest as D, ReadWriteMultipleRegistersRequest as J\n"
        "from pymodbus.bit_write_message import WriteSingleCoilRequest as E, WriteMultipleCoilsRequest as G\n"
        "from pymodbus.register_write_message import WriteSingleRegisterRequest as F, "
        "WriteMultipleRegistersRequest as H, MaskWriteRegisterRequest as I\n"
        "print(' '.join(str(c.function_code) for c in (A, B, C, D, E, F, G, H, I, J)))\n";
    std::string out;
    // The dash makes Python read the script from standard input. A missing pymodbus ends the
    // script with an error code and fails the test here.
    ASSERT_EQ(testutil::Run(testutil::ShellQuote(testutil::Python()) + " -", &out, &script), 0);
    std::string ours;
    for (int index = 0; index < 10; ++index)
        ours += (index ? " " : "") + std::to_string(ModbusIndexToFunc(index));
    // Python's print ends its output with a newline, hence the one added to our list.
    EXPECT_EQ(out, ours + "\n");
    // Each name starts with its code.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(std::stoi(ModbusFuncNames[index]), ModbusIndexToFunc(index)) << index;
}

TEST(CommNames, Lists)
{
    EXPECT_EQ(All(ModbusDataTypeNames, kModbusDataTypeCount),
              (std::vector<std::string> {"uint_8", "int_8", "uint_16", "int_16", "uint_32", "int_32", "float"}));
    EXPECT_EQ(All(ParityNames, kParityNameCount),
              (std::vector<std::string> {"None Parity", "Odd  Parity", "Even Parity"}));
    // The order is not ascending: 2400 and 1200 stand at indexes 8 and 9, after 115200. Sorting
    // the table would change the meaning of every index.
    EXPECT_EQ(All(BaudRateNames, kBaudRateNameCount),
              (std::vector<std::string> {"bps4800", "bps9600", "bps14400", "bps19200", "bps28800", "bps38400",
                                         "bps57600", "bps115200", "bps2400", "bps1200"}));
    EXPECT_EQ(All(DataBitsNames, 2), (std::vector<std::string> {"7 bits", "8 bits"}));
    EXPECT_EQ(All(StopBitsNames, 2), (std::vector<std::string> {"1 bit", "2 bits"}));
    EXPECT_EQ(All(TimeStampFormatNames, kTimeStampFormatCount),
              (std::vector<std::string> {"<None>", "YYMMDD-HHMMSS", "YYMMSS-HHMMSS-ms"}));
    EXPECT_EQ(All(MemAreaNames, kMemAreaNameCount),
              (std::vector<std::string> {"IB", "QB", "MB", "VB", "AIW", "AQW", "TIM", "CNT", "Const"}));
    // These are format strings compared unformatted: %d takes the percentage and %% prints the
    // sign, so 40 would show as 40%.
    EXPECT_EQ(All(DevParamTransferTexts, DevParamText_Count),
              (std::vector<std::string> {
                  "Device Param Transfering dialog", "Wait until the Program Transfer or press [Cancel]",
                  "Device Param is Transfering, %d%% datas has transfered.",
                  "Device Param  Transfer error, %d%% datas has transfered, check commcunication cable."}));
    EXPECT_EQ(All(SoeEventFormats, kSoeEventCount),
              (std::vector<std::string> {"D%03d H2L", "D%03d L2H", "A%03d N2L", "A%03d L2N", "A%03d N2H",
                                         "A%03d H2N"}));
    EXPECT_EQ(All(IapResultWords, 2), (std::vector<std::string> {"ok", "fault"}));
    EXPECT_STREQ(IapResultWord(true), "ok");
    EXPECT_STREQ(IapResultWord(false), "fault");
    EXPECT_EQ(All(FsUploadListTitles, 3), (std::vector<std::string> {"file name", "size(bytes)", "Process(%)"}));
}

TEST(CommNames, AddressLabelsAndCodesWithoutARow)
{
    struct Case {
        int area, type;
        const char* format;
    };
    // The types shown follow the order of ModbusDataTypeNames: 0 and 1 give a B label, 2 gives W,
    // 5 and 6 give D. The analog, timer and counter areas have labels for the 16-bit types here,
    // and other widths give err, as for area 5 with type 0.
    const Case cases[] = {
        {5, 3, "AQW%d"}, {5, 0, "err"},  {0, 0, "IB%d"}, {0, 2, "IW%d"}, {0, 6, "ID%d"}, {3, 1, "VB%d"},
        {3, 5, "VD%d"},  {4, 2, "AIW%d"}, {6, 3, "TIM%d"}, {7, 4, "err"}, {7, 2, "CNT%d"}, {8, 0, "err"},
        {-1, 0, "err"},  {0, 7, "err"},   {0, -1, "err"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemAreaTypeFormat(c.area, c.type), c.format) << c.area << "," << c.type;

    // Row 1 is "D%03d L2H", so number 7 is padded to D007.
    EXPECT_EQ(SoeEventText(1, 7), "D007 L2H");
    EXPECT_EQ(SoeEventText(5, 123), "A123 H2N");
    // There are six formats, so 6 is the first index past the table. The fallback text keeps the
    // number, which leaves an unknown event identifiable.
    EXPECT_EQ(SoeEventText(6, 1), "event 6");
    EXPECT_EQ(SoeEventText(-2, 1), "event -2");
    EXPECT_EQ(ModbusDataTypeName(6), "float");
    // Type 6 is the last row and 7 the first value without one; the checks below test the same
    // edge for the other tables.
    EXPECT_EQ(ModbusDataTypeName(7), "type 7");
    EXPECT_EQ(ParityName(3), "parity 3");
    EXPECT_EQ(MemAreaName(8), "Const");
    EXPECT_EQ(MemAreaName(9), "area 9");
    EXPECT_EQ(TimeStampFormatName(3), "stamp 3");
}
