// Project files: .devx with its configuration and ladder sections, .dev6 and .dev,
// checked with an independent decoder and the system gzip; opening by extension
// and content, import and export, and atomic saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "ladder/InstallPoints.h"
#include "ladder/doc/files/DevForm.h"
#include "ladder/doc/files/DevxFile.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "ladder/doc/RamResDoc.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/catalogue/RamResText.h"
#include "support/bytes/ByteIO.h"
#include "support/pack/LadderBlock.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace fs = std::filesystem;

using testutil::Has;

namespace {

using doctest::FillRichProject;
using doctest::RecordingDocHost;

// The messages of a file that could not be read.
wxString NotAProject(const std::string& path)
{
    // Expected when the header is not recognised. Test paths are UTF-8 and are converted
    // explicitly, so the text does not depend on the locale.
    return wxString::Format("Could not read %s: it is not a project file.", wxString::FromUTF8(path));
}
// Expected when the header marks a project but the contents behind it cannot be read.
wxString Damaged(const std::string& path)
{
    return wxString::Format("Could not read %s: the project file is damaged.", wxString::FromUTF8(path));
}
using doctest::StreamOf;

// Readable payload for the configuration section, compared byte for byte with what the decoder
// unpacks.
const std::string kDeviceImage = "device configuration image bytes";

// Shared set-up for the file tests: a recorder for messages, a recorder for document calls and a
// temporary folder. The document helpers pass the same host to their documents, so a test clears
// its log with Take before the step it wants to observe.
struct FilesEnv : doctest::ProjectEnv {
    RecordingHost ui;
    RecordingDocHost host;
    testutil::TempDir dir;

    // The project configuration is global, not part of a document. Releasing it at both ends keeps
    // one test's configuration out of the next.
    FilesEnv() { ProjectConfig_Release(); }
    ~FilesEnv() { ProjectConfig_Release(); }

    // The controller type is set before InitNew, which builds the new project for it. Model 9999
    // stands for no controller in the tests below.
    std::unique_ptr<CLadderDoc> NewDoc(uint32_t model = 8)
    {
        auto doc = std::make_unique<CLadderDoc>(&host);
        doc->SetPlcType(model);
        doc->InitNew();
        return doc;
    }
    std::unique_ptr<CLadderDoc> RichDoc()
    {
        auto doc = NewDoc();
        FillRichProject(*doc);
        return doc;
    }
    // Uses EXPECT because a fatal ASSERT returns without a value and so compiles only in functions
    // returning void, such as LoadConfig.
    static std::string ConfigBlock()
    {
        std::string block;
        EXPECT_TRUE(PackCfgBlock(kDeviceImage.data(), kDeviceImage.size(), 0, block));
        return block;
    }
    // Fills the global configuration through the same packed form that section 0 of a .devx file
    // carries. A later save picks it up without the document being told.
    static void LoadConfig()
    {
        const std::string block = ConfigBlock();
        ASSERT_TRUE(ProjectConfig_Create()->LoadImage(block.data(), block.size()));
    }
    std::string Read(const std::string& path)
    {
        std::string bytes;
        EXPECT_TRUE(testutil::ReadFile(path, bytes)) << path;
        return bytes;
    }
    // Runs the independent decoder; its JSON goes to `json`, plain contents into `plain`.
    int Decode(const std::string& kind, const std::string& path, std::string& json, const std::string& plain = "")
    {
        // Every path is shell-quoted, as the command goes through a shell. Error output is merged
        // into json, so a failing decoder explains itself in the assertion message. The result is
        // 0 on success.
        std::string line = testutil::Python() + " " +
                           testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/project_files.py") + " ";
        if (!plain.empty())
            line += "--plain " + testutil::ShellQuote(plain) + " ";
        return testutil::Run(line + kind + " " + testutil::ShellQuote(path) + " 2>&1", &json);
    }
    // Counts the direct entries of the folder, which is enough to reveal a temporary file left
    // next to a saved project.
    size_t FilesIn(const std::string& folder)
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

// The packed version 6 program, which serves both as section 1 of a .devx file and as the ladder
// data of a .dev6 file.
std::string LadderBlockOf(CLadderDoc& doc)
{
    std::string block;
    EXPECT_TRUE(doc.PackV6(block));
    return block;
}

} // namespace

TEST(ProjectFiles, DevxSaveOpenSaveIsByteIdentical)
{
    FilesEnv env;
    auto doc = env.RichDoc();
    env.LoadConfig();
    const std::string first = env.dir.file("first.devx");
    ASSERT_TRUE(doc->SaveFile(first));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetFilePath(), first);
    EXPECT_EQ(doc->GetTitle(), "first.devx");
    // The unpacked version 6 stream is kept as the reference for what the decoder finds in section
    // 1.
    const std::string stream = StreamOf(*doc, 6);

