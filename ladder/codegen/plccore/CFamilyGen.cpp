/*
 * Generates plccore.h and plccore.c for the C chip families from template texts and a library of C
 * sections. c_make_h_file goes first: it fills the flag defines and the two structure texts, then
 * writes the header. c_make_c_file hands the same run to CSource, which names the routines, fills
 * in image, table and optional sections, adds the routine bodies and renames fixed identifiers
 * last. The two steps are linked by run.failed, which makes the second return at once after a
 * failed header. cfg.ok is set only after plccore.c has been written.
 */
#include "ladder/codegen/plccore/CFamilyGen.h"

#include <algorithm>
#include <vector>

#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/CoreFileHead.h"
#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/codegen/plccore/TemplateSections.h"
#include "ladder/codegen/plccore/TemplateText.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/PlcRamRes.h"

namespace {

// The placeholder line replaced by `with` when `on`, else gone with its line end.
void PutOrDrop(wxString& text, const wxString& placeholder, bool on, const wxString& with)
{
    // The line end is part of the dropped text, so an absent part leaves no blank line. This needs
    // the placeholder to be followed directly by CR LF in the template.
    if (on)
        c_plc_Fill(text, placeholder, with);
    else
        c_plc_Fill(text, placeholder + "\r\n", wxString());
}

bool Fetch(CoreGenRun& run, const char* name, wxString& out)
{
    if (c_plc_GetTemplateFile(name, out, run.cfg))
        return true;
    run.cfg.msgs.Add(wxString::Format("%s.datz: no template file %s", run.family, name));
    run.failed = true;
    return false;
}

bool Flag(const CoreGenRun& run, int flag)
{
    return run.refs.Flag(flag);
}

// The 27 define lines of the feature flags.
wxString ApiDefines(const CoreGenRun& run)
{
    wxString defines;
    for (int f = 0; f < ApiFlag::HeaderCount; ++f)
        defines += wxString::Format("#define\t%-25s%d\r\n", ApiFlag_Name(f), Flag(run, f) ? 1 : 0);
    return defines;
}

struct CSource {
    explicit CSource(CoreGenRun& r) : run(r), cfg(r.cfg), refs(r.refs) {}

    CoreGenRun& run;
    RamResCfg& cfg;
    const ApiInstRefs& refs;
    wxString text, lib;
    // Parallel to routines, with the API number as index. The instruction name kept here finds the
    // library section, while routines holds the name under which the function is emitted.
    std::vector<wxString> used;     // instruction names in opcode order = API numbers
    std::vector<wxString> routines; // their routine names

    bool On(int flag) const { return refs.Flag(flag); }

    wxString S(const wxString& name) const
    {
        wxString body;
        c_plc_GetSection(body, name, lib);
        return body;
    }

    bool Fail(const wxString& message)
    {
        cfg.msgs.Add(message);
        run.failed = true;
        return false;
    }

    // Takes one number per instruction, with no separate rows for MCS or SCRT; those flags choose
    // the get_cy section in OptionalPieces instead. The members text and lib must already be
    // loaded, because fresh names are checked against them.
    bool NameRoutines()
    {
        const ApiNumbering numbering = ApiInstRef_Number(refs, false);
        if (numbering.used.size() > 256)
            return Fail(wxString::Format("plccore.c: %zu API numbers needed, one byte holds 256",
                                         numbering.used.size()));
        wxString ram, defines, project;
        plc_RamResText(ram, cfg.model);
        plc_RamResDefines(defines, cfg.model);
        for (const wxString& t : cfg.texts)
            project += t + "\n";
        for (const ApiUsedInst& u : numbering.used) {
            used.push_back(wxString(u.name));
            if (refs.apiNamesReadable) {
                routines.push_back("PLC_" + wxString(u.name));
                continue;
            }
            wxString fresh;
            if (!c_plc_TempName(run.names, fresh, {&text, &lib, &ram, &defines, &project}))
                return Fail("plccore.c: no fresh identifier left");
            routines.push_back("_" + fresh);
        }
        return true;
    }

    // A null image is treated as empty. Otherwise the bytes go out in rows of 16, so 20 bytes give
    // one full row and one of 4.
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
        c_plc_Fill(text, "////%rom%", rom);
    }

