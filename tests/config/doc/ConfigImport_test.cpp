// The import check of .cfg files and the structure dumps of the document.
#include "config/InstallPoints.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/ConfigImport.h"
#include "config/shell/ConfigShell.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileHost.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Feeds small .cfg files to the import check and compares the developer mode dumps with complete
// expected texts. SetUp installs the types A and B, then writes a file for each of them and one
// for a type that is not installed. A test picks a file with Choose, calls
// _OnKavelConfigFileExport and compares its result, the type it leaves behind and its log lines.
// Document, shell record, chooser and compile host are global, so TearDown puts them back.
class ImportTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        ConfigShellRecord() = CConfigShellRecord();
        WriteModel("S", "A", "[NAME]\nDevice=CoreA\n");
        WriteModel("S", "B", "[NAME]\nDevice=CoreB\n");
        cfgMachine_LoadAll();
        for (const char* type : {"A", "B", "Unknown"}) {
            // A header followed by a zeroed parameter image, which gives the file its full length.
            std::string file(CfgHeader_Bytes + DevParam_ImageBytes, '\0');
            // The header is built in one shared buffer, so it has to be copied into the file
            // before the next type is filled in.
            CfgHeader_Fill(type);
            file.replace(0, CfgHeader_Bytes, reinterpret_cast<const char*>(CfgHeader_Buffer().bytes), CfgHeader_Bytes);
            ASSERT_TRUE(testutil::WriteFile(home.file(std::string(type) + ".cfg"), file));
        }
    }
    void TearDown() override
    {
        InstallConfigOpenChooser(nullptr);
        ConfigDoc_Release();
        ConfigShellRecord() = CConfigShellRecord();
        // The dump test installs a host that lives on its own stack, so the pointer must not carry
        // over into another test.
        InstallCompileHost(nullptr);
        ModelTest::TearDown();
    }
    void Choose(const std::string& name)
    {
        // An empty name stands for Cancel and must stay an empty path; joined with the folder it
        // would name the folder itself.
        const wxString path = name.empty() ? wxString() : wxString::FromUTF8(home.file(name));
        // The path is captured by value because the chooser is called after this function has
        // returned.
        InstallConfigOpenChooser([path](const wxString& message, const wxString& ext, const wxString& wildcard) {
            EXPECT_EQ(message, wxString::FromUTF8("导入KavelConfig文件"));
            EXPECT_EQ(ext, "cfg");
            EXPECT_EQ(wildcard, "KavelConfig|*.cfg");
            return path;
        });
    }
};

} // namespace

