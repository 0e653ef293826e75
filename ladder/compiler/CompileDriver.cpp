#include "ladder/compiler/CompileDriver.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/compiler/LDEmit.h"
#include "ladder/compiler/LDObject.h"
#include "ladder/compiler/RamResCfg.h"
#include "ladder/compiler/RungNetToLDObject.h"
#include "ladder/doc/CrossReference.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/project/ConfigDocInfo.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/Rung.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

constexpr int kFailed = 99999;
constexpr int kModelC = 240;

void Out(const wxString& line)
{
    Host().OutputLine(line);
}

wxString StepLine(const char* step, bool ok)
{
    return wxString::Format(ok ? wxString::FromUTF8(" %s ......... 成功") : wxString::FromUTF8(" %s ......... 错误"),
                            step);
}

// The label hooks of the instruction record act on the driver's table.
void HookLabelSetAddressNo(int label, int address)
{
    LDDriver().Labels().SetAddressNo(label, address);
}
void HookLabelSetAddress(const wxString& label, int address)
{
    LDDriver().Labels().SetAddress(label, address);
}
void HookLabelAddJumpSiteNo(int label, int position)
{
    LDDriver().Labels().AddJumpSiteNo(label, position);
}
void HookLabelAddJumpSite(const wxString& label, int position)
{
    LDDriver().Labels().AddJumpSite(label, position);
}

wxString HeaderText(const ProjectHeaderRec& h, size_t offset)
{
    wxString text;
    Cp936_FromField(reinterpret_cast<const char*>(h.Field(offset)), ProjectHeaderRec::TextSize, text);
    return text;
}

// The developer folder is made on first use; when it cannot be, the writes
// into it fail and say so.
void MakeFolder(const wxString& dir)
{
    wxLogNull quiet;
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

wxString WithSlash(const wxString& folder)
{
    return folder.EndsWith("/") ? folder : folder + "/";
}

} // namespace

void CompileDumps::Clear()
{
    gridDumps.Clear();
    treeDumps.Clear();
    netIdDumps.Clear();
    netListDumps.Clear();
    compileLog.clear();
}

LDCompileDriver::LDCompileDriver(LDCopileUtilites& compiler) : c_(compiler), labels_(compiler.blockTitle)
{
    IlInsRec& rec = c_.Record();
    rec.Label_SetAddressNo = HookLabelSetAddressNo;
    rec.Label_SetAddress = HookLabelSetAddress;
    rec.Label_AddJumpSiteNo = HookLabelAddJumpSiteNo;
    rec.Label_AddJumpSite = HookLabelAddJumpSite;
    rec.ramRes = &RamResConfig();
}

LDCompileDriver& LDDriver()
{
    static LDCompileDriver driver(LDCompiler());
    return driver;
}

bool LDCompileDriver::Prepare()
{
    c_.genOn = true;
    doc_ = CompileHost().OpenDocument();
    currentBlock_ = nullptr;
    if (!doc_) {
        Out("Ladder Doc is not ok");
        return false;
    }
    c_.modelIndex = doc_->GetPlcType();
    IlInsRec& rec = c_.Record();
    rec.prgImage = &GetPrgBuf();
    rec.constImage = &GetConstBuf();
    rec.srcImage = &GetSrcBuf();
    rec.paramImage = &GetParam1Buf();
    rec.devParamImage = &GetCfgBufA();
    rec.ramRes = &RamResConfig();
    rec.paramRec = &doc_->PlcParam();
    rec.Label_SetAddressNo = HookLabelSetAddressNo;
    rec.Label_SetAddress = HookLabelSetAddress;
    rec.Label_AddJumpSiteNo = HookLabelAddJumpSiteNo;
    rec.Label_AddJumpSite = HookLabelAddJumpSite;

    doc_->GetCrossReference().ClearEntries();
    doc_->GetCrossReference().ClearUsage();
    doc_->UsedOperands().Clear();

    c_.ResetCompileState();
    c_.ClearMsg();
    labels_.Clear();
    dumps_.Clear();
    g_Copile_Init(CodeGenTarget());
    return true;
}

void LDCompileDriver::ResetBlockState()
{
    c_.ResetBlockState();
    labels_.Clear();
}

void LDCompileDriver::FillRamResCfg()
{
    RamResCfg& r = RamResConfig();
    r.texts[RamResCfg::ProjectFolder] = doc_->GetDirectory();
    r.texts[RamResCfg::ProjectName] = doc_->GetBaseName();
    r.texts[RamResCfg::TemplateFolder] = WithSlash(CompileHost().DataFolder()) + "Module/c_plc/";
    r.words[1] = 1;
    const ProjectHeaderRec& h = doc_->Header();
    r.texts[RamResCfg::VersionText] = HeaderText(h, ProjectHeaderRec::OffVersionText);
    r.texts[RamResCfg::Company] = HeaderText(h, ProjectHeaderRec::OffCompany);
    r.texts[RamResCfg::Author] = HeaderText(h, ProjectHeaderRec::OffAuthor);
    wxString comment;
    Cp936_Decode(std::string(doc_->GetComment()), comment);
    r.texts[RamResCfg::Comment] = comment;
    r.texts[RamResCfg::ConfigTypeName] = ConfigDoc_PlcTypeName();
    r.model = static_cast<int32_t>(c_.modelIndex);
}

