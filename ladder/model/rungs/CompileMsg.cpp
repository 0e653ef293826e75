/*
 * Turns a compile result index into its text. MessageBytes picks the stored bytes and replaces a
 * bad index; the two public functions return them decoded or raw, and CCompileMsg::GetText prefers
 * the record's own text. The table is found by position, so its order must follow CompileMsgId. A
 * hex escape swallows any hex digits that follow it, which is why some literals are split before
 * characters such as 8, A, D or E.
 */
#include "ladder/model/rungs/CompileMsg.h"

#include <cstring>

#include "support/text/Cp936.h"

namespace {

// Code page 936 bytes; line feeds separate the identifier line from the Chinese
// lines.
const char* const kMessages[CompileMsg_Count] = {
    /*  0 */ "Ladder program compiled successfully",
    /*  1 */ "Rung is missing an output.\n\xC8\xB1\xC9\xD9\xCA\xE4\xB3\xF6\xD4\xAA\xBC\xFE\xA1\xA3",
    /*  2 */ "Rung contains multiple lines of execution.",
    /*  3 */ "Rung contains a short circuit.\n\xB5\xB1\xC7\xB0\xBF\xE9\xD6\xD0\xB4\xE6\xD4\xDA\xB6\xCC\xC2\xB7\xA1\xA3",
    /*  4 */ "Output connection contains branches.",
    /*  5 */ "Rung contains a Reverse power flow.\n\xB5\xB1\xC7\xB0\xBF\xE9\xD6\xD0\xB4\xE6\xD4\xDA\xA1\xB0\xB5\xE7\xC2\xB7\xC4\xE6\xC1\xF7\xA1\xB1\xA1\xA3",
    /*  6 */ "COMPILE_ERROR_DirectOut_Has_conditional\nDirectOut\xC0\xE0\xD0\xCD\xD3\xD0\xCC\xF5\xBC\xFE\xCA\xB1\xB4\xED\xCE\xF3\xA1\xA3",
    /*  7 */ "COMPILE_ERROR_NoDirectOut_Has_Noconditional\n\xB7\xC7" "DirectOut\xC0\xE0\xD0\xCD\xCE\xDE\xCC\xF5\xBC\xFE\xCA\xB1\xB4\xED\xCE\xF3\xA1\xA3",
    /*  8 */ "COMPILE_ERROR_OPEN_CIRCUIT,\n\xB5\xB1\xC7\xB0\xBF\xE9\xD6\xD0\xB4\xE6\xD4\xDA\xD0\xFC\xBF\xD5\xB5\xC4\xCA\xE4\xB3\xF6\xB6\xCB\xA1\xA3",
    /*  9 */ "COMPILE_ERROR_NoPower_CIRCUIT,\n\xB5\xB1\xC7\xB0\xBF\xE9\xD6\xD0\xB4\xE6\xD4\xDA\xD0\xFC\xBF\xD5\xB5\xC4\xCA\xE4\xC8\xEB\xB6\xCB\xA1\xA3",
    /* 10 */ "COMPILE_ERROR_NetworkHasManyMuniPinElement,\n\xBA\xAC\xD3\xD0\xB6\xE0\xB8\xF6\xCA\xE4\xB3\xF6\xC6\xF7\xBC\xFE\xA3\xAC\xD2\xBB\xB8\xF6Network\xD6\xBB\xC4\xDC\xB0\xFC\xBA\xAC\xD2\xBB\xB8\xF6\xB6\xE0\xCA\xE4\xC8\xEB\xC6\xF7\xBC\xFE\xA1\xA3",
    /* 11 */ "nErr_MCS_MPS_STLD_LD_GT,\nLD\xBF\xE9\xB9\xFD\xB6\xE0\xA3\xAC\xB2\xBB\xC4\xDC\xB3\xAC\xB9\xFD" "8\xBC\xB6\xA3\xBB\n\xBB\xF2\xB4\xE6\xD4\xDA\xB6\xE0\xD3\xE0\xB5\xC4LD\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 12 */ "nErr_MCS_MPS_STLD_LD_LT,\nLD\xBF\xE9\xC8\xB1\xC9\xD9\xA3\xAC\xBB\xF2\xB9\xFD\xB6\xE0\xB5\xC4" "ANDB/ORB\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 13 */ "nErr_MCS_MPS_STLD_MCS_LT,\n MCS\xD6\xB8\xC1\xEE\xB8\xF6\xCA\xFD\xC9\xD9\xD3\xDAMCR\xD6\xB8\xC1\xEE,\xBB\xF2MCR\xC7\xB0\xC8\xB1\xC9\xD9MCS\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 14 */ "nErr_MCS_MPS_STLD_MCS_GT,\nMCS\xC7\xB6\xCC\xD7\xB2\xE3\xCA\xFD\xB3\xAC\xB9\xFD" "8\xBC\xB6,\xBB\xF2MCS\xBA\xF3\xC8\xB1\xC9\xD9MCR\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 15 */ "nErr_MCS_MPS_STLD_MPS_GT,\nMPS\xC7\xB6\xCC\xD7\xB9\xFD\xB6\xE0\xA3\xAC\xB2\xBB\xC4\xDC\xB3\xAC\xB9\xFD" "8\xBC\xB6,\xBB\xF2MPS\xBA\xF3\xC8\xB1\xC9\xD9MPP\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 16 */ "nErr_MCS_MPS_STLD_MPS_LT,\nMPR/MPP\xD6\xB8\xC1\xEE\xC7\xB0\xC8\xB1\xC9\xD9MPS\xD6\xB8\xC1\xEE,\xBB\xF2MPP\xD6\xB8\xC1\xEE\xCA\xFD\xC1\xBF\xB3\xAC\xB9\xFDMPS\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 17 */ "nErr_MCS_MPS_STLD_MPP_GT,\nMPP\xD6\xB8\xC1\xEE\xCA\xFD\xC1\xBF\xB3\xAC\xB9\xFDMPS\xD6\xB8\xC1\xEE\xA1\xA3",
    /* 18 */ "COMPILE_ERROR_INV_Element,\nNOT,-|N|-,-|P|-\xD6\xB8\xC1\xEE\xCE\xBB\xD6\xC3\xD3\xD0\xCE\xF3\xA1\xA3",
    /* 19 */ "COMPILE_ERROR_LABEL_LACK,\nLabel\xC8\xB1\xC9\xD9\xBA\xCDJMP\xD2\xFD\xD3\xC3\xC1\xCB\xCE\xDE\xD0\xA7\xB5\xC4LABLE\xA1\xA3",
    /* 20 */ "COMPILE_ERROR_PARAM,\n\xB9\xE2\xB1\xEA\xB4\xA6\xD6\xB8\xC1\xEE\xB2\xCE\xCA\xFD\xD3\xD0\xCE\xF3\xA3\xAC\xC7\xEB\xB2\xCE\xBF\xBC\xCA\xD6\xB2\xE1\xA1\xA3",
    /* 21 */ "COMPILE_ERROR_EU_GT\n\xA3\xAC" "EU\xCA\xFD\xC1\xBF\xB3\xAC\xB3\xF6\xB7\xB6\xCE\xA7\xA3\xAC\xC7\xEB\xB2\xCE\xBF\xBC\xCA\xD6\xB2\xE1\xA1\xA3",
    /* 22 */ "COMPILE_ERROR_ED_GT\n\xA3\xAC" "ED\xCA\xFD\xC1\xBF\xB3\xAC\xB3\xF6\xB7\xB6\xCE\xA7\xA3\xAC\xC7\xEB\xB2\xCE\xBF\xBC\xCA\xD6\xB2\xE1\xA1\xA3",
    /* 23 */ "e_x_CRungToLDRung",
    /* 24 */ "e_x_label_mulit_define",
    /* 25 */ "e_x_label_define_in_mcs",
    /* 26 */ "e_x_label_define_in_for",
    /* 27 */ "e_x_label_define_in_scrt",
    /* 28 */ "e_x_label_call_in_mcs",
    /* 29 */ "e_x_label_call_in_for",
    /* 30 */ "e_x_label_call_in_scrt",
    /* 31 */ "e_x_mcs_push_lay_over",
    /* 32 */ "e_x_mcs_pop_lay_zero",
    /* 33 */ "e_x_mcs_before_mcr_lack_mcs",
    /* 34 */ "e_x_mcs_lack_mcr",
    /* 35 */ "e_x_for_push_lay_over",
    /* 36 */ "e_x_for_pop_lay_zero",
    /* 37 */ "e_x_scrt_push_lay_over",
    /* 38 */ "e_x_scrt_pop_lay_zero",
    /* 39 */ "e_x_mps_push_lay_over",
    /* 40 */ "e_x_mps_pop_lay_zero",
    /* 41 */ "e_x_mps_mpr_do_zero",
    /* 42 */ "e_x_ld_push_lay_over",
    /* 43 */ "e_x_ld_pop_lay_zero",
    /* 44 */ "e_x_label_check_nodefine",
    /* 45 */ "e_x_label_link_no_asm_WrFun",
    /* 46 */ "e_x_unknow_LdRungSeg_Logic",
    /* 47 */ "e_x_not_used_in_mainOB ",
    /* 48 */ "e_x_not_used_in_intOB ",
    /* 49 */ "e_x_not_used_in_subOB ",
    /* 50 */ "e_x_can_not_used_in_mainOB ",
    /* 51 */ "e_x_can_not_used_in_intOB ",
    /* 52 */ "e_x_can_not_used_in_subOB ",
    /* 53 */ "e_x_can_not_used_in_for_FB ",
    /* 54 */ "e_x_can_not_used_in_mcs_FB ",
    /* 55 */ "e_x_can_not_used_in_lscr_FB ",
    /* 56 */ "e_x_can_not_nestable_lscr ",
    /* 57 */ "e_x_miss_lscr_in_front_this ",
    /* 58 */ "e_x_miss_scre_after_this ",
    /* 59 */ "e_x_miss_next_after_this ",
    /* 60 */ "e_x_Rung2LDObj_big2_scre_in_rung",
    /* 61 */ "e_x_Rung2LDObj_big2_lscr_in_rung",
    /* 62 */ "e_x_Rung2LDObj_big2_mcs_in_rung",
    /* 63 */ "e_x_Rung2LDObj_big2_mcr_in_rung",
    /* 64 */ "e_x_Rung2LDObj_mcs_mcr_in_rung",
    /* 65 */ "e_x_Rung2LDObj_lscr_scre_in_rung",
    /* 66 */ "e_x_Rung2LDObj_mcs_scre_in_rung",
    /* 67 */ "e_x_Rung2LDObj_mcs_lscr_in_rung",
    /* 68 */ "e_x_Rung2LDObj_mcr_scre_in_rung",
    /* 69 */ "e_x_Rung2LDObj_mcr_lscr_in_rung",
    /* 70 */ "e_x_DoASM_ApiNumber. ApiNumber error",
    /* 71 */ "e_x_CallLay_Zero. CallLay error",
    /* 72 */ "e_x_inst_not_support",
    /* 73 */ "An unknown error occurred",
};

// The single way in from a caller's index to the table, so both public forms agree on what an
// index means. The returned pointer refers to a string literal and must not be freed.
const char* MessageBytes(int index)
{
    // Both -1 and 74 become 73, so the table is not read outside its 74 entries and the caller
    // still gets a text to show.
    if (index < 0 || index >= CompileMsg_Count)
        index = CompileMsgId::Unknown;
    return kMessages[index];
}

} // namespace

