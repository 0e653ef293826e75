/*
 * Drives a compile over the state of one session. Prepare has to come first: it binds the open
 * document and resets what an earlier compile left. The whole-project path then settles the
 * target, compiles the blocks, and builds the parameter, device parameter and source images before
 * linking; a failing step skips the image steps after it. Both the project and the single-block
 * path go through compile_Block and compile_x, with genOn deciding whether labels are linked and
 * cross references registered. Results are integers with 0 for success, and the free functions at
 * the end wrap the driver in a session.
 */
#include "ladder/compiler/CompileDriver.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/compiler/LDEmit.h"
#include "ladder/compiler/LDObject.h"
#include "ladder/compiler/RungNetToLDObject.h"
#include "ladder/doc/CrossReference.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/project/ConfigDocInfo.h"
#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

wxString StepLine(const char* step, bool ok)
{
    return wxString::Format(ok ? wxString::FromUTF8(" %s ......... 成功") : wxString::FromUTF8(" %s ......... 错误"),
                            step);
}

// Header texts are code page 936 fields of a fixed size; TextSize is passed along as the bound of
// the field.
wxString HeaderText(const ProjectHeaderRec& h, size_t offset)
{
    wxString text;
    Cp936_FromField(reinterpret_cast<const char*>(h.Field(offset)), ProjectHeaderRec::TextSize, text);
    return text;
}

// The developer folder is made on first use; when it cannot be, the writes
// into it fail and say so.
void MakeFolderPath(const wxString& dir)
{
    // wxWidgets log output is suppressed until this function returns, so a failed Mkdir shows no
    // message from here.
    wxLogNull quiet;
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

wxString WithSlash(const wxString& folder)
{
    return folder.EndsWith("/") ? folder : folder + "/";
}

} // namespace

LDCompileDriver::LDCompileDriver(CCompileSession& session) : s_(session), c_(session.compiler) {}

bool LDCompileDriver::Prepare()
{
    // compile_x_block switches this off again after Prepare, so Prepare must not be called between
    // that and the block's compile.
    c_.genOn = true;
    s_.doc = s_.ProjectHost().OpenDocument();
    s_.currentBlock = nullptr;
    if (!s_.doc) {
        c_.Output("Ladder Doc is not ok");
        return false;
    }
    CLadderDoc& doc = *s_.doc;
    c_.modelIndex = doc.GetPlcType();
    // The record keeps the address of the document's parameters, not a copy, so the document has
    // to stay open for as long as the record is used.
    c_.Record().paramRec = &doc.PlcParam();

    // compile_x adds to these tables rung by rung; without clearing them, entries of the previous
    // compile would remain.
    doc.GetCrossReference().ClearEntries();
    doc.GetCrossReference().ClearUsage();
    doc.UsedOperands().Clear();

    c_.ResetCompileState();
    c_.ClearMsg();
    c_.Labels().LabelMap_Clear();
    s_.dumps.Clear();
    // Selects the target the session names. compile_x_all may replace it with the C target once it
    // knows that C output is wanted.
    g_Copile_Init(c_, s_.TargetNumber());
    return true;
}

// compile_x calls this for each block, so nesting left open and labels defined in one block do not
// carry over into the next.
void LDCompileDriver::ResetBlockState()
{
    c_.ResetBlockState();
    c_.Labels().LabelMap_Clear();
}

void LDCompileDriver::FillRamResCfg()
{
    RamResCfg& r = s_.ramRes;
    CLadderDoc& doc = *s_.doc;
    r.texts[RamResCfg::ProjectFolder] = doc.GetDirectory();
    r.texts[RamResCfg::ProjectName] = doc.GetBaseName();
    // WithSlash keeps the joined path valid whether or not the data folder ends with a slash: "/a"
    // and "/a/" both give "/a/Module/c_plc/".
    r.texts[RamResCfg::TemplateFolder] = WithSlash(s_.ProjectHost().DataFolder()) + "Module/c_plc/";
    r.words[1] = 1;
    const ProjectHeaderRec& h = doc.Header();
    r.texts[RamResCfg::VersionText] = HeaderText(h, ProjectHeaderRec::OffVersionText);
    r.texts[RamResCfg::Company] = HeaderText(h, ProjectHeaderRec::OffCompany);
    r.texts[RamResCfg::Author] = HeaderText(h, ProjectHeaderRec::OffAuthor);
    wxString comment;
    Cp936_Decode(std::string(doc.GetComment()), comment);
    r.texts[RamResCfg::Comment] = comment;
    r.texts[RamResCfg::ConfigTypeName] = ConfigDoc_PlcTypeName();
    // Has to be filled before the host is asked about C output, because the default WantsCOutput
    // reads the model from this record.
    r.model = static_cast<int32_t>(c_.modelIndex);
}

