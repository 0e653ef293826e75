/*
 * Builds plccore.h, plccore.c and plccore_api.s by filling placeholders in four template texts.
 * Generator::Run fixes the order: the used instructions are numbered and named first, then the
 * header, program image, routine table and C frame are filled, and then the assembly text is put
 * together from its library. The members labels and entries carry the routine names from the
 * numbering step to the bodies and the table, so both spell a routine alike. Fixed identifiers are
 * renamed after the filling and before the writing. cfg.ok is set only once the three files are
 * written.
 */
#include "ladder/codegen/plccore/AsmCoreGen.h"

#include <algorithm>
#include <vector>

#include <wx/log.h>

#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/CoreFileHead.h"
#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/codegen/plccore/TemplateSections.h"
#include "ladder/codegen/plccore/TemplateText.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/PlcRamRes.h"

namespace {

// The order is tied to the texts array in FetchTemplates: index 0 fills asmLib, 1 hText, 2 cText
// and 3 cLib.
const char* const kTemplateFiles[] = {"plccore_asm.asm", "plccore_template.h", "plccore_template.c", "plccore.c"};

wxString Section(const wxString& name, const wxString& lib)
{
    wxString body;
    c_plc_GetSection(body, name, lib);
    return body;
}

wxString AsmSection(const wxString& name, const wxString& lib)
{
    wxString body;
    c_plc_GetAsmSection(body, name, lib);
    return body;
}

// Indexed by ApiTableEntry::variant, so plain is 0, MCS 1 and SCRT 2. Both (3) needs no suffix:
// per-variant numbering gives such words no number, and NumberRoutines stops on them.
const char* const kVariantSuffix[] = {"", "_MCS", "_SCRT"};

// Names the renaming gives fresh identifiers, in order, and the texts they live in.
enum RenameIn { InAsm, InC, InBoth };
struct Rename {
    const char* name;
    RenameIn in;
};
// A name that begins another one stands after it: SM0_1S_1M_nms_init precedes SM0_1S_1M_nms, since
// replacing the shorter text first would break up the longer. InBoth names are replaced in the C
// and the assembly text by the same fresh name, because the two files refer to each other through
// them.
const Rename kRenames[] = {
    {"PARAM_GetAdress", InAsm},     {"PARAM_U8_READ", InAsm},          {"PARAM_U16_READ", InAsm},
    {"PARAM_I16_READ", InAsm},      {"PARAM_I32_READ", InAsm},         {"PARAM_U32_READ", InAsm},
    {"PLC_CMP_S_CMP", InAsm},       {"PLC_CMP_U_CMP", InAsm},          {"HDL_SCAN", InAsm},
    {"SM0_1S_1M_nms_init", InC},    {"SM0_1S_1M_nms", InC},            {"timer_fresh_nms_init", InC},
    {"timer_fresh_nms", InC},       {"RHApiTable", InC},               {"plc_rom", InC},
    {"ScanMian_c", InC},            {"call_push_mainSub", InC},        {"call_pop_mainSub", InC},
    {"HpcVectorGet_main", InBoth},  {"HpcVectorGet_sub", InBoth},      {"PlcPrgUser", InBoth},
    {"_asm_ScanMian", InBoth},      {"_asm_ScanSub", InBoth},          {"asm_plc_call_c", InBoth},
};

// Lives for one call and holds references into the run, which must outlive it. With variants true,
// plain, MCS and SCRT uses of an instruction get separate numbers; with false they share one.
struct Generator {
    Generator(CoreGenRun& r, bool variants) : run(r), cfg(r.cfg), refs(r.refs), perVariant(variants) {}

    CoreGenRun& run;
    RamResCfg& cfg;
    const ApiInstRefs& refs;
    bool perVariant;

    wxString asmLib, hText, cText, cLib;
    wxString asmText;
    ApiNumbering numbering;
    std::vector<wxString> labels; // per used instruction
    // Runs parallel to numbering.table, so the index is also the row in RHApiTable.
    std::vector<wxString> entries; // per API number

    bool Flag(int f) const { return refs.Flag(f); }

    bool Fail(const wxString& message)
    {
        cfg.msgs.Add(message);
        return false;
    }

