// A project on our byte-code model compiled by the real compiler, whose
// document holds a CCrossRefTable, and helpers that show the usage rows as text.
#pragma once

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/views/CrossRefTable.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/project/ProjectClock.h"
#include "tests/common/FixedClock.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace crosstest {

constexpr int kModel = 8; // KV-M20, byte code

using Rows = std::vector<std::string>;

// The document host of a project with a real cross reference.
class CrossDocHost : public doctest::RecordingDocHost
{
public:
    std::unique_ptr<ICrossReference> CreateCrossReference(CLadderDoc& doc) override
    {
        return std::make_unique<CCrossRefTable>(&doc);
    }
};

class ProjectHost : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    CLadderDoc* OpenDocument() override { return doc; }
};

// Models, metrics, hosts and a project; the process-wide hooks are put back
// at the end.
template <typename DocHost = CrossDocHost>
class ProjectEnv
{
public:
    ProjectEnv()
    {
        device.hash = {0x48, 0x41, 0x53, 0x48, 0x01};
        device.hashResult = 0;
        InstallDevParamImage(&device);
        InstallCompileHost(&compileHost);
        NewProject();
    }
    ~ProjectEnv()
    {
        doc.reset();
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
    }
    ProjectEnv(const ProjectEnv&) = delete;
    ProjectEnv& operator=(const ProjectEnv&) = delete;

    // A new project on the model with its default blocks (Main, INT0, SBR0).
    void NewProject()
    {
        doc.reset();
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(kModel);
        doc->InitNew();
        compileHost.doc = doc.get();
    }
    CCrossRefTable& Table() { return static_cast<CCrossRefTable&>(doc->GetCrossReference()); }
    CProgramBlock& Main() { return *doc->GetBlocks()->MainList().front(); }
    CProgramBlock& Sbr() { return *doc->GetBlocks()->SubroutineList().front(); }
    CProgramBlock& Int() { return *doc->GetBlocks()->InterruptList().front(); }
    void Fill(CProgramBlock& block, const std::vector<Rows>& rungs)
    {
        CNetworkList& list = *block.GetNetworks();
        while (list.GetRungCount() > static_cast<int>(rungs.size()) && list.GetRungCount() > 1)
            list.DeleteRungByNumber(list.GetRungCount());
        compilertest::FillRungs(list, rungs);
    }
    // A whole-project compile; 0 on success.
    int Compile()
    {
        doc->SetCodeGenTarget(0);
        out.lines.clear();
        return g_Copile_x_all(0);
    }
    std::string LastLine() const { return out.lines.empty() ? std::string() : std::string(out.lines.back().utf8_str()); }

    // Project save times read the wall clock.
    FixedClock clock{1700000000};
    moduletest::ModuleTable models;
    laddertest::LayoutEnv layout;
    RecordingHost out;
    DocHost docHost;
    CDevParamBlocks device;
    ProjectHost compileHost;
    std::unique_ptr<CLadderDoc> doc;
};

// "MB0   |DDD       |" style: label, then the ten marks.
inline std::string RowText(const CrossUsageRow& row)
{
    return std::string(row.label.utf8_str()) + "|" + std::string(row.marks.begin(), row.marks.end()) + "|";
}

inline std::vector<std::string> ByteRows(const CCrossRefTable& t)
{
    std::vector<std::string> rows;
    for (int i = 0; i < t.GetByteRowCount(); ++i)
        rows.push_back(RowText(*t.GetByteRow(i)));
    return rows;
}

inline std::vector<std::string> BitRows(const CCrossRefTable& t)
{
    std::vector<std::string> rows;
    for (int i = 0; i < t.GetBitRowCount(); ++i)
        rows.push_back(RowText(*t.GetBitRow(i)));
    return rows;
}

// Only the rows whose label starts with one of `prefixes` ("MB", "M" ...).
inline std::vector<std::string> Only(const std::vector<std::string>& rows, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> kept;
    for (const std::string& r : rows) {
        const std::string label = r.substr(0, r.find_first_of(" |"));
        for (const std::string& p : prefixes)
            if (label.rfind(p, 0) == 0 && label.size() > p.size() && std::isdigit(static_cast<unsigned char>(label[p.size()]))) {
                kept.push_back(r);
                break;
            }
    }
    return kept;
}

} // namespace crosstest
