// The configuration document: factory defaults, titles, clock records, the
// close question, and the category pages and tree entries of a device model.
#include <cstring>

#include "config/InstallPoints.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/model/IoTypeModelStandIn.h"
#include "tests/common/FixedClock.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Serial and TCP channels with their groups, e-mail, base I/O and tags.
const char kDocModel[] =
    "[NAME]\nDevice=D\n"
    "[MACHINE]\nMCU_EN=1\nCOMM_EN=1\nEMAIL_EN=1\nBASEIO_EN=1\n"
    "[MCU]\nmcuEn=1\nstate=1\n"
    "[COMM]\nuartCount=2\ntcpCount=3\nrouterTbls=1\ncmdGroup=2\ndnsGroup=1\nstate=1\n"
    "uart0=1|*Lock:a,b|mbs,mbsr|0|8.1|0\nuart1=2||mbs\n"
    "tcp0=10||mbsTcp,mbsrTcp|0|0|1\ntcp1=11||mbsTcp,mbsrTcp|0\ntcp2=12||mbsTcp\n"
    "[EMAIL]\nviewEn=1\nemailEn=1\n"
    "[BASEIO]\nAIChns=4\nAICh0=a\nAICh1=b\nAICh2=c\nAICh3=d\nNTCxDatsCnt=2\nNTCxDats0=1\nNTCxDats1=2\n"
    "[taghash]\nsize=4096\n";

// Runs a configuration document on a device model written from text, and checks its pages, tree
// entries, titles and table ownership together with the parameter image it fills. ModelDoc is the
// usual way in: it stores the text, loads the models and creates the document. The document, the
// save chooser and the rejected analog inputs are global state, so they are cleared on both sides
// of a test.
class ConfigDocTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // ConfigDoc_Create keeps an existing document, so one left over here would be handed to
        // the next test in place of a new one.
        ConfigDoc_Release();
        // The counters outlive the document; without this the first title would depend on which
        // tests ran before.
        ConfigDoc_ResetTitleCounters();
        InstallConfigSaveChooser(nullptr);
        IoTypeModelStandIn().rejectAi.clear();
    }
    void TearDown() override
    {
        // The document goes before the base class takes its model down, since the router table
        // owners in the model are compared with pages of the document.
        ConfigDoc_Release();
        InstallConfigSaveChooser(nullptr);
        IoTypeModelStandIn().rejectAi.clear();
        ModelTest::TearDown();
    }
    // The fixture model as type "T" and a document for it.
    ConfigDoc* ModelDoc(const std::string& text = kDocModel)
    {
        // Write, load, create, in this order: a type that the loaded series do not list gets a
        // document without a usable model and an error box.
        WriteModel("S", "T", text);
        cfgMachine_LoadAll();
        return ConfigDoc_Create("T");
    }
    static std::vector<std::pair<uint32_t, std::string>> PageList(const ConfigDoc& doc)
    {
        // A vector of pairs rather than a map keeps the document order and would show an id that
        // appears twice.
        std::vector<std::pair<uint32_t, std::string>> out;
        for (const auto& p : doc.Pages())
            out.emplace_back(p->m_BlockId, p->m_Name.ToStdString(wxConvUTF8));
        return out;
    }
    static std::vector<uint32_t> Subs(const DocCat_page* p)
    {
        // Only the first m_SubCatCnt entries of the array count.
        return std::vector<uint32_t>(p->m_SubCat, p->m_SubCat + p->m_SubCatCnt);
    }
    static void SetProtocol(uint32_t id, uint8_t code)
    {
        // Reads the whole block, changes byte 0 and writes it back, so the channel's other
        // settings stay as they were. The buffer has to hold the largest block passed here. A
        // failed ASSERT leaves only this helper, not the calling test.
        uint8_t block[64] = {};
        DevParamOpReq read(id, DevOp::ap_r, block);
        ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), read));
        block[0] = code;
        DevParamOpReq write(id, DevOp::ap_w, block);
        ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), write));
    }
};

} // namespace