    void DeclarationsAndTable()
    {
        // RoutineBodies derives the same qualifier, so that declaration and definition agree in
        // linkage; change the two together.
        const wxString qualifier = refs.apiNamesReadable ? "void " : "static void ";
        wxString decl = "\r\n\r\n" + c_plc_RuleLine() + "\r\n//plc_fun\r\n";
        for (const wxString& r : routines)
            decl += qualifier + r + "(void);\r\n";
        c_plc_Fill(text, "////%plc_fun%", decl);

        wxString table = "\r\n\r\n" + c_plc_RuleLine() + "\r\n//ApiTable\r\nconst plcfun RHApiTable[] ={\r\n";
        for (const wxString& r : routines)
            table += "  " + r + ",\r\n";
        table += "};\r\n";
        c_plc_Fill(text, "////%ApiTable%", table);
    }

    // Adds the values for the optional PlcEnvironment members. They match in number and order the
    // members that c_make_h_file adds under the same flags: the timer flag gives TB, TSB, TCURB
    // and T_COUNT there and four values here. Changing one side alone would shift the values after
    // it. The timer count is the distance between two byte offsets halved, so 512 bytes give 256.
    void RamResEntries()
    {
        PutOrDrop(text, "////%T%", On(ApiFlag::g_api_f_timer),
                  "\r\n&xRamRes[Off_TB],\r\n&xRamRes[Off_TSB],\r\n&xRamRes[Off_TCURB],//U8*\r\n"
                  "(Off_CCURB-Off_TCURB)/2,");
        PutOrDrop(text, "////%C%", On(ApiFlag::g_api_f_counter),
                  "\r\n&xRamRes[Off_CB],\r\n&xRamRes[Off_CUB],\r\n&xRamRes[Off_CDB],\r\n&xRamRes[Off_CCURB],//U8*");
        PutOrDrop(text, "////%PN_P%", On(ApiFlag::g_api_f_pn_p), "&xRamRes[Off_PN_P],\r\nSize_PN_PB,");
        PutOrDrop(text, "////%PN_N%", On(ApiFlag::g_api_f_pn_n), "&xRamRes[Off_PN_N],");
        PutOrDrop(text, "////%LB%", On(ApiFlag::g_api_f_call), "&xRamRes[Off_LB],\r\nSize_LB,");
    }

    void CommentHeader()
    {
        // This has to come before the bare %creat% below, since that text is part of this
        // placeholder. Filled first, the date would take its place and the head text would find
        // nothing to replace.
        c_plc_Fill(text, "* %creat%", CoreHead_Text(cfg, run.now, CoreHeadForm::C));
        c_plc_Fill(text, "%mcu%", "c_mcu: " + CoreText_CommentLine(cfg.c_mcu()));
        c_plc_Fill(text, "%creat%", CoreText_Date(run.now));
        c_plc_Fill(text, "%RamRes%", CoreHead_RamResText(cfg.model, CoreHeadForm::C));
    }

    // A parameter-read section with the pointer and address-of blocks the
    // program does not need deleted.
    wxString ParamSection(const char* name) const
    {
        wxString body = S(name);
        if (!On(ApiFlag::g_api_f_dmPt))
            c_plc_DelSection("*dm", body);
        if (!On(ApiFlag::g_api_f_dmADR))
            c_plc_DelSection("&dm", body);
        return body;
    }