    // The decoder sees the header and section 0, then section 1, each a sound block.
    const std::string plain = env.dir.file("plain");
    fs::create_directory(plain);
    std::string json;
    ASSERT_EQ(env.Decode("devx", first, json, plain), 0) << json;
    // The decoder's JSON is matched piece by piece: two sections, type 0 with the configuration
    // signature, then type 1 with the ladder signature, and no trailing bytes after either block
    // or the file.
    EXPECT_TRUE(Has(json, "\"count\": 2")) << json;
    EXPECT_TRUE(Has(json, "\"format\": 0, \"sections\": [{\"block\": {")) << json;
    EXPECT_TRUE(Has(json, "\"signature\": \"KavelCfg00\", \"trailing\": 0, \"version\": 0}")) << json;
    EXPECT_TRUE(Has(json, "\"type\": 0}, {\"block\": {")) << json;
    EXPECT_TRUE(Has(json, "\"signature\": \"Rungbench6\", \"trailing\": 0, \"version\": 6}")) << json;
    EXPECT_TRUE(Has(json, "\"type\": 1}], \"signature\": \"KavelDevx0\", \"trailing\": 0")) << json;
    EXPECT_EQ(env.Read(plain + "/section0.bin"), kDeviceImage);
    EXPECT_EQ(env.Read(plain + "/section1.bin"), stream);

    // Opened into a fresh document and saved again: the same bytes.
    ProjectConfig_Release();
    // The second document starts with another controller and the modified flag set, so the checks
    // after opening prove that both were replaced by the load. The configuration released just
    // before must likewise come back from the file.
    auto back = env.NewDoc(7);
    back->SetModified(true);
    env.host.Take();
    ASSERT_TRUE(back->OpenFile(first));
    EXPECT_EQ(back->GetPlcType(), 8u);
    EXPECT_TRUE(back->IsOpen());
    EXPECT_TRUE(back->IsSaved());
    EXPECT_FALSE(back->IsModified());
    EXPECT_FALSE(back->IsCompiled());
    EXPECT_EQ(back->GetTitle(), "first.devx");
    EXPECT_TRUE(env.host.Called("ioconfig 2"));
    EXPECT_FALSE(env.host.Called("new project"));
    const std::string second = env.dir.file("second.devx");
    ASSERT_TRUE(back->SaveFile(second));
    // Compared as hex so that a mismatch in binary data prints readably.
    EXPECT_EQ(testutil::Hex(env.Read(second)), testutil::Hex(env.Read(first)));
}

