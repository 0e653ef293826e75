// .cfg files (header, older versions, refusals, failing writes) and the
// configuration block that project files carry as section 0.
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "config/InstallPoints.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "ladder/doc/files/DevxFile.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProjectConfig.h"
#include "support/pack/LadderBlock.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Documents, the save chooser, the header buffer and the live image are shared by the whole
// process, so the fixture resets the first three around each test, and tests fill the image
// themselves before they compare it.
class CfgFileTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        InstallConfigSaveChooser(nullptr);
        // The header buffer outlives a test; zeroing it keeps one test's header bytes out of the
        // next one's files.
        std::memset(CfgHeader_Buffer().bytes, 0, CfgHeader_Bytes);
    }
    void TearDown() override
    {
        ConfigDoc_Release();
        InstallConfigSaveChooser(nullptr);
        // Only the project file test installs the services, but removing them here covers a test
        // that ends early on a failed ASSERT.
        ConfigDoc_RemoveServices();
        ModelTest::TearDown();
    }
    // Writes a model for `type`, loads the models and only then creates the document, which looks
    // its type up among them. The core name is the type plus "-core", so "T" gives "T-core".
    ConfigDoc* Doc(const std::string& type = "T")
    {
        WriteModel("S", type, "[NAME]\nDevice=" + type + "-core\n");
        cfgMachine_LoadAll();
        return ConfigDoc_Create(wxString::FromUTF8(type));
    }
    // Fills the image with pseudo-random bytes. The standard fixes the output of mt19937, so a
    // seed gives the same image on each run, and a new seed before a read makes sure that matching
    // bytes come from the file and not from memory.
    static void Scramble(uint8_t* image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < DevParam_ImageBytes; ++i)
            image[i] = static_cast<uint8_t>(random());
    }
    // Returns a copy, which stays valid when the live image is scrambled again. The length is
    // passed because the image may hold zero bytes.
    static std::string Image()
    {
        return std::string(reinterpret_cast<const char*>(DevParam_LiveImage()), DevParam_ImageBytes);
    }
    // Has the Python tool decode the header, so the writer is checked against a second reading of
    // the format and not against its own code.
    std::map<std::string, std::string> Header(const std::string& path)
    {
        std::string out;
        EXPECT_EQ(testutil::Run(Tool() + " header " + testutil::ShellQuote(path), &out), 0);
        return testutil::KeyValueLines(out);
    }
    static std::string Tool() { return testutil::Python() + " " + testutil::TestsDir() + "/config/tools/cfgfiles.py"; }
    // Empties the host's list as it reads it, so each call returns just the boxes shown since the
    // previous one.
    std::vector<wxString> Boxes()
    {
        std::vector<wxString> texts;
        for (const auto& m : host.messages)
            texts.push_back(m.text);
        host.messages.clear();
        return texts;
    }
};

} // namespace

TEST_F(CfgFileTest, SavedFileAndReopening)
{
    ConfigDoc* doc = Doc();
    Scramble(DevParam_LiveImage(), 1);
    const std::string saved = Image();
    // Set first so that the write's clearing of the flag can be seen.
    doc->SetModified(true);
    const std::string path = home.file("plant.cfg");
    ASSERT_TRUE(doc->WriteFile(wxString::FromUTF8(path)));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetFileName(), wxString::FromUTF8(path));
    EXPECT_EQ(doc->GetTitle(), wxString::FromUTF8(path));
    auto h = Header(path);
    // The 88 header bytes plus the 48704 image bytes.
    EXPECT_EQ(h["size"], "48792");
    EXPECT_EQ(h["format"], "2");
    EXPECT_EQ(h["version"], "9");
    EXPECT_EQ(h["signature"], "Kave300 config file version 2");
    EXPECT_EQ(h["signature_end"], "0");
    EXPECT_EQ(h["type"], "T");
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(path, bytes));
    // The image follows the header byte for byte, with no packing.
    EXPECT_EQ(bytes.substr(CfgHeader_Bytes), saved);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Reading it back restores every byte; an old file keeps its mode.
    Scramble(DevParam_LiveImage(), 2);
    doc->SetModified(true);
    ASSERT_TRUE(doc->Open(wxString::FromUTF8(path)));
    EXPECT_EQ(Image(), saved);
    EXPECT_TRUE(doc->IsModified()); // left as it was
    // A mode other than the 0600 of a new file, so that a rewrite which lost the old mode would
    // show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(doc->WriteFile(wxString::FromUTF8(path)));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A type name of 40 characters fills its field without a zero.
    ConfigDoc_Release();
    // The type field is bytes 48 to 87. A name of 40 characters takes all of it, so byte 88 must
    // already be the first image byte, and a reader has to stop at the field's end rather than
    // look for a zero.
    const std::string longType(40, 'L');
    ConfigDoc* wide = Doc(longType);
    ASSERT_TRUE(wide->WriteFile(wxString::FromUTF8(home.file("wide.cfg"))));
    ASSERT_TRUE(testutil::ReadFile(home.file("wide.cfg"), bytes));
    EXPECT_EQ(bytes.substr(48, 40), longType);
    EXPECT_EQ(bytes[88], static_cast<char>(DevParam_LiveImage()[0]));
}