    bool FetchTemplates()
    {
        wxString* texts[] = {&asmLib, &hText, &cText, &cLib};
        for (size_t i = 0; i < 4; ++i)
            if (!c_plc_GetTemplateFile(kTemplateFiles[i], *texts[i], cfg))
                return Fail(wxString::Format("%s.datz: no template file %s", run.family, kTemplateFiles[i]));
        return true;
    }

    // Fixes the numbers and names that the later steps rely on. If an instruction with label X is
    // used plain and inside an MCS block, per-variant numbering yields two table rows with the
    // entries X and X_MCS.
    bool NumberRoutines()
    {
        numbering = ApiInstRef_Number(refs, perVariant);
        if (!numbering.bothBitNames.empty()) {
            for (size_t i = 0; i < numbering.bothBitNames.size(); ++i) {
                wxLogInfo("%s", ApiInstRef_BothBitsText());
                cfg.msgs.Add(ApiInstRef_BothBitsText());
            }
            return false;
        }
        // A table of exactly 256 rows still passes, because one byte reaches the numbers 0 to 255.
        if (numbering.table.size() > 256)
            return Fail(wxString::Format("%zu API numbers needed, one byte holds 256", numbering.table.size()));

        // Fresh labels never meet a name that the templates or the project's
        // texts already hold.
        wxString ram, defines;
        plc_RamResText(ram, cfg.model);
        plc_RamResDefines(defines, cfg.model);
        wxString project;
        for (const wxString& t : cfg.texts)
            project += t + "\n";
        for (size_t i = 0; i < numbering.used.size(); ++i) {
            wxString label;
            if (!c_plc_TempName(run.names, label, {&asmLib, &hText, &cText, &cLib, &ram, &defines, &project}))
                return Fail("no fresh identifier left");
            labels.push_back(label);
        }
        for (const ApiTableEntry& e : numbering.table) {
            const ApiUsedInst& u = numbering.used[e.used];
            const wxString base = refs.apiNamesReadable ? "PLC_" + wxString(u.name) : labels[e.used];
            entries.push_back(base + kVariantSuffix[e.variant]);
        }
        return true;
    }

    // Stops at HeaderCount, since the nine groups after it select assembly text in
    // SharedSubroutines instead. Names are padded to 25 columns: g_api_f_mcs has 11 characters and
    // gets 14 blanks before its 1 or 0.
    void HeaderDefines()
    {
        wxString defines;
        for (int f = 0; f < ApiFlag::HeaderCount; ++f)
            defines += wxString::Format("#define\t%-25s%d\r\n", ApiFlag_Name(f), Flag(f) ? 1 : 0);
        c_plc_Fill(hText, "////%api_en%", defines);
        wxString ram;
        plc_RamResDefines(ram, cfg.model);
        c_plc_Fill(hText, "////%api_ram%", ram);
    }

    // Writes the image in rows of 16 bytes with a shorter last row, so 40 bytes give rows of 16,
    // 16 and 8. A null cfg.image counts as an empty one.
    void ProgramImage()
    {
        static const std::vector<unsigned char> kNone;
        const std::vector<unsigned char>& image = cfg.image ? *cfg.image : kNone;
        wxString rom = c_plc_RuleLine() + "\r\n";
        rom += wxString::Format("//rom %dbytes\r\n", static_cast<int>(image.size()));
        rom += "const U8 plc_rom[] ={\r\n";
        for (size_t at = 0; at < image.size(); at += 16)
            c_plc_AppendByteRow(rom, image.data() + at, std::min<size_t>(16, image.size() - at));
        rom += "};";
        c_plc_Fill(cText, "////%rom%", rom);
    }

    // Rows follow entries without sorting or skipping, because API byte n in the linked image
    // selects row n. Changing the order here alone would make the core run the wrong routines.
    void DeclarationsAndTable()
    {
        wxString decl = "\r\n\r\n" + c_plc_RuleLine() + "\r\n//plc_fun\r\n";
        for (const wxString& e : entries)
            decl += "extern void " + e + "(void);\r\n";
        c_plc_Fill(cText, "////%plc_fun%", decl);

        wxString table = "\r\n\r\n" + c_plc_RuleLine() + "\r\n//ApiTable\r\nconst plcfun RHApiTable[] ={\r\n";
        for (const wxString& e : entries)
            table += "  " + e + ",\r\n";
        table += "};\r\n";
        c_plc_Fill(cText, "////%ApiTable%", table);
    }