// Each case builds a file from raw sections and states three separate results: whether opening
// succeeds, whether a program is loaded, and whether a configuration exists afterwards. They
// differ on purpose: a file with no sections opens, yet holds no program.
TEST(ProjectFiles, DevxSectionsInAnyOrderAndUnknownTypes)
{
    FilesEnv env;
    auto source = env.RichDoc();
    const std::string ladder = LadderBlockOf(*source);
    const std::string config = FilesEnv::ConfigBlock();
    std::string tampered = ladder;
    // Flips a single bit inside the block, leaving its length and the file's section layout
    // intact, so the damage has to be noticed by the block reader.
    tampered[60] ^= 0x01;

    struct Section {
        uint32_t type;
        std::string data;
    };
    struct Case {
        const char* what;
        std::vector<Section> sections;
        bool ok;
        bool program;
        bool config;
    } cases[] = {
        {"order 0, 1", {{0, config}, {1, ladder}}, true, true, true},
        {"order 1, 0", {{1, ladder}, {0, config}}, true, true, true},
        // A project opened without section 0 gets an empty configuration at once.
        {"type 7 skipped by its length", {{7, std::string(37, '\x07')}, {1, ladder}}, true, true, true},
        {"no sections", {}, true, false, true},
        {"configuration only", {{0, config}}, true, false, true},
        {"damaged ladder block", {{0, config}, {1, tampered}}, false, false, true},
        {"configuration that does not unpack", {{0, ladder.substr(0, 30)}, {1, ladder}}, false, false, true},
    };
    for (const Case& c : cases) {
        // Without this a configuration left from the previous case would satisfy the last check of
        // the loop.
        ProjectConfig_Release();
        DevxWriter writer;
        for (const Section& s : c.sections)
            writer.Add(s.type, s.data);
        const std::string path = env.dir.file("case.devx");
        ASSERT_TRUE(testutil::WriteFile(path, writer.Bytes()));
        CLadderDoc doc(&env.host);
        env.host.Take();
        env.ui.messages.clear();
        EXPECT_EQ(doc.OpenFile(path), c.ok) << c.what;
        // A new project replaces the document exactly when the file could not be read.
        EXPECT_EQ(env.host.Called("new project"), !c.ok) << c.what;
        // A file with the header of a project that does not read is damaged.
        ASSERT_EQ(env.ui.messages.size(), c.ok ? 0u : 1u) << c.what;
        if (!c.ok) {
            EXPECT_EQ(env.ui.messages[0].text, Damaged(path)) << c.what;
        }
        EXPECT_EQ(doc.IsOpen(), c.program) << c.what;
        if (c.program) {
            EXPECT_EQ(StreamOf(doc, 6), StreamOf(*source, 6)) << c.what;
        }
        EXPECT_EQ(ProjectConfig_Get() != nullptr, c.config) << c.what;
    }

    // A section running past the end, and a file that is not a .devx at all.
    std::string cut = DevxWriter().Bytes();
    // Announces one section in an otherwise empty project. The section header appended next gives
    // type 1 and a length of 255, but just five bytes follow. The explicit size 8 is needed
    // because the literal contains zero bytes.
    Put32LE(&cut[18], 1);
    cut += std::string("\x01\0\0\0\xFF\0\0\0", 8) + "short";
    std::string foreign = cut;
    // Changes the leading number and the first signature byte as well. The same broken section now
    // sits behind an unknown header, so the message turns from damaged to not a project.
    Put32LE(&foreign[0], 3);
    foreign[4] = 'X';
    for (const auto& [bytes, damaged] : {std::pair<std::string, bool>{cut, true}, {foreign, false}}) {
        const std::string path = env.dir.file("bad.devx");
        ASSERT_TRUE(testutil::WriteFile(path, bytes));
        CLadderDoc doc(&env.host);
        env.host.Take();
        env.ui.messages.clear();
        EXPECT_FALSE(doc.OpenFile(path));
        EXPECT_TRUE(env.host.Called("new project"));
        ASSERT_EQ(env.ui.messages.size(), 1u);
        EXPECT_EQ(env.ui.messages[0].text, damaged ? Damaged(path) : NotAProject(path));
    }
}

// A file with a configuration but no ladder section loads no program, yet the controller type
// still follows from the core name the configuration reports. Core KV-M20 gives model 8, and an
// unknown name gives 10000.
TEST(ProjectFiles, ConfigurationOnlyTakesTheControllerFromTheConfiguration)
{
    FilesEnv env;
    moduletest::ModuleTable modules;
    // Accepts whatever image it is given; the test needs nothing from it but the core name.
    struct Config : IProjectConfig {
        bool LoadImage(const void*, size_t) override { return true; }
        bool MakeDeviceImage(std::string& block) override { return PackCfgBlock("c", 1, 0, block); }
        wxString PlcCoreName() const override { return core; }
        wxString core;
    };
    // Stands in for the global configuration store. Create returns the existing configuration if
    // there is one, so the core name is copied just when a new one is made.
    struct Store : IProjectConfigStore {
        std::unique_ptr<Config> config;
        wxString core;
        IProjectConfig* Get() override { return config.get(); }
        IProjectConfig* Create() override
        {
            if (!config) {
                config = std::make_unique<Config>();
                config->core = core;
            }
            return config.get();
        }
        void Release() override { config.reset(); }
    } store;
    InstallProjectConfigStore(&store);

    DevxWriter writer;
    writer.Add(DevxSection::Config, FilesEnv::ConfigBlock());
    const std::string path = env.dir.file("cfg.devx");
    ASSERT_TRUE(testutil::WriteFile(path, writer.Bytes()));
    for (const auto& [core, model] : {std::pair<const char*, uint32_t>{"KV-M20", 8}, {"unknown core", 10000}}) {
        // Must come before opening: a configuration kept from the previous round would still
        // report the old core name.
        store.Release();
        store.core = core;
        CLadderDoc doc(&env.host);
        ASSERT_TRUE(doc.OpenFile(path)) << core;
        EXPECT_FALSE(doc.IsOpen()) << core;
        EXPECT_EQ(doc.GetPlcType(), model) << core;
    }
    // The store is a local object, so it is uninstalled before it goes out of scope. The
    // destructor of env runs later and releases the configuration once more.
    InstallProjectConfigStore(nullptr);
}