// Decodes the stored bytes on each call and returns a new string. The plain English entries take
// the same path, since ASCII characters have the same bytes in code page 936.
wxString Copile_MessageText(int index)
{
    // The index may have been replaced here, so the rest of the function works on the bytes and
    // does not use the index again.
    const char* bytes = MessageBytes(index);
    wxString text;
    // The length excludes the terminator. If decoding fails, entry 73 is used without the decoder:
    // it is pure ASCII, so FromAscii is enough and the fallback cannot fail for the same reason.
    if (!Cp936_Decode(bytes, std::strlen(bytes), text))
        return wxString::FromAscii(kMessages[CompileMsgId::Unknown]);
    return text;
}

// The literal is copied into a std::string up to its terminator, so the caller owns the result.
// Line feeds stay in it, as they do in the decoded form.
std::string Compile_MessageBytes(int index)
{
    return MessageBytes(index);
}

// An empty own text means "use the table", so a record cannot be made to show a blank message.
// Set(3, element) shows the short circuit text, while Set(3, element, "abc") shows abc and still
// reports index 3. Set does not check its index: after Set(200, element) GetIndex returns 200, and
// the text shown is that of 73.
wxString CCompileMsg::GetText() const
{
    return text_.empty() ? Copile_MessageText(index_) : text_;
}