TEST_F(CfgFileTest, OlderVersionsFillTheirRegions)
{
    ConfigDoc* doc = Doc();
    struct Case {
        int version;
        size_t filled;     // image bytes the file gives
        size_t at0x2844;   // of them at 0x2844
    };
    // From version 6 to 7 both counts grow by 320 (14296 to 14616, and 320 to 640), so all that
    // version 7 adds lies in the region at 0x2844. Version 9 fills the whole image.
    for (const Case& c : {Case{2, 4356, 160}, Case{6, 14296, 320}, Case{7, 14616, 640}, Case{9, 48704, 640}}) {
        const std::string path = home.file("v" + std::to_string(c.version) + ".cfg");
        ASSERT_EQ(testutil::Run(Tool() + " versioned " + testutil::ShellQuote(path) + " " + std::to_string(c.version) +
                                " T"),
                  0);
        // 0xEE marks bytes the file does not give: what no longer reads 0xEE after Open was
        // filled. The counts hold only while the tool's files contain no 0xEE byte themselves.
        std::memset(DevParam_LiveImage(), 0xEE, DevParam_ImageBytes);
        testutil::LogRecorder log;
        ASSERT_TRUE(doc->Open(wxString::FromUTF8(path))) << c.version;
        const uint8_t* image = DevParam_LiveImage();
        EXPECT_EQ(static_cast<size_t>(DevParam_ImageBytes - std::count(image, image + DevParam_ImageBytes, 0xEE)),
                  c.filled)
            << c.version;
        EXPECT_EQ(static_cast<size_t>(640 - std::count(image + 0x2844, image + 0x2844 + 640, 0xEE)), c.at0x2844)
            << c.version;
        EXPECT_TRUE(log.lines.empty()) << c.version;
    }
    EXPECT_TRUE(host.messages.empty());

    // A file shorter than its version needs is taken, with a warning naming the missing bytes.
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(home.file("v9.cfg"), bytes));
    // Only the end is cut, so the header stays whole and still claims version 9.
    ASSERT_TRUE(testutil::WriteFile(home.file("cut.cfg"), bytes.substr(0, bytes.size() - 1000)));
    testutil::LogRecorder log;
    ASSERT_TRUE(doc->Open(wxString::FromUTF8(home.file("cut.cfg"))));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].Find("1000 bytes shorter"), wxNOT_FOUND) << log.lines[0];
}

TEST_F(CfgFileTest, RefusedFiles)
{
    ConfigDoc* doc = Doc();
    ASSERT_TRUE(doc->WriteFile(wxString::FromUTF8(home.file("good.cfg"))));
    std::string good;
    ASSERT_TRUE(testutil::ReadFile(home.file("good.cfg"), good));
    // Overwrites bytes of a good file in place, so the length stays the same and only the field at
    // `at` differs: 0 is the format word, 4 the version, 8 the signature and 48 the type name.
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string f = good;
        f.replace(at, bytes.size(), bytes);
        return f;
    };
    const std::string mismatch = "Could not open this file, this file type is not match!";
    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        std::vector<std::string> boxes;
    };
    // The explicit lengths keep the zero bytes, since a plain literal would end at the first one.
    // A wrong version shows two boxes, its own and then the general one. The short header is 87
    // bytes, one less than a full one.
    const Case cases[] = {
        {"version 10", patched(4, std::string("\x0a\0\0\0", 4)),
         {"App support file version 9, this file version is 10", mismatch}},
        {"negative version", patched(4, std::string("\xff\xff\xff\xff", 4)),
         {"App support file version 9, this file version is -1", mismatch}},
        {"format word 3", patched(0, std::string("\x03\0\0\0", 4)), {mismatch}},
        {"other signature", patched(8, "Kave301"), {mismatch}},
        {"short header", good.substr(0, 87), {mismatch}},
        {"no file", "", {"Could not open this file for reading."}},
    };
    // Done after good.cfg was written, so the live image differs from the one in the files and
    // even a partial load before a refusal would show.
    Scramble(DevParam_LiveImage(), 3);
    const std::string before = Image();
    for (const Case& c : cases) {
        const std::string path = home.file("bad.cfg");
        // All cases share one path; without the removal the "no file" case would find the file of
        // the case before it.
        std::remove(path.c_str());
        if (!c.bytes.empty()) {
            ASSERT_TRUE(testutil::WriteFile(path, c.bytes));
        }
        EXPECT_FALSE(doc->Open(wxString::FromUTF8(path))) << c.what;
        std::vector<std::string> boxes;
        for (const wxString& b : Boxes())
            boxes.push_back(b.ToStdString());
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(Image(), before) << c.what;
    }

    // A type without a device model: told once, the image is read.
    ASSERT_TRUE(testutil::WriteFile(home.file("other.cfg"), patched(48, std::string("Unknown\0", 8))));
    EXPECT_TRUE(doc->Open(wxString::FromUTF8(home.file("other.cfg"))));
    const auto told = Boxes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].Find("Unknown"), wxNOT_FOUND);
    EXPECT_EQ(doc->PlcType(), "Unknown");
}