int LDCompileDriver::CompileBlocks()
{
    CProgramBlocks* blocks = doc_->GetBlocks();
    IlInsRec& rec = c_.Record();
    rec.obNumbers.clear();
    rec.intNumbers.clear();
    rec.sbrNumbers.clear();
    if (!blocks) {
        c_.obCount = c_.intCount = c_.sbrCount = 0;
        rec.obCount = rec.intCount = rec.sbrCount = 0;
        return 0;
    }
    const CProgramBlocks::List* lists[] = {&blocks->MainList(), &blocks->InterruptList(),
                                           &blocks->SubroutineList()};
    c_.obCount = rec.obCount = static_cast<int>(lists[0]->size());
    c_.intCount = rec.intCount = static_cast<int>(lists[1]->size());
    c_.sbrCount = rec.sbrCount = static_cast<int>(lists[2]->size());
    std::vector<int>* numbers[] = {&rec.obNumbers, &rec.intNumbers, &rec.sbrNumbers};
    for (int i = 0; i < 3; ++i)
        for (const CProgramBlock* b : *lists[i])
            numbers[i]->push_back(static_cast<int>(b->GetNumber()));

    for (const CProgramBlocks::List* list : lists)
        for (CProgramBlock* b : *list) {
            c_.blockKind = b->GetType();
            c_.blockNo = static_cast<int>(b->GetNumber());
            if (const int r = compile_Block(b))
                return r;
        }
    return 0;
}

int LDCompileDriver::compile_x_all()
{
    for (ByteBuf* image : {&GetCPrgBuf(), &GetPrgBuf(), &GetConstBuf(), &GetSrcBuf(), &GetParam1Buf(), &GetCfgBufA()})
        image->clear();
    if (!doc_)
        return kFailed;
    ICompileHost& host = CompileHost();
    const bool ready = doc_->IsOpen();
    IlInsRec& rec = c_.Record();

    if (ready) {
        rec.romLinkFlags = 0x18;
        FillRamResCfg();
        bool cOutput;
        if (c_.modelIndex == kModelC) {
            cOutput = true;
            if (!host.RefreshRamResForC(*doc_))
                return kFailed;
        } else {
            cOutput = host.WantsCOutput(*doc_);
        }
        rec.cOutput = cOutput;
        if (cOutput) {
            if (RamResConfig().texts[RamResCfg::ProjectFolder].empty()) {
                wxLogInfo("c project path empty. please seve project.");
                return kFailed;
            }
            wxString why;
            if (!host.CheckCOutput(*doc_, why)) {
                wxLogInfo("%s", why);
                return kFailed;
            }
            g_Copile_Init(CompileTargetId::C);
        }
    }
    host.ResetApiReferences();

    int result = 0;
    if (ready) {
        result = CompileBlocks();
        doc_->SetCompiled(result == 0);
        if (result != 0)
            Out(wxString::FromUTF8("梯形图有错误，请检查！"));
    } else {
        wxLogInfo("Ladder Doc is not ok");
        wxLogInfo("skip compile ladder Doc");
    }

    if (result == 0) {
        result = compile_SysParam();
        if (result == 0) {
            Out(StepLine("sysParam", true));
            if (DevParam_HashBuild(GetCfgBufA()) == 0) {
                Out(StepLine("DevParam", true));
            } else {
                Out(StepLine("DevParam", false));
                result = kFailed;
            }
        } else {
            Out(StepLine("sysParam", false));
            Out(dumps_.compileLog);
        }

        if (!ready) {
            host.ResetApiReferences();
            return result;
        }
        if (result == 0) {
            // The download sends the source image with the program: a compile
            // without one is not a successful compile.
            if (host.BuildSourceImage(*doc_, GetSrcBuf()) != 0) {
                GetSrcBuf().clear();
                Out(StepLine("SrcImage", false));
                result = kFailed;
            } else if (c_.CallRomLink()) {
                Out(StepLine("RomLink", true));
                Out(Copile_TargetName(CodeGenTarget()));
                Out(wxString::Format("code:%d; param:%d; DevPm:%d; src:%d", static_cast<int>(GetPrgBuf().size()),
                                     static_cast<int>(GetParam1Buf().size()), static_cast<int>(GetCfgBufA().size()),
                                     static_cast<int>(GetSrcBuf().size())));
            } else {
                Out(StepLine("RomLink", false));
                result = kFailed;
            }
            doc_->UsedOperands().Sort();
        }
    }

    if (host.DebugLevel() >= 5) {
        const wxString folder = host.DeveloperFolder();
        WriteDumps(folder);
        if (result == 0)
            compile_WriteOutputs(folder);
    }
    if (result == 0) {
        if (IPlcMemImage* image = doc_->GetMemImage())
            image->ApplyTextList(doc_->UsedOperands());
        doc_->GetCrossReference().Update(true);
    }
    host.ResetApiReferences();
    return result;
}