    void OptionalPieces()
    {
        const bool stm8s = run.family == "c_stm8s";
        const int intCalls = PlcModule_IntCallLayers(cfg.model);
        const bool call = On(ApiFlag::g_api_f_call);
        c_plc_Fill(text, "////%FloatHead%", On(ApiFlag::g_api_f_float) ? S("FloatHead") : wxString());
        // The two digits are the MCS and SCRT flags: MCS alone selects get_cy10, both select
        // get_cy11 and neither selects get_cy00, so the library needs a section for each
        // combination.
        c_plc_Fill(text, "////%GetCy%",
            S(wxString::Format("get_cy%d%d", On(ApiFlag::g_api_f_mcs) ? 1 : 0, On(ApiFlag::g_api_f_scrt) ? 1 : 0)));
        c_plc_Fill(text, "////%Micro%", S(stm8s ? "MicroStm8s" : "Micro"));
        c_plc_Fill(text, "////%tt%", On(ApiFlag::g_api_f_timer) ? S("TIM_HEAD") : wxString());
        c_plc_Fill(text, "////%cc%", On(ApiFlag::g_api_f_counter) ? S("CNT_HEAD") : wxString());

        const bool u8 = On(ApiFlag::g_api_f_cmp_u8), i16 = On(ApiFlag::g_api_f_cmp_i16),
                   i32 = On(ApiFlag::g_api_f_cmp_i32), real = On(ApiFlag::g_api_f_cmp_float);
        wxString cmp;
        // The head goes in once, and only if some comparison is used. The 16-bit and 32-bit
        // comparisons share _asm_cmp_s, so both flags together still add it once.
        if (u8 || i16 || i32 || real) {
            cmp = S("_asm_cmp_head");
            if (u8)
                cmp += S("_asm_cmp_u");
            if (i16 || i32)
                cmp += S("_asm_cmp_s");
            if (real)
                cmp += S("_asm_cmp_float");
        }
        c_plc_Fill(text, "////%cmp%", cmp);

        // The 8-bit and 16-bit reads and the two address sections are present in every program.
        // The 32-bit read depends on the u32 flag alone, which ApiInstRef_SetCmpI32 and
        // ApiInstRef_SetPid are declared to set along with their own.
        wxString read = ParamSection("_ParamRd_U8") + ParamSection("_ParamRd_U16");
        if (On(ApiFlag::g_api_f_u32))
            read += ParamSection("_ParamRd_U32");
        if (On(ApiFlag::g_api_f_float))
            read += ParamSection("_ParamRd_Float");
        read += ParamSection("_ParamGetAddress_in") + ParamSection("_ParamGetAddress_out");
        c_plc_Fill(text, "////%ParamRd%", read);

        c_plc_Fill(text, "////%timer_fresh%", S(On(ApiFlag::g_api_f_timer) ? "timer_fresh" : "timer_fresh0"));
        c_plc_Fill(text, "////%SM0_1S_1M%", S("SM0_1S_1M"));
        c_plc_Fill(text, "////%ScanMian%", S("ScanMian"));
        c_plc_Fill(text, "////%ScanSub_c%", call ? S("ScanSub_c") : wxString());
        c_plc_Fill(text, "////%ScanInt_c%", intCalls > 0 ? S("ScanInt_c") : wxString());
        c_plc_Fill(text, "////%asm_plc_call_c%",
            call ? S(intCalls > 0 ? "asm_plc_call_c" : "asm_plc_call_c0") : wxString());
        c_plc_Fill(text, "////%PlcTask%", S("PlcTask"));
        c_plc_Fill(text, "////%MemorySaveP%",
            On(ApiFlag::g_api_f_df) || On(ApiFlag::g_api_f_dp) ? S("MemorySaveP") : wxString());
        c_plc_Fill(text, "////%plcCoreInit%", S("plcCoreInit"));
    }

    void RoutineBodies()
    {
        const wxString qualifier = refs.apiNamesReadable ? "void " : "static void ";
        wxString bodies = "\r\n\r\n" + c_plc_RuleLine() + "\r\n//plc_function\r\n";
        for (size_t i = 0; i < used.size(); ++i) {
            const wxString plain = "PLC_" + used[i];
            wxString body = S(plain);
            if (!body.empty()) {
                // The exact signature is what gets replaced, so the section for LD must define
                // void PLC_LD(void) to receive the name that the declaration and the table use.
                c_plc_Fill(body, "void " + plain + "(void)", qualifier + routines[i] + "(void)");
                bodies += body + "\r\n\r\n";
            } else {
                // An instruction without a library section gets a stub holding ERR_EXIT(), so its
                // table row still refers to a defined function and the numbers of the other
                // routines do not move.
                bodies += (refs.apiNamesReadable ? "void " + plain : qualifier + routines[i]) + "(void)\r\n{\r\n";
                bodies += "\tERR_EXIT()\r\n}\r\n\r\n";
            }
        }
        c_plc_Fill(text, "////%plc_function%", bodies);
    }