TEST_F(CfgFileTest, SaveAsNamesAndFailingWrites)
{
    ConfigDoc* doc = Doc();
    wxString answer;
    // The chooser captures `answer` by reference, so setting the variable before SaveAs() decides
    // what the user "picks".
    InstallConfigSaveChooser([&](const wxString&, const wxString&, const wxString&, const wxString&) { return answer; });
    // A name without an extension gets ".cfg"; one that has its own keeps it.
    for (const auto& [chosen, written] : {std::pair<const char*, const char*>{"plant", "plant.cfg"}, {"plant.bin", "plant.bin"}}) {
        answer = wxString::FromUTF8(home.file(chosen));
        EXPECT_TRUE(doc->SaveAs()) << chosen;
        EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(home.file(written)))) << chosen;
    }
    // An empty answer stands for a cancelled dialog, which SaveAs() reports as false.
    answer.clear();
    EXPECT_FALSE(doc->SaveAs());

    // A write that cannot finish keeps the old file and the modified flag, and says so.
    const std::string path = home.file("plant.cfg");
    std::string old;
    ASSERT_TRUE(testutil::ReadFile(path, old));
    Scramble(DevParam_LiveImage(), 4);
    doc->SetModified(true);
    host.messages.clear();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write call fail with an error that WriteFile can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Only the soft limit drops, to 1000 bytes against the 48792 of a whole file; with the hard
    // limit untouched the old value can be put back.
    tiny.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later, because a failing ASSERT would return here with the
    // limit and the signal still changed for the tests that follow.
    const bool written = doc->WriteFile(wxString::FromUTF8(path));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_TRUE(doc->IsModified());
    std::string now;
    ASSERT_TRUE(testutil::ReadFile(path, now));
    // The old bytes must survive whole, so the target cannot be cut or overwritten until the new
    // contents are complete.
    EXPECT_EQ(now, old);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Could not open this file for saving.");
    EXPECT_EQ(host.messages[0].caption, wxString::FromUTF8(path));
}