int LDCompileDriver::CompileBlocks()
{
    CProgramBlocks* blocks = s_.doc->GetBlocks();
    IlInsRec& rec = c_.Record();
    rec.obNumbers.clear();
    rec.intNumbers.clear();
    rec.sbrNumbers.clear();
    // A document without a block container is no error: the counts become zero, the number lists
    // stay empty and the result is 0.
    if (!blocks) {
        c_.obCount = c_.intCount = c_.sbrCount = 0;
        rec.obCount = rec.intCount = rec.sbrCount = 0;
        return 0;
    }
    const CProgramBlocks::List* lists[] = {&blocks->MainList(), &blocks->InterruptList(),
                                           &blocks->SubroutineList()};
    // Counts and block numbers of all three lists are complete before the first block is compiled,
    // so they describe the whole project from the start. Two main blocks and one subroutine give
    // 2, 0 and 1.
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
            // The first failing block ends the loop and its code becomes the result; the blocks
            // after it are not compiled.
            if (const int r = compile_Block(b))
                return r;
        }
    return 0;
}

void LDCompileDriver::ResetApiReferences()
{
    const ICompileHost& host = s_.ProjectHost();
    ApiInstRef_Reset(s_.apiRefs, host.DebugLevel(), host.DeveloperMode());
}

// A document that is bound but not open takes a shorter path: only the parameter and device
// parameter steps run, and the function returns before the source image, the link, the dumps and
// the cross-reference update.
int LDCompileDriver::compile_x_all()
{
    // Whichever way the compile ends, it leaves no API references behind.
    struct ResetAtEnd {
        LDCompileDriver& driver;
        ~ResetAtEnd() { driver.ResetApiReferences(); }
    } resetAtEnd{*this};
    CompileImages& images = s_.images;
    // Cleared ahead of the first return, so a compile that fails early does not leave images of an
    // earlier run in the session.
    images.Clear();
    if (!s_.doc)
        return Compile_Failed;
    CLadderDoc& doc = *s_.doc;
    ICompileHost& host = s_.ProjectHost();
    const bool ready = doc.IsOpen();
    IlInsRec& rec = c_.Record();

    if (ready) {
        rec.romLinkFlags = RomLinkOption::WholeProject | RomLinkOption::Source;
        FillRamResCfg();
        bool cOutput;
        // The user model type always produces C output and must first get its resource data
        // refreshed. For other models the host decides.
        if (c_.modelIndex == PlcModule_UserModelType) {
            cOutput = true;
            if (!host.RefreshRamResForC(doc, s_.ramRes))
                return Compile_Failed;
        } else {
            cOutput = host.WantsCOutput(doc, s_.ramRes);
        }
        rec.cOutput = cOutput;
        if (cOutput) {
            if (s_.ramRes.texts[RamResCfg::ProjectFolder].empty()) {
                wxLogInfo("c project path empty. please seve project.");
                return Compile_Failed;
            }
            wxString why;
            if (!host.CheckCOutput(doc, why)) {
                wxLogInfo("%s", why);
                return Compile_Failed;
            }
            // Replaces the target chosen in Prepare. This must happen before CompileBlocks, since
            // the blocks are emitted and checked through the selected target.
            g_Copile_Init(c_, CompileTargetId::C);
        }
    }
    // Follows the choice of target and precedes the blocks, so collecting starts from an empty
    // set; the guard above empties it again on return.
    ResetApiReferences();

    int result = 0;
    if (ready) {
        result = CompileBlocks();
        doc.SetCompiled(result == 0);
        if (result != 0)
            c_.Output(wxString::FromUTF8("梯形图有错误，请检查！"));
    } else {
        wxLogInfo("Ladder Doc is not ok");
        wxLogInfo("skip compile ladder Doc");
    }

    if (result == 0) {
        result = compile_SysParam();
        if (result == 0) {
            c_.Output(StepLine("sysParam", true));
            // HashBuild reports success with 0, whereas CallRomLink below reports it with true.
            if (s_.Device().HashBuild(images.devParamImage) == 0) {
                c_.Output(StepLine("DevParam", true));
            } else {
                c_.Output(StepLine("DevParam", false));
                result = Compile_Failed;
            }
        } else {
            c_.Output(StepLine("sysParam", false));
            // The log is printed only when the parameter step fails; otherwise it is still
            // available to WriteDumps.
            c_.Output(s_.dumps.compileLog);
        }

        if (!ready)
            return result;
        if (result == 0) {
            // The download sends the source image with the program: a compile
            // without one is not a successful compile.
            if (host.BuildSourceImage(doc, images.srcImage) != 0) {
                // A partly built image must not stay behind, because CompileAllAndPublish
                // publishes the session's images whatever the result is.
                images.srcImage.clear();
                c_.Output(StepLine("SrcImage", false));
                result = Compile_Failed;
            } else if (c_.CallRomLink()) {
                c_.Output(StepLine("RomLink", true));
                c_.Output(Copile_TargetName(s_.TargetNumber()));
                c_.Output(wxString::Format("code:%d; param:%d; DevPm:%d; src:%d",
                                           static_cast<int>(images.prgImage.size()),
                                           static_cast<int>(images.paramImage.size()),
                                           static_cast<int>(images.devParamImage.size()),
                                           static_cast<int>(images.srcImage.size())));
            } else {
                c_.Output(StepLine("RomLink", false));
                result = Compile_Failed;
            }
            // Sorted whether or not the link succeeded, and before WriteDumps and ApplyTextList
            // read the list.
            doc.UsedOperands().Sort();
        }
    }

    // The dumps are written for a failed compile too, which is when they help to find the cause;
    // the image files are written only after a successful one.
    if (host.DebugLevel() >= 5) {
        const wxString folder = host.DeveloperFolder();
        WriteDumps(folder);
        if (result == 0)
            compile_WriteOutputs(folder);
    }
    if (result == 0) {
        // The memory image and the cross reference are brought up to date only from a complete
        // compile. A document may have no memory image, hence the test.
        if (IPlcMemImage* image = doc.GetMemImage())
            image->ApplyTextList(doc.UsedOperands());
        doc.GetCrossReference().Update(true);
    }
    return result;
}