TEST_F(ImportTest, TypeAndCoreChecks)
{
    struct Case {
        const char* open;    // type of the open configuration, null: none
        const char* file;
        const char* core;    // project core name
        bool ok;
        // The caller's type name is replaced only when the file is accepted; after a refusal it
        // still holds what was passed in.
        const char* typeAfter;
        std::vector<std::string> log;
    };
    // With a document open, the file's type must equal the document's. Without one, the core of
    // the file's type is compared with the project core: B has CoreB, so it passes for CoreB and
    // fails for CoreA. Unknown has no model and so an empty core, which matches an empty project
    // core but not CoreA.
    const Case cases[] = {
        {"A", "A.cfg", "", true, "A", {"FileInport's type A ok"}},
        {"A", "B.cfg", "", false, "A", {"error, FileInport's type B not match A"}},
        {nullptr, "B.cfg", "CoreB", true, "B", {"FileInport's type B ok, PlcType:CoreB match "}},
        {nullptr, "B.cfg", "CoreA", false, "start",
         {"KavelConfigFileInport s_PlcTypeName not match", "error, FileInport's PlcCore type CoreB not match CoreA"}},
        {nullptr, "Unknown.cfg", "", true, "Unknown", {"FileInport's type Unknown ok, PlcType: match "}},
        {nullptr, "Unknown.cfg", "CoreA", false, "start",
         {"KavelConfigFileInport s_PlcTypeName not match", "error, FileInport's PlcCore type  not match CoreA"}},
        {nullptr, "missing.cfg", "", false, "start", {"KavelConfigFileInport error"}},
        {nullptr, "", "", false, "start", {}},
    };
    for (const Case& c : cases) {
        ConfigDoc_Release();
        if (c.open)
            ConfigDoc_Create(c.open);
        Choose(c.file);
        wxString type = c.open ? c.open : "start", path;
        testutil::LogRecorder log;
        EXPECT_EQ(_OnKavelConfigFileExport(c.core, type, path), c.ok) << c.file;
        EXPECT_EQ(type, c.typeAfter) << c.file;
        std::vector<std::string> lines;
        // Other code may log as well, so only lines with the function's prefix are kept. The
        // prefix has no space before its end, so cutting at the first space leaves the message.
        for (const wxString& l : log.lines)
            if (l.StartsWith("_OnKavelConfigFileExport: "))
                lines.push_back(l.AfterFirst(' ').ToStdString());
        EXPECT_EQ(lines, c.log) << c.file;
    }

    // A newer file version: the version box, then the header line.
    std::string newer;
    ASSERT_TRUE(testutil::ReadFile(home.file("A.cfg"), newer));
    // Byte 4 of the header is the file version; 10 is one above the 9 that is supported.
    newer[4] = 10;
    ASSERT_TRUE(testutil::WriteFile(home.file("new.cfg"), newer));
    ConfigDoc_Release();
    Choose("new.cfg");
    wxString type = "x", path;
    testutil::LogRecorder log;
    host.messages.clear();
    EXPECT_FALSE(_OnKavelConfigFileExport("CoreA", type, path));
    // The chosen path is handed back although the file is refused.
    EXPECT_EQ(path, wxString::FromUTF8(home.file("new.cfg")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "App support file version 9, this file version is 10");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "_OnKavelConfigFileExport: KavelConfigFileInport filehead error");
}

TEST_F(ImportTest, StructureDumpsInDeveloperMode)
{
    testutil::TempDir dev;
    struct Host : ICompileHost {
        wxString folder;
        // The dumps need only the folder, so there is no ladder document to offer.
        CLadderDoc* OpenDocument() override { return nullptr; }
        wxString DeveloperFolder() const override { return folder; }
    } compileHost;
    // The folder does not exist yet, so its absence after the first Create proves that no dump was
    // started.
    compileHost.folder = wxString::FromUTF8(dev.file("dumps"));
    InstallCompileHost(&compileHost);
    WriteModel("S", "C", "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n[COMM]\nuartCount=2\nstate=1\n"
                         "uart0=1|COM1|mbs\nuart1=2|COM2|mbs\n");
    cfgMachine_LoadAll();
    ConfigDoc_Create("C"); // outside developer mode: nothing
    EXPECT_FALSE(wxFileName::DirExists(compileHost.folder));
    // Without the release the second Create would return the existing document and build nothing
    // to dump.
    ConfigDoc_Release();
    ConfigShellRecord().devMode = true;
    ConfigDoc_Create("C");
    std::string pages, tree;
    ASSERT_TRUE(testutil::ReadFile(dev.file("dumps/KavelConfigDocStruct.txt"), pages));
    ASSERT_TRUE(testutil::ReadFile(dev.file("dumps/KavelConfigDocViewStruct.txt"), tree));
    EXPECT_EQ(pages, "COM1            , [ 00030000 ], m_SubCatCnt:0,[00000000,00000000,00000000]\r\n"
                     "COM2            , [ 00030001 ], m_SubCatCnt:0,[00000000,00000000,00000000]\r\n");
    // The total counts every entry, the root included: one root, two channels, the command table
    // and the state page make 5. The last two are missing from the page dump above.
    EXPECT_EQ(tree, "total: 5\r\nroot:Communication,30000,0\r\nCOM1,30000,17\r\nCOM2,30001,17\r\n"
                    "MasterCmdsTable,30600,1\r\nCommunicationState,30f00,13\r\n");
}
