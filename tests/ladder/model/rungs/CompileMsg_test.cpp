// Compile messages: the texts by index and their stored code page 936 bytes,
// checked against iconv.
#include <gtest/gtest.h>

#include <string>

#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/rungs/Element.h"
#include "tests/common/TestUtil.h"

namespace {

// The 74 texts as UTF-8.
const char* const kExpected[CompileMsg_Count] = {
    /*  0 */ "Ladder program compiled successfully",
    /*  1 */ "Rung is missing an output.\n缺少输出元件。",
    /*  2 */ "Rung contains multiple lines of execution.",
    /*  3 */ "Rung contains a short circuit.\n当前块中存在短路。",
    /*  4 */ "Output connection contains branches.",
    /*  5 */ "Rung contains a Reverse power flow.\n当前块中存在“电路逆流”。",
    /*  6 */ "COMPILE_ERROR_DirectOut_Has_conditional\nDirectOut类型有条件时错误。",
    /*  7 */ "COMPILE_ERROR_NoDirectOut_Has_Noconditional\n非DirectOut类型无条件时错误。",
    /*  8 */ "COMPILE_ERROR_OPEN_CIRCUIT,\n当前块中存在悬空的输出端。",
    /*  9 */ "COMPILE_ERROR_NoPower_CIRCUIT,\n当前块中存在悬空的输入端。",
    /* 10 */ "COMPILE_ERROR_NetworkHasManyMuniPinElement,\n含有多个输出器件，一个Network只能包含一个多输入器件。",
    /* 11 */ "nErr_MCS_MPS_STLD_LD_GT,\nLD块过多，不能超过8级；\n或存在多余的LD指令。",
    /* 12 */ "nErr_MCS_MPS_STLD_LD_LT,\nLD块缺少，或过多的ANDB/ORB指令。",
    /* 13 */ "nErr_MCS_MPS_STLD_MCS_LT,\n MCS指令个数少于MCR指令,或MCR前缺少MCS指令。",
    /* 14 */ "nErr_MCS_MPS_STLD_MCS_GT,\nMCS嵌套层数超过8级,或MCS后缺少MCR指令。",
    /* 15 */ "nErr_MCS_MPS_STLD_MPS_GT,\nMPS嵌套过多，不能超过8级,或MPS后缺少MPP指令。",
    /* 16 */ "nErr_MCS_MPS_STLD_MPS_LT,\nMPR/MPP指令前缺少MPS指令,或MPP指令数量超过MPS指令。",
    /* 17 */ "nErr_MCS_MPS_STLD_MPP_GT,\nMPP指令数量超过MPS指令。",
    /* 18 */ "COMPILE_ERROR_INV_Element,\nNOT,-|N|-,-|P|-指令位置有误。",
    /* 19 */ "COMPILE_ERROR_LABEL_LACK,\nLabel缺少和JMP引用了无效的LABLE。",
    /* 20 */ "COMPILE_ERROR_PARAM,\n光标处指令参数有误，请参考手册。",
    /* 21 */ "COMPILE_ERROR_EU_GT\n，EU数量超出范围，请参考手册。",
    /* 22 */ "COMPILE_ERROR_ED_GT\n，ED数量超出范围，请参考手册。",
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

} // namespace

// Compares the texts as Unicode strings; the stored bytes have their own test below.
TEST(CompileMsg, TextsByIndex)
{
    for (int i = 0; i < CompileMsg_Count; ++i)
        EXPECT_EQ(Copile_MessageText(i), wxString::FromUTF8(kExpected[i])) << i;
    // Index 73 is a valid entry whose text is also the fallback, so it must read the same as 74,
    // the first index past the end, and as negative ones.
    for (int outside : {73, 74, -1, 1000})
        EXPECT_EQ(Copile_MessageText(outside), "An unknown error occurred") << outside;
    // The byte form has to fall back in the same way as the text form.
    EXPECT_EQ(Compile_MessageBytes(-5), "An unknown error occurred");

    // The third argument 0 turns off wxSplit's escape character, which is a backslash by default,
    // so the text is cut at newlines only. Message 11 has two newlines and so gives three parts.
    const wxArrayString eleven = wxSplit(Copile_MessageText(11), '\n', 0);
    ASSERT_EQ(eleven.size(), 3u);
    EXPECT_EQ(eleven[0], "nErr_MCS_MPS_STLD_LD_GT,");
    const wxArrayString thirteen = wxSplit(Copile_MessageText(13), '\n', 0);
    ASSERT_EQ(thirteen.size(), 2u);
    // The space after the newline belongs to message 13 and must not be trimmed.
    EXPECT_EQ(thirteen[1][0], ' ');
    // Texts 47 to 59 all end in a space, which is easily lost when the table is edited.
    for (int i = 47; i <= 59; ++i)
        EXPECT_EQ(Copile_MessageText(i).Last(), ' ') << i;
}

// Converts with an outside tool, so that a wrong byte in the stored table cannot be hidden by the
// same mistake in the expected value. One iconv run serves all texts.
TEST(CompileMsg, StoredBytesAreWhatIconvGives)
{
    // All texts in one run, separated by NUL bytes.
    std::string input;
    for (const char* text : kExpected) {
        input += text;
        // Appends a real NUL character, which appending a C string literal could not do. The last
        // text gets one too, so the loop below needs no special case for it.
        input += '\0';
    }
    std::string out;
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &out, &input), 0);
    size_t start = 0;
    for (int i = 0; i < CompileMsg_Count; ++i) {
        // Cutting at NUL works after the conversion as well, since no double-byte character of
        // code page 936 contains a zero byte. The first text is 36 characters long, so its end is
        // 36 and the second text starts at 37.
        const size_t end = out.find('\0', start);
        // Must stop the test: with end at npos, end + 1 would wrap to 0 and the next round would
        // read from the beginning again.
        ASSERT_NE(end, std::string::npos) << i;
        const std::string bytes = out.substr(start, end - start);
        EXPECT_EQ(Compile_MessageBytes(i), bytes) << i << ": " << testutil::Hex(Compile_MessageBytes(i));
        start = end + 1;
    }
}

// A new record and a cleared one are alike: index 0 and no element. Since index 0 is the success
// text, a record without an error reads as a successful compile.
TEST(CompileMsg, Record)
{
    CElement element;
    CCompileMsg msg;
    EXPECT_EQ(msg.GetIndex(), 0);
    EXPECT_EQ(msg.GetElement(), nullptr);
    msg.Set(20, &element);
    EXPECT_EQ(msg.GetIndex(), 20);
    EXPECT_EQ(msg.GetElement(), &element);
    // Setting a message without an element must drop the pointer of the one before, not keep it.
    msg.Set(3, nullptr);
    EXPECT_EQ(msg.GetElement(), nullptr);
    // Filled once more so that Clear has both an index and a pointer to remove.
    msg.Set(20, &element);
    msg.Clear();
    EXPECT_EQ(msg.GetIndex(), 0);
    EXPECT_EQ(msg.GetElement(), nullptr);
    EXPECT_EQ(Copile_MessageText(msg.GetIndex()), "Ladder program compiled successfully");
}
