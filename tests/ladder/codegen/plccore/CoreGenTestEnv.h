// Fixtures of the controller-core generation tests: packages written by our
// writer and by the independent script, a project folder with its generation
// record and references, and the shipped template packages.
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/codegen/plccore/TemplatePack.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "support/file/AppPaths.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"

namespace coretest {

using Files = std::vector<std::pair<std::string, std::string>>;

// The time the generation tests stamp their output with.
constexpr std::time_t kNow = 1700000000;

// The entries of the routine table of a generated plccore.c (under its name or a fresh one).
inline std::vector<std::string> Table(const std::string& c)
{
    std::vector<std::string> rows;
    const std::string head = "[] ={\r\n";
    size_t at = c.find("const plcfun ");
    if (at == std::string::npos || (at = c.find(head, at)) == std::string::npos)
        return rows;
    at += head.size();
    for (size_t end; (end = c.find("\r\n", at)) != std::string::npos && c.compare(at, 2, "};") != 0; at = end + 2)
        rows.push_back(c.substr(at + 2, end - at - 3));
    return rows;
}

// The folder the build fills with our template packages.
inline std::string ShippedTemplates()
{
    return std::string((AppPaths_ShareDir() + "/Module/c_plc/").utf8_str());
}

// A package written by our own writer.
inline bool WritePack(const std::string& path, const Files& files, const std::string& description = "test")
{
    std::string payload, container;
    return c_plc_PackBuild(files, description, payload) &&
           Datz_PackBuf(payload.data(), payload.size(), container) && testutil::WriteFile(path, container);
}

// A package written by the independent script; `options` spoil it on purpose.
inline int PythonPack(const testutil::TempDir& dir, const std::string& out, const Files& files,
                      const std::string& options = "")
{
    std::string cmd = testutil::Python() + " " +
                      testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/core_package.py") + " " + options +
                      " " + testutil::ShellQuote(out);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = dir.file("src-" + std::to_string(i) + "-" + out.substr(out.rfind('/') + 1));
        if (!testutil::WriteFile(path, files[i].second))
            return -1;
        cmd += " " + testutil::ShellQuote(files[i].first + "=" + path);
    }
    return testutil::Run(cmd + " 2>&1");
}

// A project "proj" in a temp folder, compiled for `family` with the packages
// of `templates`, in the developer mode.
struct Project {
    explicit Project(const std::string& family, std::string templates = ShippedTemplates(), int debugLevel = 0)
    {
        cfg.texts[RamResCfg::ProjectFolder] = wxString::FromUTF8(dir.path() + "/");
        cfg.texts[RamResCfg::ProjectName] = "proj";
        cfg.texts[RamResCfg::TemplateFolder] = wxString::FromUTF8(templates);
        cfg.texts[RamResCfg::ChipFamily] = wxString::FromUTF8(family);
        cfg.asmMode = CoreFamily_IsAsm(cfg.texts[RamResCfg::ChipFamily]);
        cfg.model = 240;
        cfg.image = &image;
        ApiInstRef_Reset(refs, debugLevel, true);
    }

    std::string Out(const std::string& name, const std::string& family) const
    {
        return dir.path() + "/proj/c_plccore_out/" + family + "/" + name;
    }
    std::string Read(const std::string& name, const std::string& family) const
    {
        std::string text;
        testutil::ReadFile(Out(name, family), text);
        return text;
    }

    testutil::TempDir dir;
    RamResCfg cfg;
    ApiInstRefs refs;
    std::vector<unsigned char> image;
};

} // namespace coretest
