// The RAM-resource block of a project and the texts of generated core sources.
#include <gtest/gtest.h>

#include <cstring>

#include "ladder/InstallPoints.h"
#include "ladder/model/project/ConfigDocInfo.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcRamRes.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using namespace moduletest;

namespace {

// Stands in for the open project's document, so the texts that quote the project's own type name
// have one to read. The constructor installs the object and the destructor puts null back, so it
// must stay alive for as long as a test asks for those texts, and no later test can reach a dead
// object.
class TestConfigDoc : public IConfigDocInfo
{
public:
    TestConfigDoc() { InstallConfigDocInfo(this); }
    ~TestConfigDoc() override { InstallConfigDocInfo(nullptr); }
    wxString PlcTypeName() const override { return "KV-S10 ABC"; }
};

// Takes the text by value because wxString::Replace edits in place and returns a count. The
// caller's block stays intact and can be changed again for the next check.
wxString Replace(wxString text, const wxString& from, const wxString& to)
{
    text.Replace(from, to);
    return text;
}

} // namespace

TEST(PlcRamRes, BlockRoundTrip)
{
    ModuleTable table;
    Str_PlcModule* m = plc_module_At(3);
    m->cpath = wxString::FromUTF8("out/c 核心");
    std::strcpy(m->mcuText, "c_stm8s");
    // These three flags are 4, 1 and 0x20, together 0x25, which the block writes as eight binary
    // digits, highest bit first: 00100101.
    m->link = PlcLink::plcParam | PlcLink::plcConst | PlcLink::DevPm;

    wxString block;
    plc_RamResBlockText(block, 3);
    EXPECT_EQ(block, wxString::FromUTF8("RamRes={\nacc,4\nlb,16\nib,2\nqb,2\nmb,32\nt,16\nc,16\nsb,4\nsmb,32\n"
                                        "ai,0\naq,0\nvb,100\nPN_P,32\nPN_N,32\nSubLay,4\nmcu,c_stm8s\n"
                                        "cpath,out/c 核心\nlink,00100101\n}\n"));
    // Wipe the three fields first, so that the values checked below can only have come from the
    // block.
    m->cpath.clear();
    m->mcuText[0] = 0;
    m->link = 0;
    plc_RamResApply(block, 3);
    EXPECT_EQ(m->cpath, wxString::FromUTF8("out/c 核心"));
    EXPECT_STREQ(m->mcuText, "c_stm8s");
    EXPECT_EQ(m->link, 0x25u);
    // The RAM sizes of a listed model stay its own.
    plc_RamResApply(Replace(block, "vb,100", "vb,5000"), 3);
    EXPECT_EQ(m->ram.vb, 100);

    // The user model: its block carries the user flag, and its RAM sizes come from the block.
    Str_PlcModule* user = plc_module_At(240);
    // A full copy taken before the block is written or applied; the checks below compare sizes,
    // offsets and RAM total against it.
    const Str_PlcModule before = *user;
    plc_RamResBlockText(block, 240);
    // Checked on the record, not on the text: after writing the block, the model itself holds the
    // user flag 0x40.
    EXPECT_EQ(user->link, 0x40u);
    EXPECT_NE(block.find("\nlink,01000000\n}"), wxString::npos);
    plc_RamResApply(block, 240);
    // Applying a model's own block must change nothing, including sizes the block does not list,
    // such as rambase.
    EXPECT_EQ(std::memcmp(&user->ram, &before.ram, sizeof before.ram), 0);
    EXPECT_EQ(std::memcmp(user->ApiOffRam, before.ApiOffRam, sizeof before.ApiOffRam), 0);
    EXPECT_EQ(user->link, 0x40u);

    plc_RamResApply(Replace(Replace(block, "lb,32", "lb,0"), "vb,2048", "vb,4096"), 240);
    EXPECT_EQ(user->ram.lb, 0);
    EXPECT_EQ(user->ram.vb, 4096);
    EXPECT_EQ(user->ram.rambase, before.ram.rambase); // not in the block
    // The layout follows: no local bytes moves the areas down by 32 + 4 bytes.
    EXPECT_EQ(user->ProTxtOFFmenory[OperandType::V], before.ProTxtOFFmenory[OperandType::V] - 36);
    EXPECT_EQ(user->ProTxtRage[OperandType::VB], 4096);
    // Three changes add up: the areas move down by 36, vb grows by 4096 - 2048 = 2048, and the
    // call-layer storage loses 32 local bytes for each of 4 layers plus two more sets, 192 in all.
    // The net growth is 1820 bytes.
    EXPECT_EQ(user->ramSize, before.ramSize - 36 + 2048 - (4 * 32 + 2 * 32)); // SubLay 4
}

