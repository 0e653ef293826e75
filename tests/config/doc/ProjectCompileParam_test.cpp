// A whole-project compile of a project that carries a configuration: the
// driver's device parameter step builds the source-form packet of the live
// image, the compile reaches the ROM link, and the parameter part of the output
// is that packet, as an independent decoder reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/TagArea.h"
#include "ladder/InstallPoints.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

const char kCompileModel[] =
    "[NAME]\nDevice=D\n"
    "[MACHINE]\nMCU_EN=1\nCOMM_EN=1\nEMAIL_EN=1\n"
    "[MCU]\nmcuEn=1\nRetenRage=1\ninfillter=1\noutFreeze=1\nsecret=1\n"
    "[COMM]\nuartCount=1\ntcpCount=1\nrouterTbls=1\ncmdGroup=2\ncmd_romSize=512\ndnsGroup=1\n"
    "uart0=1|COM1|mbs,mbsr,mbm|0|8.1|0\ntcp0=10|ETH1|mbsTcp,mbmTcp|-1|1|0\n"
    "[EMAIL]\nviewEn=1\nemailEn=1\ntoCount=2\n"
    "[taghash]\nsize=8192\n";

// A target that takes every record, one byte each.
bool Begin(IlInsRec*) { return true; }
bool Link(IlInsRec*) { return true; }
bool Check(IlInsRec*) { return true; }
bool RecordIl(IlInsRec* r)
{
    r->prgImage->push_back(static_cast<unsigned char>(r->elemId));
    return true;
}
int Finish(IlInsRec* r, wxString* log) { return r->BuildParamImage(log, false); }
bool Patch(IlInsRec*, int, int) { return true; }

class Host : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    wxString folder;
    CLadderDoc* OpenDocument() override { return doc; }
    int BuildSourceImage(CLadderDoc&, std::vector<unsigned char>& out) override
    {
        out.assign({0x00, 0x14, 0x55, 0xAA});
        return 0;
    }
    int DebugLevel() const override { return 5; }
    wxString DeveloperFolder() const override { return folder; }
};

class ProjectCompileParamTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(models.ok());
        ConfigDoc_Release();
        WriteModel("S", "T", kCompileModel);
        cfgMachine_LoadAll(); // installs the live image as the compiler's device blocks
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        // The compiler's own data comes from the program's data folder.
        wxUnsetEnv("KAVEL_SHARE");
        for (int id : {3, 4})
            CompileTarget_Register(id, {&Begin, &Link, &Check, &RecordIl, &Finish, &Patch});
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(5);
        ASSERT_TRUE(doc->InitNew());
        compileHost.doc = doc.get();
        compileHost.folder = wxString::FromUTF8(dir.path());
        InstallCompileHost(&compileHost);
        doc->SetCodeGenTarget(0);
        CNetworkList& list = *doc->GetBlocks()->MainList().front()->GetNetworks();
        if (list.GetRungCount() < 1)
            list.AppendRungs(1);
        list.GetRung(0)->ClearGrid();
        compilertest::FillRung(*list.GetRung(0), {"||:I0.0 OUT:Q0.0"});
    }
    void TearDown() override
    {
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
        CompileTarget_RestoreBuiltIns();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }

    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{5, "mcu_Normal", ram, 176}};
    laddertest::LayoutEnv layout;
    doctest::RecordingDocHost docHost;
    Host compileHost;
    testutil::TempDir dir;
    std::unique_ptr<CLadderDoc> doc;
};

} // namespace

TEST_F(ProjectCompileParamTest, DevParamStepCarriesTheSourceFormPacket)
{
    // Something of each kind the packet carries: a password, an e-mail host,
    // tags, and one retentive range the small controller model holds (4 V bytes).
    uint8_t* image = DevParam_LiveImage();
    std::memcpy(image + DevParam_FindBlock(DevBlk::McuPwd)->offset, "pw", 2);
    std::memcpy(image + DevParam_FindBlock(DevBlk::EmailSend)->offset, "smtp.plant", 11);
    uint8_t* ret = image + DevParam_FindBlock(DevBlk::McuRetentive)->offset;
    std::memset(ret, 0, 30);
    ret[3] = 4;
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "T1,vw0,first\r\n", nullptr));

    const int result = g_Copile_x_all(0);
    std::string lines;
    for (const wxString& l : host.lines)
        lines += l.utf8_string() + "\n";
    ASSERT_EQ(result, 0) << lines;
    auto said = [&](const char* step) {
        for (const wxString& l : host.lines)
            if (l.StartsWith(wxString(" ") + step + " ......... ") && l.EndsWith(wxString::FromUTF8("成功")))
                return true;
        return false;
    };
    EXPECT_TRUE(said("DevParam"));
    EXPECT_TRUE(said("RomLink"));

    // The developer file holds the packet of the image as the compile left it:
    // the source form, with the compiled retentive bytes and the tag text.
    std::string file;
    ASSERT_TRUE(testutil::ReadFile(dir.file("Compile_x_plcDevParam.Bin"), file));
    std::vector<uint8_t> expected;
    ASSERT_EQ(DevParamPacket_Build(expected), 0);
    EXPECT_EQ(file, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(std::vector<uint8_t>(GetCfgBufA().begin(), GetCfgBufA().end()), expected);
    EXPECT_NE(file.find("smtp.plant"), std::string::npos);

    std::string decoded;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " +
                                testutil::ShellQuote(testutil::TestsDir() + "/config/tools/param_packet.py") + " " +
                                testutil::ShellQuote(dir.file("Compile_x_plcDevParam.Bin")),
                            &decoded),
              0)
        << decoded;
    EXPECT_EQ(decoded.rfind("magic=ok\ntag=ok\nsum=ok\nkv=ok\n", 0), 0u) << decoded;
    // The retentive block and the tag block are there.
    EXPECT_NE(decoded.find("\nkey " + DevParam_HashKeyName(DevBlk::McuRetentive).ToStdString() + " "),
              std::string::npos)
        << decoded;
    EXPECT_NE(decoded.find("\nkey " + DevParam_HashKeyName(DevBlk::TagBlock).ToStdString() + " "), std::string::npos)
        << decoded;
}
