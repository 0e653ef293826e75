// The RAM-resource block of a project at compile time: the refresh of the C-core
// controller, the C-output decision of other controllers and the structure check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/RamResDoc.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/RamResText.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

// Create one at the start of each test, before any project: the tests read and change entries of
// the model table, and the projects are built on these models.
struct Env {
    moduletest::ModuleTable modules;
    laddertest::LayoutEnv layout;

    // The model is set before InitNew, so the new project is created for that controller. An empty
    // block argument means that no RAM-resource text is set at all, which the "no block" cases
    // rely on.
    static std::unique_ptr<CLadderDoc> Project(uint32_t model, const wxString& block)
    {
        auto doc = std::make_unique<CLadderDoc>();
        doc->SetPlcType(model);
        doc->InitNew();
        if (!block.empty()) {
            EXPECT_TRUE(doc->SetRamResText(block));
        }
        return doc;
    }
};

// Edits a copy of the block text, by default the standard one. Calls are nested to combine edits,
// and the innermost is applied first. If `from` does not occur, the text comes back unchanged
// without any error, so the search strings must match the default text exactly.
wxString Block(const wxString& from, const wxString& to, wxString text = RamRes_DefaultText())
{
    text.Replace(from, to);
    return text;
}

} // namespace

TEST(RamResDoc, CCoreControllerTakesTheBlock)
{
    Env env;
    // Points into the model table itself, so what the update writes there can be seen through this
    // pointer later.
    Str_PlcModule* core = plc_module_At(PlcModule_UserModelType);
    ASSERT_NE(core, nullptr);
    const wxString block =
        Block("cpath,\n", "cpath,gen\n", Block("vb,256", "vb,300", Block("mcu,c_stm8s", "mcu,c_cortex_m3")));

    // Another controller type: nothing happens.
    auto other = Env::Project(8, block);
    wxString mcu = "unchanged";
    EXPECT_FALSE(c_plc_RamRes_updata_formDoc(*other, &mcu));
    EXPECT_EQ(mcu, "unchanged");
    EXPECT_NE(core->cpath, "gen");

    // The C-core controller without a block fails the compile.
    auto lost = Env::Project(PlcModule_UserModelType, "");
    {
        // The inner scopes give each call its own recorder, so the expected list holds the lines
        // of that call and no others.
        moduletest::LogRecorder log;
        EXPECT_FALSE(c_plc_RamRes_updata_formDoc(*lost, &mcu));
        EXPECT_EQ(log.lines, std::vector<wxString>{"c_plc lost RamRes"});
    }

    auto doc = Env::Project(PlcModule_UserModelType, block);
    {
        moduletest::LogRecorder log;
        EXPECT_TRUE(c_plc_RamRes_updata_formDoc(*doc, &mcu));
        EXPECT_EQ(log.lines, std::vector<wxString>{"c_plc mcu: c_cortex_m3"});
    }
    EXPECT_EQ(mcu, "c_cortex_m3");
    EXPECT_STREQ(core->mcuText, "c_cortex_m3");
    EXPECT_EQ(core->ram.vb, 300);
    EXPECT_EQ(core->cpath, "gen");
    // The digits are binary: 001000 is 0x08, and the C-output bit 0x40 added to it gives 0x48.
    EXPECT_EQ(core->link, 0x48u); // the block's 001000, C output forced on

    // Reading the project's header pushes the block again.
    ByteWriter out;
    ASSERT_TRUE(doc->WriteStreamV6(out));
    // Spoils the values first, so that the checks after the read cannot pass on what the earlier
    // update left in the table.
    std::strcpy(core->mcuText, "none");
    core->ram.vb = 1;
    CLadderDoc back;
    ByteReader in(out.buffer().data(), out.size());
    // Created after the write, so the one expected line must come from reading the stream.
    moduletest::LogRecorder log;
    ASSERT_TRUE(back.ReadStreamV6(in));
    EXPECT_EQ(log.lines, std::vector<wxString>{"c_plc mcu: c_cortex_m3"});
    EXPECT_STREQ(core->mcuText, "c_cortex_m3");
    EXPECT_EQ(core->ram.vb, 300);
}