TEST(ProjectFiles, OpeningByExtensionAndContent)
{
    FilesEnv env;
    auto doc = env.RichDoc();
    const std::string stream = StreamOf(*doc, 6);
    const std::string devx = env.dir.file("p.devx");
    ASSERT_TRUE(doc->SaveFile(devx));
    const std::string devxBytes = env.Read(devx);

    // The expected outcome of a case: the project opens, the file is reported as not a project, or
    // it is reported as damaged.
    enum Read { Opens, NoProject, IsDamaged };
    // Random bytes from a fixed seed, and the saved project cut to 350 bytes.
    std::string noise(4096, '\0');
    uint32_t seed = 97;
    for (char& b : noise) {
        // Unsigned arithmetic wraps, which gives the same bytes on every run. The top byte is
        // taken because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 24);
    }
    // Guarantees that cutting to 350 bytes really shortens the file; otherwise the cut cases would
    // hold a whole project.
    ASSERT_GT(devxBytes.size(), 350u);
    // The extension is matched without regard to case, and an unknown one such as .prj is decided
    // by the header. A .dev or .dev6 file needs just the right leading number to count as a
    // damaged project; two bytes are too short for that number, so short.dev is not a project.
    struct Case {
        const char* name;
        std::string bytes;
        Read read;
    } cases[] = {
        {"P.DEVX", devxBytes, Opens},
        {"p.Dev6", LadderBlockOf(*doc), Opens},
        {"renamed.prj", devxBytes, Opens}, // told by its header
        {"old.prj", std::string("\x02\0\0\0old project", 15), NoProject},
        {"short.dev", std::string("\x05\0", 2), NoProject},
        {"zero.dev", std::string(64, '\0'), NoProject},
        {"bad.dev6", std::string("\x06\0\0\0", 4) + std::string(60, 'x'), IsDamaged},
        {"bad.dev", std::string("\x05\0\0\0", 4) + std::string(60, 'x'), IsDamaged},
        {"notes.devx", "A text file that was renamed.\nIt has two lines.\n", NoProject},
        {"empty.devx", "", NoProject},
        {"noise.devx", noise, NoProject},
        {"cut.devx", devxBytes.substr(0, 350), IsDamaged},
        {"cut-renamed.prj", devxBytes.substr(0, 350), IsDamaged},
        {"cut.dev6", LadderBlockOf(*doc).substr(0, 100), IsDamaged},
    };
    for (const Case& c : cases) {
        const std::string path = env.dir.file(c.name);
        ASSERT_TRUE(testutil::WriteFile(path, c.bytes));
        CLadderDoc back(&env.host);
        env.host.Take();
        env.ui.messages.clear();
        const bool ok = c.read == Opens;
        EXPECT_EQ(back.OpenFile(path), ok) << c.name;
        EXPECT_EQ(env.host.Called("new project"), !ok) << c.name;
        // The file that could not be read is named with the reason, before the new project.
        ASSERT_EQ(env.ui.messages.size(), ok ? 0u : 1u) << c.name;
        if (!ok) {
            EXPECT_EQ(env.ui.messages[0].text, c.read == IsDamaged ? Damaged(path) : NotAProject(path)) << c.name;
            EXPECT_EQ(env.ui.messages[0].caption, "file error");
            EXPECT_EQ(env.ui.messages[0].style, IHost::StyleOk | IHost::IconWarning);
        }
        if (ok) {
            // The title keeps the spelling of the file name, as in P.DEVX.
            EXPECT_EQ(back.GetTitle(), c.name);
            EXPECT_EQ(back.GetFilePath(), path);
            EXPECT_EQ(StreamOf(back, 6), stream) << c.name;
        }
    }

    // A file that cannot be opened: the message, and a new project only for .devx.
    for (const auto& [name, renewed] : {std::pair<const char*, bool>{"missing.dev", false}, {"missing.devx", true}}) {
        CLadderDoc back(&env.host);
        env.host.Take();
        env.ui.messages.clear();
        const std::string path = env.dir.file(name);
        // Nothing was read here, so the message speaks of opening instead of reading. For
        // missing.dev the current document is left without a new project.
        EXPECT_FALSE(back.OpenFile(path)) << name;
        ASSERT_EQ(env.ui.messages.size(), 1u) << name;
        EXPECT_EQ(env.ui.messages[0].text, wxString::Format("Could not open %s.", path));
        EXPECT_EQ(env.ui.messages[0].caption, "file error");
        EXPECT_EQ(env.ui.messages[0].style, IHost::StyleOk | IHost::IconWarning);
        EXPECT_EQ(env.host.Called("new project"), renewed) << name;
    }
}