TEST_F(ConfigDocTest, DefaultsEqualTheTableByteForByte)
{
    // The two images start with different fill bytes, so a default that is never written stays
    // visible as 0xA5 in the live image, and any write to the reference copy disturbs its 0x5A.
    std::memset(DevParam_RefImage(), 0x5A, DevParam_ImageBytes);
    std::memset(DevParam_LiveImage(), 0xA5, DevParam_ImageBytes);
    ConfigDoc* doc = ConfigDoc_Create("");
    ASSERT_NE(doc, nullptr);
    // An empty type gives a document without a model: it has no pages and no tree, and it refuses
    // a new project, so the title stays empty too.
    EXPECT_FALSE(doc->HasModel());
    EXPECT_TRUE(doc->Pages().empty());
    EXPECT_TRUE(doc->TreeEntries().empty());
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetTitle(), "");
    EXPECT_EQ(ConfigDoc_Create("other"), doc); // an existing document is kept

    const std::string ours = home.file("ours.bin"), theirs = home.file("table.bin");
    ASSERT_TRUE(testutil::WriteFile(ours, std::string(reinterpret_cast<const char*>(DevParam_LiveImage()),
                                                      DevParam_ImageBytes)));
    std::string footer = DevParam_DefaultFooter;
    // Turns each line break into a backslash and an 'n', so the footer travels as one line on the
    // command line. The search resumes two characters on, behind the inserted pair: a break at
    // index 1 is replaced and the next search starts at 3.
    for (size_t at = footer.find('\n'); at != std::string::npos; at = footer.find('\n', at + 2))
        footer.replace(at, 1, "\\n");
    // The expected image comes from a separate script, which gets only the host, account, sender
    // and footer from the program, so the table is not checked against itself.
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/config/tools/cfgfiles.py defaults " +
                            testutil::ShellQuote(theirs) + " " + DevParam_DefaultSmtpHost + " " +
                            DevParam_DefaultAccount + " " + DevParam_DefaultSender + " " + testutil::ShellQuote(footer)),
              0);
    // cmp gives 0 only when the files have the same length and the same bytes.
    EXPECT_EQ(testutil::Run("cmp " + testutil::ShellQuote(ours) + " " + testutil::ShellQuote(theirs)), 0);
    // No built-in e-mail password; the reference copy is left alone.
    const uint8_t* password = DevParam_LiveImage() + 0x2AC4 + 66;
    EXPECT_EQ(std::count(password, password + 16, 0), 16);
    EXPECT_EQ(std::count(DevParam_RefImage(), DevParam_RefImage() + DevParam_ImageBytes, 0x5A),
              static_cast<long>(DevParam_ImageBytes));
}

TEST_F(ConfigDocTest, TitlesClockAndCloseQuestion)
{
    ConfigDoc* doc = ModelDoc();
    ASSERT_TRUE(doc->HasModel());
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetTitle(), "NewProject1");
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetTitle(), "NewProject2");
    EXPECT_TRUE(doc->OnUploadDocument());
    // New and uploaded projects are counted apart: after NewProject2 the first upload is still
    // number 1.
    EXPECT_EQ(doc->GetTitle(), "UploadProject1");

    FixedClock clock(0);
    clock.SetMilliseconds(wxDateTime(5, wxDateTime::Mar, 2023, 10, 4, 9, 258).GetValue().GetValue());
    uint8_t pc[10] = {};
    EXPECT_EQ(DevTime_FromPc(pc), 9);
    // The bytes behind the leading 01 are year 0x17 = 23, month 3, day 5, then 0x0A = 10 hours, 4
    // minutes and 9 seconds. The last two are the milliseconds, high byte first: 0x0102 = 258.
    EXPECT_EQ(testutil::Hex(pc, 9), "01 17 03 05 0A 04 09 01 02");
    // The controller state block takes its clock record from here now.
    uint8_t sent[16] = {};
    DevParamOpReq req(DevBlk::McuState | 3, DevOp::comWr, sent);
    EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
    // Plain binary values with the year counted from 2000, not BCD: 0x17 reads as 23 and 0x0A as
    // 10.
    const uint8_t device[6] = {0x17, 0x03, 0x05, 0x0A, 0x04, 0x09};
    wxString text;
    DevTime_ToStr(text, device);
    EXPECT_EQ(text, "2023-03-05 10:04:09");

    // Save without a file name asks for one; the chooser's Cancel saves nothing.
    int asked = 0;
    InstallConfigSaveChooser([&](const wxString& message, const wxString& name, const wxString& ext,
                                 const wxString& wildcard) {
        // Only the first call comes from the document titled above. The later one, after the
        // answer Yes, comes from a document that was given no title here.
        if (++asked == 1) {
            EXPECT_EQ(name.ToStdString(), "UploadProject1");
        }
        EXPECT_EQ(message, "Save as");
        EXPECT_EQ(ext, "cfg");
        EXPECT_EQ(wildcard, "*.cfg");
        return wxString();
    });
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(asked, 1);

    // Not modified: closes without asking.
    EXPECT_TRUE(doc->CloseQuery());
    // A close that succeeds also releases the document, so doc must not be used again until it is
    // reassigned below.
    EXPECT_EQ(ConfigDoc_Get(), nullptr);
    EXPECT_TRUE(host.messages.empty());

    // Cancel keeps document and flag; Yes whose save is cancelled keeps them too.
    doc = ConfigDoc_Create("T");
    doc->SetModified(true);
    for (int answer : {IHost::Cancel, IHost::Yes}) {
        // Yes leads into Save, where the chooser installed above returns an empty name, so it ends
        // like Cancel: the document stays open and modified.
        host.answers = {answer};
        EXPECT_FALSE(doc->CloseQuery());
        EXPECT_EQ(ConfigDoc_Get(), doc);
        EXPECT_TRUE(doc->IsModified());
    }
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, "Confirm");
    // Masked and compared with the full constant, so every bit of the style has to be present.
    EXPECT_EQ(host.messages[0].style & IHost::StyleYesNoCancel, IHost::StyleYesNoCancel);
    host.answers = {IHost::No};
    EXPECT_TRUE(doc->CloseQuery());
    EXPECT_EQ(ConfigDoc_Get(), nullptr);
}