TEST_F(CfgFileTest, ConfigurationBlockOfProjects)
{
    ConfigDoc* doc = Doc();
    Scramble(DevParam_LiveImage(), 5);
    const std::string image = Image();
    std::string block;
    ASSERT_TRUE(doc->MakeDeviceImage(block));
    const std::string blockPath = home.file("block.bin"), plainPath = home.file("plain.bin");
    ASSERT_TRUE(testutil::WriteFile(blockPath, block));
    // python's zlib: the packed bytes, the plain bytes and the header CRCs.
    const std::string script =
        "import sys,zlib,struct\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "kind,sig,clen,ccrc,plen,pcrc,hcrc=struct.unpack_from('<I14sIIIII',b,0)\n"
        "p=zlib.decompress(b[38:38+clen])\n"
        "open(sys.argv[2],'wb').write(p)\n"
        "print('kind=%d'%kind)\nprint('sig=%s'%sig.split(b'\\0')[0].decode())\n"
        "print('ccrc=%d'%(zlib.crc32(b[38:38+clen])==ccrc))\nprint('pcrc=%d'%(zlib.crc32(p)==pcrc))\n"
        "print('hcrc=%d'%(zlib.crc32(b[0:34])==hcrc))\nprint('plen=%d'%(plen==len(p)))\n";
    // The script reads a 38-byte little-endian header (4 + 14 + 5 * 4) followed by the zlib data.
    // The last CRC covers the first 34 header bytes, that is, all but itself.
    ASSERT_TRUE(testutil::WriteFile(home.file("check.py"), script));
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(home.file("check.py")) + " " +
                                testutil::ShellQuote(blockPath) + " " + testutil::ShellQuote(plainPath),
                            &out),
              0);
    auto f = testutil::KeyValueLines(out);
    EXPECT_EQ(f["kind"], "0");
    EXPECT_EQ(f["sig"], "KavelCfg00");
    EXPECT_EQ(f["ccrc"], "1");
    EXPECT_EQ(f["pcrc"], "1");
    EXPECT_EQ(f["hcrc"], "1");
    EXPECT_EQ(f["plen"], "1");
    std::string plain;
    ASSERT_TRUE(testutil::ReadFile(plainPath, plain));
    // Unpacked, the block is laid out like a .cfg file: the header, then the image, with the type
    // name at byte 48.
    ASSERT_EQ(plain.size(), CfgHeader_Bytes + DevParam_ImageBytes);
    EXPECT_EQ(plain.substr(CfgHeader_Bytes), image);
    EXPECT_EQ(plain.substr(48, 2), std::string("T\0", 2));

    // Into a fresh document of no type: the image, the type and the pages come back.
    ConfigDoc_Release();
    // The empty type makes sure that "T" and its model, checked below, come from the block's
    // header.
    ConfigDoc* back = ConfigDoc_Create("");
    Scramble(DevParam_LiveImage(), 6);
    ASSERT_TRUE(back->LoadImage(block.data(), block.size()));
    EXPECT_EQ(Image(), image);
    EXPECT_EQ(back->PlcType(), "T");
    EXPECT_TRUE(back->HasModel());
    // A block has no path, so loading it leaves the title empty.
    EXPECT_EQ(back->GetTitle(), "");

    // Less than a header: nothing happens; a version 10 header is refused with the box.
    std::string small;
    // A properly packed block with only 5 plain bytes: unpacking works, but there is no full
    // header, which counts as success and leaves the image alone.
    ASSERT_TRUE(PackCfgBlock("short", 5, 0, small));
    Scramble(DevParam_LiveImage(), 7);
    const std::string kept = Image();
    EXPECT_TRUE(back->LoadImage(small.data(), small.size()));
    EXPECT_EQ(Image(), kept);
    std::string newer = plain;
    // The low byte of the version word, 9 turned into 10.
    newer[4] = 10;
    std::string newerBlock;
    // Packed again so that sizes and CRCs are right and only the version can be the reason for the
    // refusal.
    ASSERT_TRUE(PackCfgBlock(newer.data(), newer.size(), 0, newerBlock));
    EXPECT_FALSE(back->LoadImage(newerBlock.data(), newerBlock.size()));
    EXPECT_EQ(Image(), kept);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "App version is too low!");
    // Four bytes cannot even hold the 38-byte block header.
    EXPECT_FALSE(back->LoadImage("junk", 4));
}

TEST_F(CfgFileTest, ProjectFilesCarryTheConfiguration)
{
    // The returned pointer is not needed: the project code reaches the current document through
    // the services installed next.
    Doc();
    ConfigDoc_InstallServices();
    Scramble(DevParam_LiveImage(), 8);
    const std::string image = Image();
    const std::string first = home.file("first.devx"), second = home.file("second.devx");
    {
        CLadderDoc project;
        ASSERT_TRUE(project.SaveFile(wxString::FromUTF8(first)));
    }
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(first, bytes));
    std::vector<DevxSectionRef> sections;
    ASSERT_TRUE(Devx_ReadSections(bytes.data(), bytes.size(), sections));
    ASSERT_FALSE(sections.empty());
    // The configuration has to be the first section of the file.
    EXPECT_EQ(sections[0].type, DevxSection::Config);

    // Opened with no document: one is made, then the section is read into it.
    ProjectConfig_Release();
    ASSERT_EQ(ConfigDoc_Get(), nullptr);
    // Another seed, so the image compared after opening must have come from the project file.
    Scramble(DevParam_LiveImage(), 9);
    {
        CLadderDoc project;
        ASSERT_TRUE(project.OpenFile(wxString::FromUTF8(first)));
        ASSERT_NE(ConfigDoc_Get(), nullptr);
        EXPECT_EQ(ConfigDoc_PlcTypeName(), "T");
        EXPECT_EQ(Image(), image);
        // The file brings the type "T"; the core name comes from the Device line of the model that
        // Doc() wrote.
        EXPECT_EQ(ProjectConfig_Get()->PlcCoreName(), "T-core");
        ASSERT_TRUE(project.SaveFile(wxString::FromUTF8(second)));
    }
    std::string again;
    ASSERT_TRUE(testutil::ReadFile(second, again));
    // Saving what was just opened must give the same bytes, so nothing that changes from save to
    // save may enter the file. Hex keeps a mismatch readable.
    EXPECT_EQ(testutil::Hex(again), testutil::Hex(bytes));
}