// The file is a 22-byte header followed by a gzip member. The header holds the version at offset
// 0, the signature at 4 and the gzip length at 18.
TEST(ProjectFiles, DevFileIsAGzipOfTheVersion5Stream)
{
    FilesEnv env;
    auto doc = env.RichDoc();
    const std::string stream5 = StreamOf(*doc, 5);
    const std::string dev = env.dir.file("p.dev");
    ASSERT_TRUE(doc->SaveFile(dev));

    std::string json;
    ASSERT_EQ(env.Decode("dev", dev, json, env.dir.path()), 0) << json;
    EXPECT_TRUE(Has(json, "\"signature\": \"Rungbench\"")) << json;
    EXPECT_TRUE(Has(json, "\"version\": 5")) << json;
    const std::string bytes = env.Read(dev);
    // Both the real gzip size and the length stored in the header must equal the file size less
    // the 22 header bytes.
    EXPECT_TRUE(Has(json, "\"gzip_bytes\": " + std::to_string(bytes.size() - 22) + ", \"gzip_length\": " +
                              std::to_string(bytes.size() - 22)))
        << json;
    EXPECT_EQ(env.Read(env.dir.file("stream.bin")), stream5);
    // The system gzip agrees.
    const std::string tail = "tail -c +23 " + testutil::ShellQuote(dev);
    EXPECT_EQ(testutil::Run(tail + " | gzip -t"), 0);
    std::string gunzipped;
    ASSERT_EQ(testutil::Run(tail + " | gzip -dc", &gunzipped), 0);
    EXPECT_EQ(gunzipped, stream5);

    // A .dev whose gzip file the system gzip wrote opens, also with a wrong length field.
    const std::string raw = env.dir.file("stream5.bin");
    ASSERT_TRUE(testutil::WriteFile(raw, stream5));
    std::string gz;
    ASSERT_EQ(testutil::Run("gzip -9 -c " + testutil::ShellQuote(raw), &gz), 0);
    // Builds the header by hand with zeros in the unused places. The length field gets 7, which
    // does not match the gzip data that follows; the reader must still find the whole stream.
    std::string made(22, '\0');
    Put32LE(&made[0], 5);
    made.replace(4, 9, "Rungbench");
    Put32LE(&made[18], 7);
    const std::string other = env.dir.file("other.dev");
    ASSERT_TRUE(testutil::WriteFile(other, made + gz));
    CLadderDoc back(&env.host);
    ASSERT_TRUE(back.OpenFile(other));
    EXPECT_EQ(StreamOf(back, 5), stream5);

    // The .dev6 file is the ladder block of the version-6 stream.
    const std::string dev6 = env.dir.file("p.dev6");
    ASSERT_TRUE(doc->SaveFile(dev6));
    ASSERT_EQ(env.Decode("dev6", dev6, json, env.dir.path()), 0) << json;
    EXPECT_TRUE(Has(json, "\"signature\": \"Rungbench6\"")) << json;
    // A .dev6 file carries the version 6 stream, whereas the .dev file above carries version 5, so
    // each is compared with its own stream.
    EXPECT_EQ(env.Read(env.dir.file("block.bin")), StreamOf(*doc, 6));
}

// A section is written just for what exists: type 0 when a configuration is loaded, type 1 when
// the project has a controller. With neither, the save still succeeds and gives a valid file with
// no sections.
TEST(ProjectFiles, WhatADevxSaveHolds)
{
    FilesEnv env;
    struct Case {
        const char* what;
        uint32_t model;
        bool config;
        const char* types;
    } cases[] = {
        {"program and configuration", 8, true, "01"},
        {"program without configuration", 8, false, "1"},
        {"no controller: configuration only", 9999, true, "0"},
        {"no controller, no configuration", 9999, false, ""},
    };
    for (const Case& c : cases) {
        ProjectConfig_Release();
        if (c.config)
            env.LoadConfig();
        auto doc = env.NewDoc(c.model);
        const std::string path = env.dir.file("w.devx");
        ASSERT_TRUE(doc->SaveFile(path)) << c.what;
        std::vector<DevxSectionRef> sections;
        const std::string bytes = env.Read(path);
        ASSERT_TRUE(Devx_ReadSections(bytes.data(), bytes.size(), sections)) << c.what;
        // Joins the section types into a string in file order, so 01 checks both presence and
        // order. One digit per type is enough for types 0 and 1.
        std::string types;
        for (const DevxSectionRef& s : sections)
            types += static_cast<char>('0' + s.type);
        EXPECT_EQ(types, c.types) << c.what;
    }

    // Another extension saves nothing and shows nothing.
    auto doc = env.NewDoc();
    doc->SetModified(true);
    // The refusal must leave no trace: no message, no file, and the document still marked as
    // modified.
    EXPECT_FALSE(doc->SaveFile(env.dir.file("p.txt")));
    EXPECT_TRUE(env.ui.messages.empty());
    EXPECT_FALSE(fs::exists(env.dir.file("p.txt")));
    EXPECT_TRUE(doc->IsModified());
}