TEST_F(ConfigDocTest, CategoryPagesOfTheModel)
{
    // Set before the document is created, because the pages are built then. Rejecting input 2 is
    // what leaves 0x90202 out of the analog page below.
    IoTypeModelStandIn().rejectAi = {2};
    ConfigDoc* doc = ModelDoc();
    const auto pages = PageList(*doc);
    auto named = [&](uint32_t id) {
        for (const auto& [pid, name] : pages)
            if (pid == id)
                return name;
        return std::string("<none>");
    };
    EXPECT_EQ(named(0x30000), "*Lock:a,b"); // the model's own name, '*' kept
    // uart1 has an empty name field, so it gets a default counted from 1: index 1 becomes COM2.
    // The TCP channels follow the same rule.
    EXPECT_EQ(named(0x30001), "COM2");
    EXPECT_EQ(named(0x30200), "TCP1");
    EXPECT_EQ(named(0x30201), "TCP2");
    EXPECT_EQ(named(0x30202), "TCP3");
    EXPECT_EQ(named(0x40000), "emailsend");
    EXPECT_EQ(named(0x90200), "analog input");
    EXPECT_EQ(named(0x10F00), "<none>"); // state pages are in the tree only
    EXPECT_EQ(named(0x30F00), "<none>");
    for (const auto& [id, name] : pages)
        EXPECT_NE(DevParam_Sub(id), DevSub_State) << name;

    // A channel's fourth field adds table page 0x30500, and its sixth picks 0x30600 plus the
    // number: tcp0 ends in 0|0|1 and gets 0x30601, uart0 ends in 0|8.1|0 and gets 0x30600. tcp1
    // stops after the fourth field, and tcp2 has neither.
    EXPECT_EQ(Subs(doc->FindPage(0x30200)), (std::vector<uint32_t>{0x30500, 0x30601, 0x30400}));
    EXPECT_EQ(Subs(doc->FindPage(0x30201)), (std::vector<uint32_t>{0x30500}));
    EXPECT_TRUE(Subs(doc->FindPage(0x30202)).empty());
    EXPECT_EQ(Subs(doc->FindPage(0x30000)), (std::vector<uint32_t>{0x30500, 0x30600}));
    EXPECT_EQ(Subs(doc->FindPage(0x40000)), (std::vector<uint32_t>{0x40100, 0x40200}));
    // Four inputs less the rejected number 2 leave 0x90200, 0x90201 and 0x90203; the two NTC
    // tables add 0x90300 and 0x90301.
    EXPECT_EQ(Subs(doc->FindPage(0x90200)), (std::vector<uint32_t>{0x90200, 0x90201, 0x90203, 0x90300, 0x90301}));
    EXPECT_TRUE(doc->FindPage(0x90200)->m_SubOnly);
    EXPECT_FALSE(doc->FindPage(0x30200)->m_SubOnly);
    EXPECT_NE(doc->FindPageByName("tagedit"), nullptr);
    // The lookup wants the whole name; the common start of TCP1 to TCP3 finds nothing.
    EXPECT_EQ(doc->FindPageByName("TCP"), nullptr);

    wxString dump;
    doc->FindPage(0x30202)->DumpLine(dump);
    // The name is padded to 16 characters, and three sub-page slots are printed even when the
    // count is 0.
    EXPECT_EQ(dump, "TCP3            , [ 00030202 ], m_SubCatCnt:0,[00000000,00000000,00000000]\r\n");

    // Tree: category roots with their pages, state pages included, labels unchanged.
    std::vector<std::string> tree;
    // Each entry becomes one string of root mark, label, hexadecimal block id and decimal icon.
    // Only the first entry is checked by position; the others may stand anywhere.
    for (const ConfigTreeEntry& e : doc->TreeEntries())
        tree.push_back((e.root ? "root " : "") + e.label.ToStdString(wxConvUTF8) + wxString::Format(" %x %d", e.blockId, e.icon).ToStdString());
    EXPECT_EQ(tree[0], "root System 10000 2");
    EXPECT_NE(std::find(tree.begin(), tree.end(), "McuState 10f00 13"), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), "root Communication 30000 0"), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), "*Lock:a,b 30000 17"), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), "CommunicationState 30f00 13"), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), "root Tags a0000 14"), tree.end());

    doc->SetPageName(0x30202, "Renamed");
    EXPECT_EQ(doc->FindPage(0x30202)->m_Name, "Renamed");
}