TEST(PlcRamRes, FieldsOfABlock)
{
    ModuleTable table;
    struct Case {
        const char* what;
        int model;
        const char* block;
        // For the user model, 0x40 is added to the digits (5 becomes 0x45); for a listed model it
        // is removed (0x41 becomes 1). Without a link line, or without the closing brace after it,
        // the result is 0 even for the user model. Digits that are not binary give all ones less
        // that flag, 0xFFFFFFBF.
        uint32_t link;
        const char* cpath; // after the block, from "keep"
        // A value is taken only when the next key's line follows: mcu needs cpath after it, and
        // cpath needs link. Otherwise the old text stays. A name of 40 characters is cut to 31,
        // leaving room for the NUL.
        const char* mcu;
    };
    const Case cases[] = {
        {"link digits", 3, "RamRes={\nmcu,m\ncpath,p\nlink,00000101\n}\n", 5, "p", "m"},
        {"user model link", 240, "RamRes={\nmcu,m\ncpath,p\nlink,00000101\n}\n", 0x45, "p", "m"},
        {"user flag cleared", 3, "RamRes={\nmcu,m\ncpath,p\nlink,01000001\n}\n", 1, "p", "m"},
        {"no link", 240, "RamRes={\nmcu,m\ncpath,p\n}\n", 0, "keep", "m"},
        {"no link end", 3, "RamRes={\nmcu,m\ncpath,p\nlink,00000101\n", 0, "p", "m"},
        {"link not base 2", 3, "RamRes={\ncpath,p\nlink,0000012\n}\n", 0xFFFFFFBFu, "p", "keep"},
        {"no cpath", 3, "RamRes={\nmcu,m\nlink,1\n}\n", 1, "keep", "keep"},
        {"empty values", 3, "RamRes={\nmcu,\ncpath,\nlink,10\n}\n", 2, "", ""},
        {"CR LF lines", 3, "RamRes={\r\nmcu,m\r\ncpath,p\r\nlink,00000101\r\n}\r\n", 5, "p", "m"},
        {"key inside the path", 3, "RamRes={\nmcu,m\ncpath,a/link,b\nlink,11\n}\n", 3, "a/link,b", "m"},
        {"long core name", 3, "RamRes={\nmcu,0123456789012345678901234567890123456789\ncpath,p\nlink,1\n}\n", 1, "p",
         "0123456789012345678901234567890"},
    };
    // The cases share the records of one table, so each starts from known values. No case expects
    // link 7, so a link left untouched would show up.
    for (const Case& c : cases) {
        Str_PlcModule* m = plc_module_At(c.model);
        m->cpath = "keep";
        std::strcpy(m->mcuText, "keep");
        m->link = 0x7;
        plc_RamResApply(c.block, c.model);
        EXPECT_EQ(m->link, c.link) << c.what;
        EXPECT_EQ(m->cpath, c.cpath) << c.what;
        EXPECT_STREQ(m->mcuText, c.mcu) << c.what;
    }
}

TEST(PlcRamRes, LinkFlagTexts)
{
    // Names come in a fixed order with prghead (8) first, not in bit order, and each is followed
    // by a comma and a space. Bit 0x40 has no name, so 0x48 reads like 8.
    const std::pair<uint32_t, const char*> cases[] = {
        {5, "link: plcParam, plcConst, "},
        {0, "link: "},
        {0x3F, "link: prghead, ApiOff, plcParam, plcConst, plcRev, DevPm, "},
        {0x48, "link: prghead, "},
    };
    for (const auto& [flags, text] : cases) {
        wxString out = "old";
        plc_LinkFlagsText(flags, out);
        EXPECT_EQ(out, text) << flags;
    }
}