// Forces the write to fail partway by limiting the file size, then checks that the previous
// contents survive. This holds only if the new data goes elsewhere first and replaces the old file
// once it is complete.
TEST(ProjectFiles, FailedSaveKeepsTheOldFile)
{
    FilesEnv env;
    auto doc = env.RichDoc();
    const std::string folder = env.dir.file("prj");
    fs::create_directory(folder);
    for (const char* name : {"p.devx", "p.dev6", "p.dev"}) {
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(testutil::WriteFile(path, "old contents"));
        doc->SetModified(true);
        env.ui.messages.clear();

        struct rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit tiny = old;
        // Just the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without special rights.
        tiny.rlim_cur = 64;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error instead and SaveFile can report it.
        signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const bool saved = doc->SaveFile(path);
        // Restored before any check runs, as the limit applies to the whole process and would also
        // cut short whatever the test program writes itself.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, SIG_DFL);

        EXPECT_FALSE(saved) << name;
        EXPECT_TRUE(doc->IsModified()) << name;
        ASSERT_EQ(env.ui.messages.size(), 1u) << name;
        EXPECT_EQ(env.ui.messages[0].text, wxString::Format("Could not save %s.", path));
        EXPECT_EQ(env.ui.messages[0].caption, "file error");
        EXPECT_EQ(env.Read(path), "old contents") << name;
        // One entry means that the old file is there and the half-written one was cleaned up. The
        // file is removed afterwards so that the next format starts from an empty folder.
        EXPECT_EQ(env.FilesIn(folder), 1u) << name;
        fs::remove(path);
    }
    // A folder that does not exist.
    env.ui.messages.clear();
    EXPECT_FALSE(doc->SaveFile(env.dir.file("no/such/p.devx")));
    EXPECT_EQ(env.ui.messages.size(), 1u);
}

// Replacing the file by a rename onto the link's own path would turn the link into a plain file
// and leave the real one old. The save has to work on the target instead, and keep its
// permissions.
TEST(ProjectFiles, SaveThroughALinkKeepsTheLinkAndTheMode)
{
    FilesEnv env;
    auto doc = env.RichDoc();
    const std::string store = env.dir.file("store");
    const std::string work = env.dir.file("work");
    fs::create_directory(store);
    fs::create_directory(work);
    size_t files = 0;
    for (const char* name : {"p.devx", "p.dev6", "p.dev"}) {
        SCOPED_TRACE(name);
        const std::string real = store + "/" + name;
        const std::string link = work + "/" + name;
        ASSERT_TRUE(testutil::WriteFile(real, "old contents"));
        // A mode unlike the usual default, so that a newly created file without the copied
        // permissions would be noticed.
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        // The link is relative and is resolved from the folder it lies in, work, not from the
        // current directory of the process.
        fs::create_symlink("../store/" + std::string(name), link);

        doc->SetModified(true);
        ASSERT_TRUE(doc->SaveFile(link));
        EXPECT_TRUE(env.ui.messages.empty());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "../store/" + std::string(name));
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NE(env.Read(real), "old contents");
        // The targets stay in place from round to round, so the expected count grows by one each
        // time: 1, 2, 3.
        EXPECT_EQ(env.FilesIn(store), ++files) << "no temp file left beside the target";

        auto back = std::make_unique<CLadderDoc>(&env.host);
        ASSERT_TRUE(back->OpenFile(link));
        EXPECT_EQ(StreamOf(*back, 6), StreamOf(*doc, 6));
    }
}

