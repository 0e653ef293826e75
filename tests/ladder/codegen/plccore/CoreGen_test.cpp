// The generation driver: the template folder and package checks, the chip
// family from the project, the choice of generators, and the output files.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using namespace coretest;
namespace fs = std::filesystem;

namespace {

// Everything below `root`, as relative paths.
std::vector<std::string> Tree(const std::string& root)
{
    // Folders are listed as well as files, so an empty result means that not even an output folder
    // was made. The root itself must exist, or the iterator throws.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    // The iterator's order is unspecified; sorting lets the tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Msgs(const RamResCfg& cfg)
{
    // Comparing the whole list, not one entry, also fails a run that adds a second message.
    std::vector<std::string> out;
    for (const wxString& m : cfg.msgs)
        out.push_back(std::string(m.utf8_str()));
    return out;
}

} // namespace

TEST(CoreGen, TemplateFolderAndPackageMustExist)
{
    testutil::TempDir dir;
    {
        Project p("c2_cortex_asm", dir.file("none"));
        // Set to true beforehand, to show that a failing run clears it rather than leaving it
        // alone.
        p.cfg.ok = true;
        EXPECT_EQ(c_plc_Gen(p.cfg, p.refs), -1);
        EXPECT_FALSE(p.cfg.ok);
        EXPECT_EQ(Msgs(p.cfg), std::vector<std::string>{"c_datzPath not Exists"});
    }
    for (const char* family : {"c_stm8s", "c2_cortex_asm"}) {
        // The folder is given with two blanks at its end and no slash. The message is then about
        // the package and not about the folder, so the blanks were dropped.
        Project p(family, dir.path() + "  ");
        c_plc_Gen(p.cfg, p.refs);
        EXPECT_EQ(Msgs(p.cfg), std::vector<std::string>{std::string(family) + ".datz not Exists"});
        // The package is checked before any folder is made in the project.
        EXPECT_TRUE(Tree(p.dir.path()).empty());
    }
}

TEST(CoreGen, OnlyTheFiveFamiliesSelectAPackage)
{
    // A package one folder up, and one in a subfolder, that a path in the
    // family name would reach.
    testutil::TempDir dir;
    fs::create_directories(dir.file("templates/sub"));
    // The contents do not matter, as none of these packages may be opened.
    const Files files = {{"plccore_asm.asm", "x"}};
    ASSERT_TRUE(WritePack(dir.file("x.datz"), files));
    ASSERT_TRUE(WritePack(dir.file("templates/sub/c_stm8s.datz"), files));
    ASSERT_TRUE(WritePack(dir.file("templates/c_stm8s.datz"), files));
    // Taken before the runs, to show at the end that nothing was written among the templates
    // either.
    const std::vector<std::string> before = Tree(dir.path());
    // Besides paths, the list has near misses: an empty name, one letter short, and a blank at the
    // end. That blank is not dropped, unlike those after the template folder.
    for (const char* family : {"../x", "sub/c_stm8s", "sub\\c_stm8s", "c_stm8s/", "/tmp/x", "", "c_stm8", "c_stm8s ",
                               ".."}) {
        Project p(family, dir.file("templates"));
        // Set by hand over what Project worked out from the name, so that all these names run in
        // the same mode.
        p.cfg.asmMode = true;
        c_plc_Gen(p.cfg, p.refs);
        EXPECT_FALSE(p.cfg.ok) << family;
        EXPECT_EQ(Msgs(p.cfg), std::vector<std::string>{std::string(family) + ".datz not Exists"}) << family;
        EXPECT_TRUE(Tree(p.dir.path()).empty()) << family;
    }
    EXPECT_EQ(Tree(dir.path()), before);
}

TEST(CoreGen, FamiliesChooseTheirGenerators)
{
    moduletest::ModuleTable models;
    testutil::TempDir only;
    // "C2_CORTEX_ASM" finds the c2 package, but without "_asm" in its name
    // runs the C generators, which find no C templates in an assembly
    // package; so does a C family given one.
    fs::copy_file(ShippedTemplates() + "c2_cortex_asm.datz", only.file("c2_cortex_asm.datz"));
    // An assembly package under the name of a C family: the file is found by its name, and only
    // its contents do not fit.
    fs::copy_file(ShippedTemplates() + "c_cortex_asm.datz", only.file("c_cortex_m3.datz"));
    struct Case {
        const char* family;
        const char* templates;
        bool ok;
        const char* folder;   // output folder, when written
        // Tells the two assembly families apart: with true the table has a row PLC_OUT_MCS, with
        // false the plain PLC_OUT.
        bool variantEntries; // the MCS reference has its own table entry
    } cases[] = {
        {"c2_cortex_asm", nullptr, true, "c2_cortex_asm", true},
        {"c_cortex_asm", nullptr, true, "c_cortex_asm", false},
        {"C_Cortex_asm", nullptr, true, "c_cortex_asm", false},
        {"C2_CORTEX_ASM", "only", false, nullptr, false},
        {"c_cortex_m3", "only", false, nullptr, false},
    };
    for (const Case& c : cases) {
        // The debug level 96523 keeps the routine names readable, which the table checks below
        // rely on. A null `templates` means the shipped packages.
        Project p(c.family, c.templates ? only.path() + "/" : ShippedTemplates(), 96523);
        // The image must reach the highest offset used below, 2, since here the references are
        // added directly and nothing makes it grow.
        p.image = {0, 0, 0};
        ApiInstRef_AddAt(p.refs, "OUT", 1, 1, true);
        ApiInstRef_AddAt(p.refs, "END", 2);
        ASSERT_TRUE(ApiInstRef_Link(p.cfg, p.refs)) << c.family;
        EXPECT_EQ(c_plc_Gen(p.cfg, p.refs), c.ok ? 0 : -1) << c.family;
        EXPECT_EQ(p.cfg.ok, c.ok) << c.family;
        // The package must be gone from the configuration after a failure as well as after a
        // success.
        EXPECT_EQ(p.cfg.pack, nullptr);
        if (!c.ok) {
            // The message names the package in lower case, even where the family was given in
            // capitals.
            EXPECT_EQ(Msgs(p.cfg), std::vector<std::string>{std::string(wxString(c.family).Lower().utf8_str()) +
                                                            ".datz: no template file PlcOp.h"})
                << c.family;
            EXPECT_TRUE(Tree(p.dir.path()).empty()) << c.family;
            // The checks below read output files, and a failed run has none.
            continue;
        }
        EXPECT_TRUE(p.cfg.msgs.empty()) << c.family;
        EXPECT_EQ(Tree(p.dir.path() + "/proj/c_plccore_out"),
                  (std::vector<std::string>{c.folder, std::string(c.folder) + "/plccore.c",
                                            std::string(c.folder) + "/plccore.h",
                                            std::string(c.folder) + "/plccore_api.s"}))
            << c.family;
        const std::string cText = p.Read("plccore.c", c.folder);
        // Leading blanks, comma and line end make this match a table row only. PLC_OUT_MCS does
        // not contain "PLC_OUT," so the two checks stay apart, and exactly one row may be present.
        EXPECT_EQ(cText.find("  PLC_OUT_MCS,\r\n") != std::string::npos, c.variantEntries) << c.family;
        EXPECT_EQ(cText.find("  PLC_OUT,\r\n") != std::string::npos, !c.variantEntries) << c.family;
        // The file head keeps the family as the project spells it, while the output folder is in
        // lower case: C_Cortex_asm writes into c_cortex_asm.
        EXPECT_NE(cText.find("c_mcu: " + std::string(c.family)), std::string::npos) << c.family;
    }
}

TEST(CoreGen, OutsideTheDeveloperModeNothingIsGenerated)
{
    Project p("c2_cortex_asm");
    // Undoes the developer mode that Project's constructor turned on. The debug level is set here,
    // which shows that it does not open the generator by itself.
    ApiInstRef_Reset(p.refs, 96523, false);
    EXPECT_EQ(c_plc_Gen(p.cfg, p.refs), -1);
    EXPECT_FALSE(p.cfg.ok);
    EXPECT_EQ(Msgs(p.cfg),
              std::vector<std::string>{"c_plc_Gen: the controller core is generated in the developer mode only"});
    EXPECT_TRUE(Tree(p.dir.path()).empty());
}

TEST(CoreGen, FoldersAreReusedAndFilesOverwrittenWhole)
{
    moduletest::ModuleTable models;
    Project p("c_cortex_asm");
    fs::create_directories(p.dir.file("proj/c_plccore_out/c_cortex_asm"));
    // The old files are long and filled with one letter, so a write that did not cut off the old
    // tail would leave a run of that letter behind.
    for (const char* name : {"plccore.c", "plccore.h", "plccore_api.s"})
        ASSERT_TRUE(testutil::WriteFile(p.Out(name, "c_cortex_asm"), std::string(100000, 'o')));
    ASSERT_TRUE(testutil::WriteFile(p.Out("other.txt", "c_cortex_asm"), "kept"));
    // No references are added or linked: an empty program still generates its three files.
    ASSERT_EQ(c_plc_Gen(p.cfg, p.refs), 0);
    const std::string first = p.Read("plccore.c", "c_cortex_asm");
    for (const char* name : {"plccore.c", "plccore.h", "plccore_api.s"})
        EXPECT_EQ(p.Read(name, "c_cortex_asm").find(std::string(20, 'o')), std::string::npos) << name;
    EXPECT_EQ(p.Read("other.txt", "c_cortex_asm"), "kept");
    // The second run differs from the first in the image alone, so the changed text and the count
    // of 3 bytes must come from it.
    p.image = {1, 2, 3};
    p.cfg.ok = false;
    ASSERT_EQ(c_plc_Gen(p.cfg, p.refs), 0);
    EXPECT_NE(p.Read("plccore.c", "c_cortex_asm"), first);
    EXPECT_NE(p.Read("plccore.c", "c_cortex_asm").find("//rom 3bytes"), std::string::npos);
    // No temp files are left beside the outputs.
    EXPECT_EQ(Tree(p.dir.file("proj/c_plccore_out/c_cortex_asm")),
              (std::vector<std::string>{"other.txt", "plccore.c", "plccore.h", "plccore_api.s"}));
}

TEST(CoreGen, FilesThatCannotBeWrittenFailTheRun)
{
    moduletest::ModuleTable models;
    struct Case {
        const char* what;
        // Damages the project after it is built and before the generator runs. The lambdas capture
        // nothing, so they convert to this plain function pointer.
        void (*spoil)(Project&);
        // Only the start is compared, because some messages go on with the path of a temp folder.
        const char* message; // its start
    } cases[] = {
        {"a file where the output folder goes",
         [](Project& p) {
             // The parent must exist first, or the file that blocks the output folder could not be
             // written.
             fs::create_directories(p.dir.file("proj"));
             testutil::WriteFile(p.dir.file("proj/c_plccore_out"), "file");
         },
         "cannot create folder "},
        {"a folder where plccore.c goes",
         [](Project& p) { fs::create_directories(p.Out("plccore.c", "c2_cortex_asm") + "/x"); },
         "cannot write "},
        {"no project name", [](Project& p) { p.cfg.texts[RamResCfg::ProjectName] = ""; },
         "plccore.h: the project has no folder or name"},
        {"a text without a CP936 form",
         [](Project& p) { p.cfg.texts[RamResCfg::Author] = wxString::FromUTF8("\xF0\x9F\x99\x82"); },
         "plccore.c: the text has characters without a CP936 form"},
    };
    for (const Case& c : cases) {
        Project p("c2_cortex_asm");
        c.spoil(p);
        EXPECT_EQ(c_plc_Gen(p.cfg, p.refs), -1) << c.what;
        EXPECT_FALSE(p.cfg.ok) << c.what;
        // One message: the run stops at the first failure and does not go on to report the files
        // after it.
        ASSERT_EQ(p.cfg.msgs.size(), 1u) << c.what;
        EXPECT_TRUE(p.cfg.msgs[0].StartsWith(c.message)) << c.what << ": " << p.cfg.msgs[0];
    }
    // Root may write regardless of the permission bits, so under root this case could not fail as
    // expected.
    if (geteuid() != 0) {
        Project p("c2_cortex_asm");
        const std::string out = p.dir.file("proj/c_plccore_out/c2_cortex_asm");
        fs::create_directories(out);
        // Without the write right the folder can still be entered and listed, so the run gets past
        // the folder step and fails when it creates a file.
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(c_plc_Gen(p.cfg, p.refs), -1);
        EXPECT_FALSE(p.cfg.ok);
        ASSERT_EQ(p.cfg.msgs.size(), 1u);
        EXPECT_TRUE(p.cfg.msgs[0].StartsWith("cannot write ")) << p.cfg.msgs[0];
        // Has to follow the checks, as it makes the folder writable again; it is done while p and
        // its temp folder still exist.
        fs::permissions(out, fs::perms::owner_all);
    }
}