int LDCompileDriver::compile_x_block(CProgramBlock* block)
{
    if (!block)
        return kFailed;
    currentBlock_ = block;
    c_.genOn = false;
    c_.blockKind = block->GetType();
    c_.blockNo = static_cast<int>(block->GetNumber());
    return compile_Block(block);
}

bool LDCompileDriver::LinkLabels()
{
    if (!c_.genOn)
        return true;
    LabelPatchFn patch;
    if (c_.onPatch)
        patch = c_.onPatch;
    if (const int msg = labels_.Link(patch)) {
        c_.CompileError(msg, nullptr);
        return false;
    }
    return true;
}

int LDCompileDriver::compile_Block(CProgramBlock* block)
{
    c_.blockKind = block->GetType();
    c_.blockTitle = wxString::Format("%s(%s)", block->GetName(), block->GetShortName());
    block->ClearUndo();
    block->RefreshView();

    int result;
    wxString line;
    CNetworkList* list = block->GetNetworks();
    if (!c_.CallBlockBegin()) {
        result = 73;
        line = "compile_asm_asmAddOB() error.";
    } else {
        result = list ? compile_x(*list) : kFailed;
        if (result == 0) {
            // A target that refuses the block check or a jump patch has not
            // made the block's code; the message says which.
            if (!c_.CallBlockCheck()) {
                c_.CompileError(70, nullptr);
                result = kFailed;
            } else if (!LinkLabels()) {
                result = kFailed;
            }
        }
        line = wxString::Format(result == 0 ? wxString::FromUTF8(" %s ......... 成功!")
                                            : wxString::FromUTF8(" %s ......... 错误!"),
                                c_.blockTitle);
    }
    Out(line);
    block->RefreshViews(result == 0);
    return result;
}

int LDCompileDriver::compile_x(CNetworkList& list)
{
    list.ClearCompileMsg();
    list.IlLines().Clear();
    list.RemoveEmptyRungs();

    // The dump texts are only written at debug level 5 and above; the
    // analyser's step log costs more than the analysis, so it is made only then.
    const bool dumping = CompileHost().DebugLevel() >= 5;
    const wxString head = wxString::Format("\r\n%s\r\n", c_.blockTitle);
    wxString netText = head, treeText = head, gridText = head;
    ResetBlockState();

    std::vector<CRung*> snapshot;
    for (int i = 0; i < list.GetRungCount(); ++i)
        snapshot.push_back(list.GetRung(i));
    int step = 0;
    int result = 0;
    CProgramBlock* block = list.GetBlock();

    for (size_t i = 0; i < snapshot.size(); ++i) {
        CRung* rung = snapshot[i];
        const int n = static_cast<int>(i + 1);
        rung->SetNumber(n);
        rung->SetMcsContext(c_.MCS_Top());
        rung->SetScrContext(c_.SCR_Element());
        netText += wxString::Format("NetWork %d\r\n", n);
        CLDRung* tree = Rung2LDObj(rung, dumping ? &netText : nullptr);
        if (!tree) {
            result = kFailed;
            break;
        }
        treeText += wxString::Format("NetWork %d\r\n", n);
        if (dumping)
            tree->PrintTo(treeText);
        wxArrayString lines;
        const int r = CLDRung_Compile(*tree, step, lines, c_, labels_);
        delete tree;
        if (r != 0) {
            list.IlLines().Add(wxString::Format("NETWORK %-9d %s", n, "Error!!!! Compile abert at this Network"));
            result = r;
            break;
        }
        list.IlLines().Add(wxString::Format("%s %d", "NetWork", n));
        for (const wxString& l : lines)
            list.IlLines().Add(l);
        if (c_.genOn) {
            rung->BuildRowArrays();
            rung->BuildCellArrays();
            if (doc_)
                rung->RegisterCrossRefs(doc_->GetCrossReference(), block);
            if (dumping)
                rung->PrintGrid(gridText);
        }
    }

    dumps_.netIdDumps.Add(netText);
    dumps_.treeDumps.Add(treeText);
    if (result == 0) {
        wxString nl = head;
        if (dumping)
            list.Dump(nl);
        dumps_.netListDumps.Add(nl);
        dumps_.gridDumps.Add(gridText);
    }
    if (snapshot.empty())
        list.AppendRungs(1);

    if (result == 0) {
        if (c_.MCS_Layer() != 0) {
            c_.CompileError(34, c_.MCS_Top());
            Out("LDCopileUtilites::compile_x(), MCSLayIdx != 0");
            result = kFailed;
        }
        if (c_.SCR_State() != 0) {
            c_.CompileError(58, c_.SCR_Element());
            Out("LDCopileUtilites::compile_x(), SCRTLayIdx != 0");
            result = kFailed;
        }
        if (c_.FOR_Layer() > 0) {
            c_.CompileError(59, c_.FOR_Top());
            Out(wxString::FromUTF8("LDCopileUtilites::compile_x(), 缺少Next语句"));
            result = kFailed;
        }
        wxArrayString messages;
        if (labels_.Check(messages) != 0) {
            Out(wxString::FromUTF8("LDCopileUtilites::compile_x(), Label检查 错误"));
            result = kFailed;
        }
        for (const wxString& m : messages)
            Out(wxString::Format("LDCopileUtilites::compile_x(), x_lable_check: %s", m));
        if (result == 0 && doc_)
            for (CRung* rung : snapshot)
                rung->CollectRowSymbols(doc_->UsedOperands());
    }
    list.LayoutRungs();
    return result;
}