// Needs a successful Prepare before it. With genOn off, compile_x leaves out the row and cell
// arrays and the cross references, and LinkLabels returns true at once; the end-of-block checks
// still run.
int LDCompileDriver::compile_x_block(CProgramBlock* block)
{
    if (!block)
        return Compile_Failed;
    s_.currentBlock = block;
    c_.genOn = false;
    c_.blockKind = block->GetType();
    c_.blockNo = static_cast<int>(block->GetNumber());
    return compile_Block(block);
}

bool LDCompileDriver::LinkLabels()
{
    if (!c_.genOn)
        return true;
    // Label_Link gives 0 or a message number, which is passed straight to CompileError; the jumps
    // are patched through the target's own patch function.
    if (const int msg = c_.Labels().Label_Link(c_.PatchFunction())) {
        c_.CompileError(msg, nullptr);
        return false;
    }
    return true;
}

// Puts compile_x between the target's begin hook and its closing check. A refused begin skips the
// networks altogether. The block check and the label linking run only after all networks
// succeeded, so that jumps to labels further down can be resolved. The result line is printed
// last, below the messages of the failing step.
int LDCompileDriver::compile_Block(CProgramBlock* block)
{
    c_.blockKind = block->GetType();
    c_.blockTitle = wxString::Format("%s(%s)", block->GetName(), block->GetShortName());
    // Compiling discards the block's undo steps, and compile_x then removes empty rungs from the
    // list.
    block->ClearUndo();
    block->RefreshView();

    int result;
    wxString line;
    CNetworkList* list = block->GetNetworks();
    if (!c_.CallBlockBegin()) {
        result = CompileMsgId::Unknown;
        line = "compile_asm_asmAddOB() error.";
    } else {
        result = list ? compile_x(*list) : Compile_Failed;
        if (result == 0) {
            // A target that refuses the block check or a jump patch has not
            // made the block's code; the message says which.
            if (!c_.CallBlockCheck()) {
                c_.CompileError(CompileMsgId::TargetRefused, nullptr);
                result = Compile_Failed;
            } else if (!LinkLabels()) {
                result = Compile_Failed;
            }
        }
        line = wxString::Format(result == 0 ? wxString::FromUTF8(" %s ......... 成功!")
                                            : wxString::FromUTF8(" %s ......... 错误!"),
                                c_.blockTitle);
    }
    c_.Output(line);
    block->RefreshViews(result == 0);
    return result;
}