    void FrameSections()
    {
        const int n = PlcModule_IntCallLayers(cfg.model);
        const bool call = Flag(ApiFlag::g_api_f_call);
        auto frame = [this](const char* placeholder, const wxString& section, bool condition) {
            c_plc_Fill(cText, placeholder, condition ? Section(section, cLib) : wxString());
        };
        frame("////%filehead%", "filehead", true);
        frame("////%PLC_ENVIRONMENT%", "PLC_ENVIRONMENT", true);
        frame("////%timer_fresh%", Flag(ApiFlag::g_api_f_timer) ? "timer_fresh" : "timer_fresh0", true);
        frame("////%SM0_1S_1M%", "SM0_1S_1M", true);
        frame("////%ScanMian%", "ScanMian", true);
        frame("////%ScanSub_c%", "ScanSub_c", call);
        frame("////%ScanInt_c%", "ScanInt_c", n > 0);
        // There are three outcomes: without the call flag nothing is inserted; with it, n = 0
        // selects asm_plc_call_c0 and n = 2 selects asm_plc_call_c.
        frame("////%asm_plc_call_c%", n > 0 ? "asm_plc_call_c" : "asm_plc_call_c0", call);
        frame("////%PlcTask%", "PlcTask", true);
        frame("////%MemorySaveP%", "MemorySaveP", Flag(ApiFlag::g_api_f_df) || Flag(ApiFlag::g_api_f_dp));
        wxString init = Section("plcCoreInit", cLib);
        if (!call)
            c_plc_DelSection("HpcVectorGet_sub", init);
        if (n == 0)
            c_plc_DelSection("HpcVectorGet_int", init);
        c_plc_Fill(cText, "////%plcCoreInit%", init);
    }

    // The MCS or SCRT entry of an instruction: the multi-pin form for
    // instructions with more than one input pin.
    wxString VariantRoutine(const char* variant, const wxString& p, unsigned pins)
    {
        // The multi-pin section takes the count less one, so an element with 3 pins writes 2. With
        // 0 or 1 pins the %INST% form is used.
        if (pins > 1) {
            wxString text = AsmSection(wxString("%MPIN%_") + variant, asmLib);
            c_plc_Fill(text, "%MPIN%", p);
            c_plc_Fill(text, "%Pins-1%", wxString::Format("%u", pins - 1));
            return text;
        }
        wxString text = AsmSection(wxString("%INST%_") + variant, asmLib);
        c_plc_Fill(text, "%INST%", p);
        return text;
    }

    // Joins the code of the used instructions in opcode-table order. Variant entries come directly
    // before the plain body, which is added even when the instruction occurs only as a variant.
    wxString Routines()
    {
        wxString routines;
        for (size_t i = 0; i < numbering.used.size(); ++i) {
            const ApiUsedInst& u = numbering.used[i];
            const wxString p = "PLC_" + wxString(u.name);
            wxString text;
            if (perVariant) {
                if (u.number[ApiRef::Mcs] >= 0)
                    text += VariantRoutine("MCS", p, u.pins);
                if (u.number[ApiRef::Scrt] >= 0)
                    text += VariantRoutine("SCRT", p, u.pins);
            }
            text += AsmSection(p, asmLib);
            // This replaces the readable name throughout the joined text, so a PLC_LD_MCS made
            // from the variant section becomes the label plus _MCS, the spelling held in entries.
            if (!refs.apiNamesReadable)
                c_plc_Fill(text, p, labels[i]);
            routines += text;
        }
        return routines;
    }