TEST(PlcRamRes, SourceTexts)
{
    ModuleTable table;
    TestConfigDoc doc;
    plc_module_At(3)->link = 5;
    wxString text = "old";
    plc_RamResText(text, 3);
    // Two names appear: sPlcType comes from the model record, s_KavelTypeName from the installed
    // document. The old content is replaced.
    EXPECT_EQ(text, "acc:4, lb:16, ib:2, qb:2, mb:32, t:16, c:16, sb:4, smb:32, ai:0, aq:0\r\n"
                    "; vb:100, PN_P:32, PN_N:32, SubLay:4, \r\n"
                    "; link: plcParam, plcConst, \r\n"
                    "; nPlcType: 3, sPlcType: KV-S10, s_KavelTypeName: KV-S10 ABC");

    // KV-M30 is model 7 on MCU kind 2.
    wxString defines = "// head\r\n";
    // Unlike the other texts, the defines are appended, so the head line must survive.
    plc_RamResDefines(defines, 7);
    const Str_PlcModule* m = plc_module_At(7);
    const wxString start = "// head\r\n"
                           "#define\tx_nPlcType               7\r\n"
                           "#define\tx_nMcuType               2\r\n"
                           "#define\tOff_PlcType              (7|((unsigned short)2<<8))\r\n"
                           "#define\tOff_HCB                  " +
                           wxString::Format("%d\r\n", m->ApiOffRam[1]);
    EXPECT_TRUE(defines.StartsWith(start)) << defines;
    EXPECT_NE(defines.find(wxString::Format("#define\tSize_PN_PB               %d\r\n"
                                            "#define\tNubSubCallLay            8\r\n"
                                            "#define\tNubIntCallLay            4\r\n\r\n"
                                            "#define\tAIBCOUNT                 32\r\n",
                                            m->ApiOffRam[ApiOff::Size_PN_PB])),
              wxString::npos)
        << defines;
    EXPECT_TRUE(defines.EndsWith("#define\tTBCOUNT                  32\r\n"
                                 "#define\tCBCOUNT                  32\r\n"
                                 "#define\tIBCOUNT                  16\r\n"
                                 "#define\tQBCOUNT                  16\r\n"
                                 "#define\tMBCOUNT                  256\r\n"
                                 "#define\tSBCOUNT                  32\r\n"
                                 "#define\tSMBCOUNT                 256\r\n"
                                 "#define\tVBCOUNT                  8192\r\n"))
        << defines;
    // Counts lines to catch a missing or extra define between the checked pieces: the head, 3 for
    // type and core, 28 offsets and sizes, 2 call layers, a blank line and 12 counts, 47 in all.
    EXPECT_EQ(defines.Freq('\n'), 1 + 3 + 28 + 2 + 1 + 12);
}

TEST(PlcRamRes, ModelsWithoutARecord)
{
    ModuleTable table;
    // A gap in the table, the first index past its end, one far beyond and a negative one.
    for (int index : {5, 241, 9999, -1}) {
        wxString text = "old";
        plc_RamResBlockText(text, index);
        EXPECT_TRUE(text.empty());
        text = "old";
        plc_RamResText(text, index);
        EXPECT_TRUE(text.empty());
        text = "old";
        plc_RamResDefines(text, index);
        EXPECT_EQ(text, "old");
        // Nothing to compare here: without a record, the call just has to return.
        plc_RamResApply("RamRes={\nacc,1\ncpath,x\nlink,1\n}\n", index);
    }
}

TEST(PlcRamRes, UserBlockWithoutAByteFormKeepsTheRamSizes)
{
    ModuleTable table;
    Str_PlcModule* user = plc_module_At(240);
    const int vb = user->ram.vb;
    RecordingHost ui;
    // The core name is a character beyond U+FFFF that cannot be converted. The sizes are then
    // refused as a whole, so vb,1 is not taken, while path and link still apply (1 with the user
    // flag is 0x41) and the user gets one message.
    plc_RamResApply(wxString::FromUTF8("RamRes={\nacc,4\nvb,1\nmcu,\xF0\x9F\x99\x82\ncpath,p\nlink,1\n}\n"), 240);
    EXPECT_EQ(user->ram.vb, vb);
    EXPECT_EQ(user->cpath, "p");
    EXPECT_EQ(user->link, 0x41u);
    EXPECT_EQ(ui.lines.size(), 1u);
}