    bool RenameIdentifiers()
    {
        // Some entries are beginnings shared by several names: replacing ParamRd_ turns ParamRd_U8
        // into the fresh name followed by U8. A name that begins another must come later, as
        // SM0_1S_1M_nms does after SM0_1S_1M_nms_init.
        static const char* const kNames[] = {"HpcRd_",          "RamRd_",
                                             "RamWr_",          "get_cy",
                                             "ParamGetAddress", "ParamRd_",
                                             "cy_push",         "SM0_1S_1M_nms_init",
                                             "SM0_1S_1M_nms",   "timer_fresh_nms_init",
                                             "timer_fresh_nms", "ScanMian_c",
                                             "Scan_c",          "ScanSub_c",
                                             "RHApiTable",      "plc_rom"};
        for (const char* name : kNames) {
            wxString fresh;
            if (!c_plc_TempName(run.names, fresh, {&text}))
                return Fail("plccore.c: no fresh identifier left");
            c_plc_Fill(text, name, fresh);
        }
        return true;
    }

    void Run()
    {
        // After a failed header nothing more is written.
        if (run.failed)
            return;
        if (!Fetch(run, "plcCore_template.c", text) || !Fetch(run, "plcCore.c", lib))
            return;
        if (!NameRoutines())
            return;
        ProgramImage();
        DeclarationsAndTable();
        RamResEntries();
        // Only c_stm8s keeps this qualifier. The library sections are inserted afterwards and do
        // not pass through this replacement.
        if (run.family != "c_stm8s")
            c_plc_Fill(text, "@near ", wxString());
        CommentHeader();
        OptionalPieces();
        RoutineBodies();
        // Renaming needs the finished text, because sections inserted after it would still carry
        // the old names.
        if (!refs.apiNamesReadable && !RenameIdentifiers())
            return;
        if (!CoreGen_WriteFile(run, "plccore.c", text)) {
            run.failed = true;
            return;
        }
        cfg.ok = true;
    }
};

} // namespace

void c_make_h_file(CoreGenRun& run)
{
    wxString h, op, env;
    if (!Fetch(run, "plcCore_template.h", h) || !Fetch(run, "PlcOp.h", op) || !Fetch(run, "PlcEnvironment.h", env))
        return;
    c_plc_Fill(h, "////%api_en%", ApiDefines(run));
    wxString ram;
    plc_RamResDefines(ram, run.cfg.model);
    c_plc_Fill(h, "////%api_ram%", ram);

    // Both structures are completed as separate texts before they go into h, so a placeholder such
    // as ////%T% is looked for in env alone.
    PutOrDrop(op, "////%scrt%", Flag(run, ApiFlag::g_api_f_scrt), "\tU8 scrt_b;\r\n\tU8 scrt_run;\r\n");
    PutOrDrop(op, "////%mcs%", Flag(run, ApiFlag::g_api_f_mcs), "\tU8 mcs_stack;\r\n\tU8 nMcs;\r\n");
    PutOrDrop(op, "////%for%", Flag(run, ApiFlag::g_api_f_for), "\tU16 for_stack;\r\n");
    c_plc_Fill(h, "////%PlcOp%", op);

    PutOrDrop(env, "////%T%", Flag(run, ApiFlag::g_api_f_timer),
              "\t//time\r\n\tU8* TB;\r\n\tU8* TSB;\r\n\tU8* TCURB;\r\n\tU16 T_COUNT;\r\n\r\n");
    PutOrDrop(env, "////%C%", Flag(run, ApiFlag::g_api_f_counter),
              "\t//cnt\r\n\tU8* CB;\r\n\tU8* CUB;\r\n\tU8* CDB;\r\n\tU8* CCURB;\r\n\r\n");
    PutOrDrop(env, "////%PN_P%", Flag(run, ApiFlag::g_api_f_pn_p), "\tU8* PN_P;\r\n\tU16 PN_P_COUNT;\r\n\r\n");
    PutOrDrop(env, "////%PN_N%", Flag(run, ApiFlag::g_api_f_pn_n), "\tU8* PN_N;\r\n\r\n");
    PutOrDrop(env, "////%LB%", Flag(run, ApiFlag::g_api_f_call), "\tU8* LB;\r\n\tU16 LB_COUNT;\r\n\r\n");
    c_plc_Fill(h, "////%PlcEnvironment%", env);

    // Success is not reported here, since the C file is still to come; a failed write raises the
    // flag that CSource::Run tests first.
    if (!CoreGen_WriteFile(run, "plccore.h", h))
        run.failed = true;
}

void c_make_c_file(CoreGenRun& run)
{
    CSource(run).Run();
}