    wxString SharedSubroutines()
    {
        wxString subs;
        auto add = [this, &subs](const char* section, bool condition) {
            if (condition)
                subs += AsmSection(section, asmLib);
        };
        // The order is that of the flags from asmSub_Logic_U8 on: g = 4 pairs Shift_Subroutine_U16
        // with asmSub_Shift_U16. A group inserted on one side only would shift the pairs after it.
        static const char* const kGroups[] = {"Logic_Subroutine_U8",  "Logic_Subroutine_U16", "Logic_Subroutine_U32",
                                              "Shift_Subroutine_U8",  "Shift_Subroutine_U16", "Shift_Subroutine_U32",
                                              "math_Subroutine_U16",  "math_Subroutine_U32",  "math_Subroutine_float"};
        for (int g = 0; g < 9; ++g)
            add(kGroups[g], Flag(ApiFlag::asmSub_Logic_U8 + g));
        add(Flag(ApiFlag::g_api_f_dmPt) ? "PARAM_GetAdress_pdm_1" : "PARAM_GetAdress_pdm_0", true);
        add("PARAM_U8_READ", true);
        add("PARAM_U16_READ", true);
        add("PARAM_I16_READ", true);
        add("PARAM_U32_READ", Flag(ApiFlag::g_api_f_u32) || Flag(ApiFlag::g_api_f_float));
        add("PARAM_GetAdress", true);
        add("PLC_CMP_U_CMP", Flag(ApiFlag::g_api_f_cmp_u8));
        add("PLC_CMP_S_CMP", Flag(ApiFlag::g_api_f_cmp_i16) || Flag(ApiFlag::g_api_f_cmp_i32));
        add("ScanMian", true);
        add("ScanSub_c", Flag(ApiFlag::g_api_f_call));
        return subs;
    }

    void FileHeads()
    {
        const wxString mcu = "c_mcu: " + cfg.c_mcu();
        c_plc_Fill(cText, "* %creat%", CoreHead_Text(cfg, run.now, CoreHeadForm::C));
        c_plc_Fill(cText, "%mcu%", mcu);
        c_plc_Fill(cText, "%RamRes%", CoreHead_RamResText(cfg.model, CoreHeadForm::C));
        c_plc_Fill(asmText, "; %creat%", CoreHead_Text(cfg, run.now, CoreHeadForm::Asm));
        c_plc_Fill(asmText, "%mcu%", mcu);
        c_plc_Fill(asmText, "%RamRes%", CoreHead_RamResText(cfg.model, CoreHeadForm::Asm));
    }

    // Each fresh name is drawn against the filled texts, including the names put in by earlier
    // rounds. The header is searched for clashes too, though nothing in it is replaced.
    bool RenameIdentifiers()
    {
        for (const Rename& r : kRenames) {
            wxString fresh;
            if (!c_plc_TempName(run.names, fresh, {&cText, &asmText, &hText}))
                return Fail("no fresh identifier left");
            if (r.in != InC)
                c_plc_Fill(asmText, r.name, fresh);
            if (r.in != InAsm)
                c_plc_Fill(cText, r.name, fresh);
        }
        return true;
    }

    bool Run()
    {
        if (!FetchTemplates() || !NumberRoutines())
            return false;
        HeaderDefines();
        ProgramImage();
        DeclarationsAndTable();
        FrameSections();
        asmText = AsmSection("asm_api_head", asmLib);
        c_plc_Fill(asmText, ";;;;%END%", "    END");
        const wxString routines = Routines();
        const wxString subs = SharedSubroutines();
        c_plc_Fill(asmText, ";;;;%api_asm%", routines);
        c_plc_Fill(asmText, ";;;;%api_comm%", subs);
        FileHeads();
        if (!refs.apiNamesReadable && !RenameIdentifiers())
            return false;
        // The writes stop at the first failure; files before it are already written, and cfg.ok is
        // not set.
        if (!CoreGen_WriteFile(run, "plccore.h", hText) || !CoreGen_WriteFile(run, "plccore.c", cText) ||
            !CoreGen_WriteFile(run, "plccore_api.s", asmText))
            return false;
        cfg.ok = true;
        return true;
    }
};

} // namespace

void c_make_c2_asm_file(CoreGenRun& run)
{
    Generator(run, true).Run();
}

void c_make_asm_file(CoreGenRun& run)
{
    Generator(run, false).Run();
}