int LDCompileDriver::compile_x(CNetworkList& list)
{
    list.ClearCompileMsg();
    list.IlLines().Clear();
    // Done before the snapshot and the numbering, so network numbers have no gaps: of three rungs
    // with an empty second one, the remaining two become 1 and 2.
    list.RemoveEmptyRungs();

    // The dump texts are only written at debug level 5 and above; the
    // analyser's step log costs more than the analysis, so it is made only then.
    const bool dumping = s_.ProjectHost().DebugLevel() >= 5;
    const wxString head = wxString::Format("\r\n%s\r\n", c_.blockTitle);
    wxString netText = head, treeText = head, gridText = head;
    ResetBlockState();

    // Plain pointers that free nothing. The main loop and the symbol collection at the end both
    // use this copy, so a rung appended in between is not visited.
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
        // Read before this rung is compiled, so the rung gets the MCS and SCR nesting that the
        // networks above it left open.
        rung->SetMcsContext(c_.MCS_Top());
        rung->SetScrContext(c_.SCR_Element());
        netText += wxString::Format("NetWork %d\r\n", n);
        // The tree belongs to this loop and is deleted below. A null pointer in place of the text
        // turns the analyser's step log off; a null result ends the block with Compile_Failed.
        CLDRung* tree = s_.analyser.RungToLDRung(rung, dumping ? &netText : nullptr);
        if (!tree) {
            result = Compile_Failed;
            break;
        }
        treeText += wxString::Format("NetWork %d\r\n", n);
        if (dumping)
            tree->PrintTo(treeText);
        wxArrayString lines;
        const int r = CLDRung_Compile(*tree, step, lines, c_);
        // Released before the result is tested, so the failing path frees it as well.
        delete tree;
        if (r != 0) {
            // The lines gathered for a failing network are dropped and this one line takes their
            // place; the lines of the networks before it stay in the list.
            list.IlLines().Add(wxString::Format("NETWORK %-9d %s", n, "Error!!!! Compile abert at this Network"));
            result = r;
            break;
        }
        list.IlLines().Add(wxString::Format("%s %d", "NetWork", n));
        for (const wxString& l : lines)
            list.IlLines().Add(l);
        // The arrays and cross references are made only while generating code, and only for
        // networks that compiled.
        if (c_.genOn) {
            rung->BuildRowArrays();
            rung->BuildCellArrays();
            if (s_.doc)
                rung->RegisterCrossRefs(s_.doc->GetCrossReference(), block);
            if (dumping)
                rung->PrintGrid(gridText);
        }
    }

    // These two texts are kept after a failure too and end at the network that caused it; the net
    // list and grid texts below need a complete block.
    s_.dumps.netIdDumps.Add(netText);
    s_.dumps.treeDumps.Add(treeText);
    if (result == 0) {
        wxString nl = head;
        if (dumping)
            list.Dump(nl);
        s_.dumps.netListDumps.Add(nl);
        s_.dumps.gridDumps.Add(gridText);
    }
    // A block without networks gets one rung, so its list is not left empty. RemoveEmptyRungs
    // would drop it again at the next compile if it is still empty.
    if (snapshot.empty())
        list.AppendRungs(1);

    // Skipped after a failed network, because the nesting state would then describe a walk that
    // was cut short. The four checks do not stop each other, so one compile can report an open
    // MCS, SCR and FOR as well as label errors.
    if (result == 0) {
        if (c_.MCS_Layer() != 0) {
            c_.CompileError(CompileMsgId::McsWithoutMcr, c_.MCS_Top());
            c_.Output("LDCopileUtilites::compile_x(), MCSLayIdx != 0");
            result = Compile_Failed;
        }
        if (c_.SCR_State() != 0) {
            c_.CompileError(CompileMsgId::MissingScre, c_.SCR_Element());
            c_.Output("LDCopileUtilites::compile_x(), SCRTLayIdx != 0");
            result = Compile_Failed;
        }
        if (c_.FOR_Layer() > 0) {
            c_.CompileError(CompileMsgId::MissingNext, c_.FOR_Top());
            c_.Output(wxString::FromUTF8("LDCopileUtilites::compile_x(), 缺少Next语句"));
            result = Compile_Failed;
        }
        wxArrayString messages;
        if (c_.Labels().Label_Check(messages) != 0) {
            c_.Output(wxString::FromUTF8("LDCopileUtilites::compile_x(), Label检查 错误"));
            result = Compile_Failed;
        }
        // Printed even when Label_Check returned 0, so messages that do not fail the block are
        // shown too.
        for (const wxString& m : messages)
            c_.Output(wxString::Format("LDCopileUtilites::compile_x(), x_lable_check: %s", m));
        // Operands are collected only from blocks that passed the checks. This does not depend on
        // genOn, so a single-block compile collects them as well.
        if (result == 0 && s_.doc)
            for (CRung* rung : snapshot)
                rung->CollectRowSymbols(s_.doc->UsedOperands());
    }
    // Reached on failure too, since the rungs may have been removed or renumbered by then.
    list.LayoutRungs();
    return result;
}