int LDCompileDriver::compile_SysParam()
{
    IlInsRec& rec = c_.Record();
    rec.paramHeadSize = 0;
    GetParam1Buf().clear();
    rec.paramRec = doc_ ? &doc_->PlcParam() : nullptr;
    rec.modelIndex = c_.modelIndex;
    if (!c_.onImageFinish || !rec.paramRec)
        return kFailed;
    return c_.onImageFinish(&rec, &dumps_.compileLog);
}

void LDCompileDriver::compile_WriteOutputs(const wxString& folder)
{
    if (folder.empty())
        return;
    const wxString dir = WithSlash(folder);
    MakeFolder(dir);
    const std::pair<const char*, const ByteBuf*> files[] = {
        {"Compile_x_plcParam.Bin", &GetParam1Buf()},  {"Compile_x_plcPrg.Bin", &GetPrgBuf()},
        {"Compile_x_c_plcPrg.Bin", &GetCPrgBuf()},    {"Compile_x_plcSrc.Bin", &GetSrcBuf()},
        {"Compile_x_plcConstTbl.Bin", &GetConstBuf()}, {"Compile_x_plcDevParam.Bin", &GetCfgBufA()},
    };
    // The parameter image holds the password block and the device parameters
    // the whole configuration: owner-only.
    for (const auto& [name, image] : files)
        SafeFile_Write(dir + name, image->data(), image->size(), 0600);
}

void LDCompileDriver::WriteDumps(const wxString& folder)
{
    if (folder.empty())
        return;
    const wxString dir = WithSlash(folder);
    MakeFolder(dir);
    wxArrayString usedOperands;
    if (doc_)
        usedOperands = doc_->UsedOperands();
    wxArrayString param;
    param.Add(dumps_.compileLog);
    struct Dump {
        const char* name;
        const wxArrayString* entries;
        bool counted;
    } dumps[] = {
        {"compile_PrintElementIDs", &usedOperands, true},      {"compile_PrintLdNetObjs", &dumps_.treeDumps, true},
        {"compile_PrintSingle", &dumps_.gridDumps, false},      {"compile_PrintAllNetIDObject", &dumps_.netIdDumps, true},
        {"compile_PrintLdMcsLays", &dumps_.netListDumps, true}, {"compile_PrintParam", &param, true},
    };
    for (const Dump& d : dumps) {
        wxString text;
        if (d.counted)
            text = wxString::Format("total: %d\r\n", static_cast<int>(d.entries->size()));
        for (const wxString& e : *d.entries)
            text += d.counted ? e + "\r\n" : e;
        const wxString path = dir + d.name + ".txt";
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (!SafeFile_Write(path, utf8.data(), utf8.length()))
            Host().Message(wxString::Format("Could not open this file %s", path),
                           wxString::Format("LDCopileUtilites::%s(() Error", d.name),
                           IHost::StyleOk | IHost::IconError);
    }
}

int g_Copile_x_all(int)
{
    LDCompileDriver& d = LDDriver();
    const int result = d.Prepare() ? d.compile_x_all() : kFailed;
    d.Unbind();
    return result;
}

int g_Copile_x_block(CProgramBlock* block)
{
    LDCompileDriver& d = LDDriver();
    const int result = d.Prepare() ? d.compile_x_block(block) : kFailed;
    d.Unbind();
    return result;
}