TEST_F(ConfigDocTest, AModelThatCannotBeUsedIsToldOnceWithWhatIsWrong)
{
    struct Case {
        const char* type;
        const char* told;  // in the one message's text
    };
    const Case cases[] = {
        {"Dup", "[COMM]"},                      // installed, a section twice
        {"Gone", "No device model is installed"}, // no series lists it
    };
    WriteModel("S", "T", kDocModel);
    WriteModel("S", "Dup", "[NAME]\nDevice=D\n[COMM]\nuartCount=1\n[MCU]\n[COMM]\nuartCount=2\n");
    cfgMachine_LoadAll();
    for (const Case& c : cases) {
        // Messages and document are both cleared for each case: the count of one must belong to
        // this type alone, and a document kept from the last case would stop the new type from
        // being loaded.
        host.messages.clear();
        ConfigDoc_Release();
        // Even an unusable model yields a document; the failure shows only in the message.
        ASSERT_NE(ConfigDoc_Create(c.type), nullptr) << c.type;
        ASSERT_EQ(host.messages.size(), 1u) << c.type;
        EXPECT_EQ(host.messages[0].caption, "config file error") << c.type;
        EXPECT_TRUE(host.messages[0].text.Contains(c.told)) << host.messages[0].text;
    }
}

TEST_F(ConfigDocTest, RouterTableOwnership)
{
    ConfigDoc* doc = ModelDoc();
    // Points into the model's own table, so each look at owner[0] below sees what the latest
    // SaveRef left there.
    const void* const* owner = cfgMachine().comm.RouterTblOwner;
    const DocCat_page* tcp0 = doc->FindPage(0x30200);
    const DocCat_page* tcp1 = doc->FindPage(0x30201);
    const DocCat_page* com0 = doc->FindPage(0x30000);

    // Both TCP channels gateways on table 0: the first in document order owns it.
    SetProtocol(0x30200, 8);
    SetProtocol(0x30201, 8);
    doc->SaveRef();
    EXPECT_EQ(owner[0], tcp0);
    // SaveRef also brings the reference copy level with the live image, all bytes of it.
    EXPECT_EQ(std::memcmp(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes), 0);

    // Modes with bit 0 set still count; another mode releases the table at the next SaveRef.
    struct Step {
        // Protocol codes for the three channels. In these steps TCP codes 8, 9, 12 and 13 claim
        // the table and 6 does not; serial codes 4 and 5 claim it and 2 does not.
        uint8_t tcp0, tcp1, com0;
        const DocCat_page* owner;
    };
    // The serial channel comes first in document order but finds the table held.
    for (const Step& s : {Step{9, 8, 2, tcp0}, Step{6, 13, 2, tcp1}, Step{6, 6, 5, nullptr}, Step{6, 6, 5, com0},
                          Step{12, 12, 4, com0}, Step{6, 6, 2, nullptr}, Step{12, 12, 2, tcp0}}) {
        SetProtocol(0x30200, s.tcp0);
        SetProtocol(0x30201, s.tcp1);
        SetProtocol(0x30000, s.com0);
        // Steps build on each other, as an owner keeps the table while its code still claims it.
        // With {6, 6, 5} the serial channel is visited while tcp1 still holds the table, and tcp1
        // lets go later in the same pass, so nobody owns it. The same codes once more give it to
        // the serial channel. In {6, 13, 2} tcp0 releases before tcp1 is visited, so one pass is
        // enough.
        doc->SaveRef();
        EXPECT_EQ(owner[0], s.owner) << int(s.tcp0) << " " << int(s.tcp1) << " " << int(s.com0);
    }
}