// Here a backslash and a colon are ordinary characters in a file name. A path such as C:\prj\c_out
// taken literally would create an oddly named folder in the current directory, so the test moves
// there and lists what is left at the end.
TEST(ProjectFiles, StoredWindowsFolderMakesNoDriveFolder)
{
    FilesEnv env;
    // The C output folder a project carries in its RAM-resource block, as written on
    // another system: a drive form is refused, a relative one is a folder here.
    struct Case {
        const char* cpath;
        bool ok;
        const char* folder;  // below the project folder when ok
    } cases[] = {
        {"C:\\prj\\c_out", false, nullptr},
        {"d:out", false, nullptr},
        {"\\\\server\\share\\c", false, nullptr},
        {"gen\\c src", true, "gen/c src"},
    };
    const fs::path before = fs::current_path();
    const std::string prj = env.dir.file("prj");
    fs::create_directory(prj);
    fs::current_path(prj);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpath);
        auto doc = env.NewDoc();
        wxString block = RamRes_DefaultText();
        // Puts the path into the empty cpath entry of the default text.
        block.Replace("cpath,\n", wxString("cpath,") + c.cpath + "\n");
        block.Replace("link,001000", "link,1001000");  // C output with a program head
        ASSERT_TRUE(doc->SetRamResText(block));
        const std::string path = prj + "/p.devx";
        ASSERT_TRUE(doc->SaveFile(path));

        // Opened again from disk, so the path under test is the one carried by the file and not
        // the one still in memory.
        auto opened = std::make_unique<CLadderDoc>(&env.host);
        ASSERT_TRUE(opened->OpenFile(path));
        wxString message;
        EXPECT_EQ(RamRes_c_n_Chk_formDoc(*opened, message), c.ok);
        wxString folder = "unchanged";
        EXPECT_EQ(RamRes_ResolveCPath(opened->GetDirectory(), c.cpath, folder), c.ok);
        if (c.ok) {
            EXPECT_TRUE(message.empty()) << message;
            // The backslash becomes a separator and the space is kept: gen\c src ends as gen/c src
            // below the project folder.
            EXPECT_EQ(folder, wxString(prj + "/" + c.folder));
        } else {
            // The message has to quote the refused path, so that the user can tell which setting
            // to change.
            EXPECT_TRUE(message.Contains(c.cpath)) << message;
            EXPECT_TRUE(message.Contains("another system")) << message;
        }
        ASSERT_TRUE(opened->SaveFile(path));
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prj))
        names.push_back(e.path().filename().string());
    // The old directory is restored before the check and before the temporary folder is removed,
    // since the process should not stand in a folder being deleted. The names are already
    // collected.
    fs::current_path(before);
    // All four rounds save to the same file, so one name is expected. Even the accepted relative
    // folder is resolved without being created.
    EXPECT_EQ(names, std::vector<std::string>{"p.devx"});
}

TEST(ProjectFiles, ImportKeepsTheControllerAndExportTheDocument)
{
    FilesEnv env;
    auto source = env.RichDoc();
    const std::string dev = env.dir.file("source.dev");
    ASSERT_TRUE(source->SaveFile(dev));
    const size_t sourceBlocks = source->GetBlocks()->AllBlocks().size();

    // Import into a project of another controller and target.
    auto doc = env.NewDoc(7);
    // Saved first so that the document has a path of its own, which the import and the export must
    // both leave unchanged.
    const std::string own = env.dir.file("own.devx");
    ASSERT_TRUE(doc->SaveFile(own));
    doc->SetCodeGenTarget(CodeGen::Normal);
    env.host.openViews = {"symbol", "memory", "ld"};
    // The recording host returns this path as the user's choice in the open dialog.
    env.host.openAnswer = dev;
    env.host.Take();
    ASSERT_TRUE(doc->ImportDev());
    const auto calls = env.host.Take();
    EXPECT_EQ(calls.front(), "choose open import Rungbench文件|||dev|Rungbench(*.dev)|*.dev");
    // The program comes from the imported file, but controller 7 and the code target stay those of
    // the receiving project. The result counts as modified and not saved.
    EXPECT_EQ(doc->GetPlcType(), 7u);
    EXPECT_EQ(doc->CodeGenTarget(), CodeGen::Normal);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsSaved());
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(doc->GetFilePath(), own);
    EXPECT_EQ(doc->GetBlocks()->AllBlocks().size(), sourceBlocks);
    for (const char* line : {"close symbol", "close memory"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), line), calls.end()) << line;
    // Gives the position of a call in the log, or the size of the log if the call is missing.
    auto at = [&](const std::string& line) { return std::find(calls.begin(), calls.end(), line) - calls.begin(); };
    EXPECT_LT(at("ioconfig 3"), at("ioconfig 2"));
    EXPECT_LT(at("ioconfig 2"), at("doc changed"));
    // A missing call would sit at the end and could pass the comparisons above as the last one. As
    // doc changed is found and the other two lie before it, all three are present.
    EXPECT_NE(at("doc changed"), static_cast<long>(calls.size()));

    // Exporting with target 3 writes target 0 into the header and keeps 3.
    const std::string exported = env.dir.file("export.dev");
    env.host.saveAnswer = exported;
    ASSERT_TRUE(doc->ExportDev());
    EXPECT_EQ(doc->CodeGenTarget(), CodeGen::Normal);
    EXPECT_EQ(doc->GetFilePath(), own);
    EXPECT_TRUE(doc->IsModified());
    const std::string bytes = env.Read(exported);
    std::string stream;
    ASSERT_TRUE(UnpackDevBuffer(bytes.data(), bytes.size(), stream));
    ASSERT_GT(stream.size(), 16u);
    // The size check above covers this index. The header byte is 0 although the document itself
    // still reports its own target.
    EXPECT_EQ(stream[ProjectHeaderRec::OffCodeGen], 0);

    // A cancelled dialog does nothing; a file that is not a project leaves the
    // program cleared; a file that cannot be read leaves the document as it was.
    env.host.openAnswer.clear();
    EXPECT_FALSE(doc->ImportDev());
    EXPECT_TRUE(doc->IsOpen());
    env.ui.messages.clear();
    EXPECT_FALSE(doc->OpenKeepViews(env.dir.file("missing.dev")));
    EXPECT_EQ(env.ui.messages.size(), 1u);
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(doc->GetPlcType(), 7u);
    const std::string junk = env.dir.file("junk.dev");
    // The leading number 9 matches no project format. Unlike the missing file, this one could be
    // read, so the old program is already gone when it is refused and the type falls back to 9999,
    // no controller.
    ASSERT_TRUE(testutil::WriteFile(junk, std::string("\x09\0\0\0", 4) + "junk"));
    EXPECT_FALSE(doc->OpenKeepViews(junk));
    EXPECT_FALSE(doc->IsOpen());
    EXPECT_EQ(doc->GetPlcType(), 9999u);
}

