// The RAM-map dump of the model modules.
#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/model/catalogue/PlcModuleDump.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using namespace moduletest;

namespace {

std::vector<std::string> DumpedFileNames(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(PlcModuleDump, MatchesTheGoldenFileOfAnMcsModel)
{
    ModuleTable table;
    testutil::TempDir out;
    EXPECT_EQ(plc_module_forEach(out.path()), 5);
    const std::vector<std::string> expected = {"KV-C_xRam.txt", "KV-M20_xRam.txt", "KV-M30_xRam.txt",
                                               "KV-S10_xRam.txt", "KV-S20_xRam.txt"};
    EXPECT_EQ(DumpedFileNames(out.path()), expected);

    std::string dump, golden;
    ASSERT_TRUE(testutil::ReadFile(out.file("KV-S10_xRam.txt"), dump));
    ASSERT_TRUE(testutil::ReadFile(testutil::TestsDir() + "/ladder/model/catalogue/golden/KV-S10_xRam.txt", golden));
    EXPECT_EQ(dump, golden);
    // The 8051 kinds have no routine table.
    const std::string tail = "\r\n--Str_PlcModule.HashMap_inst_api-------------------\r\nmcu_51_1dptr\r\n"
                             "\xe7\xbc\x96\xe8\xaf\x91\xe5\x9e\x8bPLC, \xe6\x97\xa0" "API\xe8\xa1\xa8\r\n";
    ASSERT_GE(dump.size(), tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
}

TEST(PlcModuleDump, RoutineSectionsByCoreKind)
{
    ModuleTable table;
    // The 32-bit core lists every variant with an address, in variant order.
    const std::string stm32(plc_module_DumpText(*plc_module_At(7)).utf8_str());
    const std::string stm32Section =
        "HashMap_inst_api-------------------\r\nmcu_stm32\r\n256 , END\r\n260 , LD\r\n264 , LDN\r\n";
    EXPECT_NE(stm32.find(stm32Section), std::string::npos);
    EXPECT_EQ(stm32.find(", OUT_SCRT\r\n"), std::string::npos); // not in its table
    EXPECT_NE(stm32.find("2100, SYSWR\r\n"), std::string::npos);

    // The normal core lists END at 0 and every other opcode with an index.
    const std::string normal(plc_module_DumpText(*plc_module_At(8)).utf8_str());
    EXPECT_NE(normal.find("HashMap_inst_api-------------------\r\nmcu_Normal\r\n0   , END\r\n1   , LD\r\n"),
              std::string::npos);
    EXPECT_EQ(normal.find(", MPS\r\n"), std::string::npos);
    EXPECT_EQ(normal.substr(normal.size() - 13), "189 , SYSWR\r\n");
    // Reading the dump adds nothing to the routine table.
    EXPECT_EQ(plc_module_At(8)->HashMap_inst_api.count("MPS"), 0u);

    // The C core ends with the section head.
    const wxString c = plc_module_DumpText(*plc_module_At(240));
    EXPECT_TRUE(c.EndsWith("--Str_PlcModule.HashMap_inst_api-------------------\r\n"));
    EXPECT_NE(c.find("//KV-C(240), mcu_c(4)\r\n/*Off_PlcType   */ (240|((unsigned short)4<<8)),\r\n"),
              wxString::npos);
}

TEST(PlcModuleDump, NamesFromPackagesStayInTheFolder)
{
    testutil::TempDir dir;
    const char* names[] = {"../../evil", "/etc/x", "a\\b", "C:zz", ".."};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WritePackage(dir.file("m" + std::to_string(i) + ".datz"), ModelMembers(names[i], i)));
    ModuleTable table(dir.path());
    testutil::TempDir out;
    const std::string folder = out.file("dumps");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(plc_module_forEach(folder + "/"), 5);
    const std::vector<std::string> expected = {".._.._evil_xRam.txt", ".._xRam.txt", "C_zz_xRam.txt",
                                               "_etc_x_xRam.txt", "a_b_xRam.txt"};
    EXPECT_EQ(DumpedFileNames(folder), expected);
    EXPECT_EQ(DumpedFileNames(out.path()), std::vector<std::string>{"dumps"});
    // The name line inside keeps the model's own name.
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(folder + "/.._.._evil_xRam.txt", text));
    EXPECT_EQ(text.substr(0, 17), "../../evil.datz\r\n");
}

TEST(PlcModuleDump, NothingToWrite)
{
    testutil::TempDir empty, out;
    ModuleTable table(empty.path());
    EXPECT_EQ(plc_module_forEach(out.path()), 0);
    EXPECT_TRUE(DumpedFileNames(out.path()).empty());

    // A folder that cannot be written skips every model, each with a line for the user.
    ModuleTable shipped;
    RecordingHost ui;
    EXPECT_EQ(plc_module_forEach(out.file("no/such/folder")), 0);
    EXPECT_EQ(ui.lines.size(), 5u);
    EXPECT_FALSE(plc_module_DumpRamMap(*plc_module_At(3), ""));
}
