// The instruction forms a code generator handles, one handler each: the LD, OR
// and AND forms of the 35 contacts, the five stack instructions and the 148
// coils and boxes, by element id. X(id, name) for each.
#pragma once

// Holds three X-macro lists that let one table of ids and names produce matching declarations
// wherever it is expanded. CAsmCompile passes in macros that paste each name behind a prefix, so
// NO becomes Ld_NO, Or_NO and And_NO, each refusing its record until a target overrides it. A name
// must therefore be valid as part of an identifier. Each line but the last of a list needs its
// trailing backslash, and a // comment inside a list would swallow the entries after it.
#define KAVEL_ASM_CONTACTS(X)                                                                              \
    X(20, NO) X(21, NC) X(22, I) X(23, NI) X(24, DP) X(25, DF) X(26, P) X(27, N) X(28, NOT)                 \
    X(29, EQ_B) X(30, NE_B) X(31, GE_B) X(32, LE_B) X(33, GT_B) X(34, LT_B)                                \
    X(35, EQ_W) X(36, NE_W) X(37, GE_W) X(38, LE_W) X(39, GT_W) X(40, LT_W)                                \
    X(41, EQ_D) X(42, NE_D) X(43, GE_D) X(44, LE_D) X(45, GT_D) X(46, LT_D)                                \
    X(47, EQ_R) X(48, NE_R) X(49, GE_R) X(50, LE_R) X(51, GT_R) X(52, LT_R)                                \
    X(53, EQ_S) X(54, NE_S)

// The ids put MPR before MPP, while record kinds number MPP 7 and MPR 8, so adding 6 to a kind
// gives the id for ANDB, ORB and MPS only: kind 7 would give 13, which is MPR here.
#define KAVEL_ASM_STACK(X) X(10, ANDB) X(11, ORB) X(12, MPS) X(13, MPR) X(14, MPP)

// Stack and output names share the Ins_ prefix, so a name used in both lists would declare the
// same handler twice. The ids run on from the contacts without a gap, 55 to 202. Pasting with ##
// also keeps a name such as OUT from being expanded where a platform header defines it as a macro.
#define KAVEL_ASM_OUTPUTS(X)                                                                                     \
    X(55, OUT) X(56, OUTI) X(57, SET) X(58, SETI) X(59, RST) X(60, RSTI) X(61, NOP) X(62, SC) X(63, NEXT)         \
    X(64, JMP) X(65, SCRT) X(66, SCRE) X(67, RET) X(68, END) X(69, STOP) X(70, WDR) X(71, MCS) X(72, MCR)         \
    X(73, ENI) X(74, DISI) X(75, RETI) X(76, SR) X(77, RS) X(78, FOR) X(79, LBL) X(80, LSCR) X(81, READ_RTC)      \
    X(82, SET_RTC) X(83, CALL) X(84, ATCH) X(85, DTCH) X(86, CTU) X(87, CTD) X(88, CTUD) X(89, HDEF)              \
    X(90, HSC) X(91, PLS) X(92, TOF) X(93, TON) X(94, TONR) X(95, B_I) X(96, I_B) X(97, I_DI) X(98, DI_I)          \
    X(99, DI_R) X(100, BCD_I) X(101, I_BCD) X(102, ROUND) X(103, TRUNC) X(104, ITA) X(105, DTA) X(106, RTA)        \
    X(107, DECO) X(108, ENCO) X(109, ATH) X(110, SEG) X(111, GRAY) X(112, HTA) X(113, I_S) X(114, DI_S)           \
    X(115, R_S) X(116, S_I) X(117, S_DI) X(118, S_R) X(119, STR_LEN) X(120, STR_CPY) X(121, SSTR_CPY)             \
    X(122, SSR_CAT) X(123, STR_FIND) X(124, CHR_FIND) X(125, ADD_I) X(126, ADD_DI) X(127, SUB_I)                  \
    X(128, SUB_DI) X(129, MUL) X(130, MUL_I) X(131, MUL_DI) X(132, DIV) X(133, DIV_I) X(134, DIV_DI)              \
    X(135, INC_B) X(136, INC_W) X(137, INC_DW) X(138, DEC_B) X(139, DEC_W) X(140, DEC_DW) X(141, INV_B)          \
    X(142, INV_W) X(143, INV_DW) X(144, AND_B) X(145, AND_W) X(146, AND_DW) X(147, OR_B) X(148, OR_W)            \
    X(149, OR_DW) X(150, XOR_B) X(151, XOR_W) X(152, XOR_DW) X(153, SHL_B) X(154, SHL_W) X(155, SHL_DW)          \
    X(156, SHR_B) X(157, SHR_W) X(158, SHR_DW) X(159, ROL_B) X(160, ROL_W) X(161, ROL_DW) X(162, ROR_B)          \
    X(163, ROR_W) X(164, ROR_DW) X(165, ADD_R) X(166, SUB_R) X(167, MUL_R) X(168, DIV_R) X(169, SQRT)             \
    X(170, SIN) X(171, COS) X(172, TAN) X(173, LN) X(174, EXP) X(175, PID) X(176, MOV_B) X(177, MOV_W)            \
    X(178, MOV_DW) X(179, MOV_R) X(180, BLKMOV_B) X(181, BLKMOV_W) X(182, BLKMOV_DW) X(183, MOV_BIR)              \
    X(184, MOV_BIW) X(185, SWAP) X(186, LIFO) X(187, FIFO) X(188, ADD_T_TBL) X(189, FILL_N) X(190, TBL_FIND)      \
    X(191, XMT) X(192, RCV) X(193, NETR) X(194, NETW) X(195, GET_ADDR) X(196, SET_ADDR) X(197, CLR_B)            \
    X(198, SR_B) X(199, CLR_W) X(200, CLR_D) X(201, SYSRD) X(202, SYSWR)