TEST(RamResDoc, COutputDecisionOfOtherControllers)
{
    Env env;
    Str_PlcModule* model = plc_module_At(8);
    ASSERT_NE(model, nullptr);
    // The rows share this model entry and run in order. The first two must leave "before" in
    // place, the third sets "c/out" and the last replaces it with an empty folder, so reordering
    // the rows breaks the expectations.
    model->cpath = "before";
    struct Case {
        const char* what;
        wxString block;
        bool out;
        const char* mcu;
        const char* cpath; // the model's C folder afterwards
    } cases[] = {
        {"no block", "", false, "unchanged", "before"},
        {"C output off", Block("cpath,\n", "cpath,x\n"), false, "c_stm8s", "before"},
        {"C output on", Block("link,001000", "link,1001000", Block("cpath,\n", "cpath,c/out\n")), true, "c_stm8s",
         "c/out"},
        {"no mcu line", Block("mcu,c_stm8s\n", "", Block("link,001000", "link,1000000")), true, "", ""},
    };
    for (const Case& c : cases) {
        auto doc = Env::Project(8, c.block);
        // A start value that no block contains tells "not touched" from "set to empty". With C
        // output off the controller name is still filled in, although the result is false.
        wxString mcu = "unchanged";
        // Declared after the project is built, so lines logged while building it do not count.
        moduletest::LogRecorder log;
        EXPECT_EQ(is_to_c_out_formDoc_RamRes_when_Copile(*doc, 8, mcu), c.out) << c.what;
        EXPECT_EQ(mcu, c.mcu) << c.what;
        EXPECT_EQ(model->cpath, c.cpath) << c.what;
        EXPECT_EQ(log.lines.size(), c.out ? 1u : 0u) << c.what;
        if (c.out) {
            EXPECT_EQ(log.lines[0], "to_c_out, c_plc mcu: " + wxString(c.mcu)) << c.what;
            // Bit 0x40 is the leading digit of 1001000 in the block. It decides the result but
            // must not be copied into the model's own link value.
            EXPECT_EQ(model->link & 0x40u, 0u) << c.what; // C output stays off in the model of another type
        }
    }
}

// Two digits of the link value steer these rows: 0x40 turns C output on and 0x08 stands for the
// program head. 1000000 therefore means output without a head, which fails because the new project
// has further blocks. The folder is checked when output is on, and for the C-core controller even
// though its block says 001000.
TEST(RamResDoc, StructureAndFolderCheck)
{
    Env env;
    // A new project has a subroutine and an interrupt block.
    struct Case {
        const char* what;
        uint32_t model;
        wxString block;
        bool ok;
        const char* message;
    } cases[] = {
        {"no block", 8, "", true, ""},
        {"C output off", 8, RamRes_DefaultText(), true, ""},
        {"C output with program head", 8, Block("link,001000", "link,1001000"), true, ""},
        {"C output without program head, blocks present", 8, Block("link,001000", "link,1000000"), false,
         "RamRes.c_n_Chk error"},
        {"C folder climbing out", 8, Block("link,001000", "link,1001000", Block("cpath,\n", "cpath,../../x\n")),
         false, "RamRes cpath refused: ../../x"},
        {"C folder below the project", 8, Block("link,001000", "link,1001000", Block("cpath,\n", "cpath,gen/c\n")),
         true, ""},
        {"C-core controller: absolute folder", PlcModule_UserModelType, Block("cpath,\n", "cpath,/etc\n"), false,
         "RamRes cpath refused: /etc"},
        {"C output off: the folder is not used", 8, Block("cpath,\n", "cpath,/etc\n"), true, ""},
    };
    for (const Case& c : cases) {
        auto doc = Env::Project(c.model, c.block);
        wxString message;
        EXPECT_EQ(RamRes_c_n_Chk_formDoc(*doc, message), c.ok) << c.what;
        // The message starts empty and must stay so on success; a refusal names the folder exactly
        // as the block gives it.
        EXPECT_EQ(message, c.message) << c.what;
    }
}