int LDCompileDriver::compile_SysParam()
{
    IlInsRec& rec = c_.Record();
    rec.paramHeadSize = 0;
    s_.images.paramImage.clear();
    rec.paramRec = s_.doc ? &s_.doc->PlcParam() : nullptr;
    rec.modelIndex = c_.modelIndex;
    if (!rec.paramRec)
        return Compile_Failed;
    // The target's result is returned unchanged, and its text goes into compileLog, which
    // compile_x_all prints on failure and WriteDumps writes to a file.
    return c_.CallImageFinish(&s_.dumps.compileLog);
}

void LDCompileDriver::compile_WriteOutputs(const wxString& folder)
{
    if (folder.empty())
        return;
    const wxString dir = WithSlash(folder);
    MakeFolderPath(dir);
    const CompileImages& i = s_.images;
    // The table only points at the session's images, so nothing is copied before the write.
    const std::pair<const char*, const ByteBuf*> files[] = {
        {"Compile_x_plcParam.Bin", &i.paramImage}, {"Compile_x_plcPrg.Bin", &i.prgImage},
        {"Compile_x_c_plcPrg.Bin", &i.cPrgImage},  {"Compile_x_plcSrc.Bin", &i.srcImage},
        {"Compile_x_plcConstTbl.Bin", &i.constImage}, {"Compile_x_plcDevParam.Bin", &i.devParamImage},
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
    MakeFolderPath(dir);
    wxArrayString usedOperands;
    if (s_.doc)
        usedOperands = s_.doc->UsedOperands();
    const CompileDumps& texts = s_.dumps;
    wxArrayString param;
    param.Add(texts.compileLog);
    // With `counted`, a file starts with the number of entries and each entry gets a CR LF: "a"
    // and "b" give "total: 2", "a" and "b" on three lines. The grid texts are joined as they are,
    // since each begins with its own line break.
    struct Dump {
        const char* name;
        const wxArrayString* entries;
        bool counted;
    } dumps[] = {
        {"compile_PrintElementIDs", &usedOperands, true},     {"compile_PrintLdNetObjs", &texts.treeDumps, true},
        {"compile_PrintSingle", &texts.gridDumps, false},      {"compile_PrintAllNetIDObject", &texts.netIdDumps, true},
        {"compile_PrintLdMcsLays", &texts.netListDumps, true}, {"compile_PrintParam", &param, true},
    };
    for (const Dump& d : dumps) {
        wxString text;
        if (d.counted)
            text = wxString::Format("total: %d\r\n", static_cast<int>(d.entries->size()));
        for (const wxString& e : *d.entries)
            text += d.counted ? e + "\r\n" : e;
        const wxString path = dir + d.name + ".txt";
        // The buffer needs a name so that it lives until the write is done; its length counts
        // bytes, not characters.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (!SafeFile_Write(path, utf8.data(), utf8.length()))
            c_.Out().Message(wxString::Format("Could not open this file %s", path),
                           wxString::Format("LDCopileUtilites::%s(() Error", d.name),
                           IHost::StyleOk | IHost::IconError);
    }
}

int Compile_RunAll(CCompileSession& session)
{
    LDCompileDriver d(session);
    // The images stay in the caller's session after this; only the pointers into the project are
    // dropped, on success and failure alike.
    const int result = d.Prepare() ? d.compile_x_all() : Compile_Failed;
    // Nothing of the project is kept beyond the compile.
    session.doc = nullptr;
    session.currentBlock = nullptr;
    return result;
}

namespace {

// Publishes after a failed compile too, so the process-wide images always match the last run that
// got past Prepare. When Prepare fails, the ones published before stay in place.
int CompileAllAndPublish(const CompileSessionSetup& setup)
{
    CCompileSession session(setup);
    LDCompileDriver d(session);
    if (!d.Prepare())
        return Compile_Failed;
    const int result = d.compile_x_all();
    CompileImages_Publish(session.images);
    return result;
}

} // namespace

int g_Copile_x_all(int)
{
    return CompileAllAndPublish({});
}

int Compile_AllForTarget(int target)
{
    CompileSessionSetup setup;
    setup.target = target;
    return CompileAllAndPublish(setup);
}

int g_Copile_x_block(CProgramBlock* block)
{
    // The session ends with this function and its images are not published. A null block is turned
    // into Compile_Failed by compile_x_block.
    CCompileSession session;
    LDCompileDriver d(session);
    return d.Prepare() ? d.compile_x_block(block) : Compile_Failed;
}