TEST(ProjectFiles, NamesAndSavePaths)
{
    // Untitled and upload names count up, each with its own counter.
    auto number = [](const wxString& name, const wxString& prefix) {
        wxString rest;
        EXPECT_TRUE(name.StartsWith(prefix, &rest)) << name;
        EXPECT_TRUE(rest.EndsWith(".devx")) << name;
        unsigned long n = 0;
        EXPECT_TRUE(rest.RemoveLast(5).ToULong(&n)) << name;
        return n;
    };
    const wxString uploadPrefix = wxString::FromUTF8("上载Untitled-");
    // The starting values are read, not assumed, as other tests in the same process may have used
    // names already. An upload name is drawn between the two untitled ones and must not advance
    // their counter.
    const unsigned long untitled = number(MakeUntitledName(), "Untitled-");
    const unsigned long uploaded = number(MakeUploadTitle(), uploadPrefix);
    EXPECT_EQ(MakeUntitledName(), wxString::Format("Untitled-%lu.devx", untitled + 1));
    EXPECT_EQ(number(MakeUploadTitle(), uploadPrefix), uploaded + 1);

    // The three project extensions are kept as spelled, including A.DEVX; another one is replaced,
    // and a missing one is added. A dot in a folder name is no extension: v1.2/a becomes
    // v1.2/a.devx.
    struct Case {
        const char* path;
        const char* saved;
    } cases[] = {
        {"/home/u/prj/a.txt", "/home/u/prj/a.devx"}, {"/home/u/prj/a.dev6", "/home/u/prj/a.dev6"},
        {"/home/u/prj/a.dev", "/home/u/prj/a.dev"},  {"/home/u/prj/a.devx", "/home/u/prj/a.devx"},
        {"/home/u/prj/A.DEVX", "/home/u/prj/A.DEVX"}, {"/home/u/prj/a", "/home/u/prj/a.devx"},
        {"/home/u/v1.2/a", "/home/u/v1.2/a.devx"},    {"a.prj", "a.devx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeSavePath(c.path), c.saved) << c.path;
    // Saving offers the .devx format alone, while the filter for project files lists the older
    // formats too.
    EXPECT_EQ(GetSaveFileFilter(), "KavelStudio(*.devx)|*.devx");
    EXPECT_EQ(GetProjectFileFilter(),
              wxString::FromUTF8("KavelStudio(*.devx)|*.devx|Rungbench6(*.dev6)|*.dev6|Rungbench(*.dev)|*.dev|"
                                 "老版本Rungbench文件(*.prj)|*.prj"));
    EXPECT_EQ(GetDefaultProjectExt(), "devx");
}
