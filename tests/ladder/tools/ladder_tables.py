#!/usr/bin/env python3
"""Independent transcription of the ladder instruction-set tables.

The blocks below keep the tables in the words they are published in: several
listings describe the same tables from different sides (per-element lines, group
lines, plain and quoted mnemonic lists, kind tables with names, numbers or words).
The script parses each listing on its own, fails when two listings disagree, and
prints one canonical dump that the C++ tests compare with the program's tables.
"""
import re
import sys

NAMES_BULLET = r"""
- 0 `FREE` (empty cell, no wire), 1 `HLINE` (horizontal wire), 2 `PIN` (an extra input row of a box, below the box), 3 `BODY` (a body row of a box without an input), 4..9 `R4`..`R9` (reserved), 10 `ANDB`, 11 `ORB`, 12 `MPS`, 13 `MPR`, 14 `MPP` (block and stack operations of the instruction list, never placed in a rung), 15 `NETWORK`, 16 `R16`, 17 `RUNLABLE` (the rung head element), 18 `R18`, 19 `R19`.
"""

NAMES_TABLE = r"""
| 0 | FREE | empty cell |
| 1 | HLINE | horizontal wire through the cell |
| 2 | PIN | cell below a multi-row box that carries one further input row of the box |
| 3 | BODY | cell below a multi-row box that the box covers without an input of its own |
| 4-9 | R4 ... R9 | reserved names; never created as cells |
| 10 | ANDB | name of an instruction-list block operation (used by the compiler's instruction list) |
| 11 | ORB | as above |
| 12 | MPS | as above |
| 13 | MPR | as above |
| 14 | MPP | as above |
| 15 | NETWORK | reserved name |
| 16 | R16 | reserved name |
| 17 | RUNLABLE | the rung's head cell (network head, left of all rows) |
| 18 | R18 | reserved name |
| 19 | R19 | reserved name |
"""

CLASS_TABLE = r"""
| structure cells | 0..19 | "FREE", "HLINE", "PIN", "BODY", R4..R9, "ANDB", "ORB", "MPS", "MPR", "MPP", "NETWORK", R16, "RUNLABLE", R18, R19 |
| bit contacts | 20..28 | the nine bit contacts (listed below) |
| compare contacts | 29..54 | byte, word, double-word and real comparisons (six operators each, ids 29..52), then the two string comparisons (53, 54) |
| coils | 55..75 | "OUT" ... "RETI" |
| boxes | 76..202 | "SR" ... "SYSWR" |
"""

CONTACT_LIST = r"""
- The bit contacts are, from id 20: "||", "|/|", "|I|", "|NI|", "|DP|", "|DF|", "|P|", "|N|", "|NOT|". The compare contacts are, from id 29, "|=B|", "|<>B|", "|>=B|", "|<=B|", "|>B|", "|<B|", the same six operators with W (ids 35..40), D (41..46) and R (47..52), then "|=S|" (53) and "|<>S|" (54).
"""

DESCRIPTORS = r"""
- 20 `||`, 21 `|/|`, 22 `|I|`, 23 `|NI|`: `TAB_BOOLINPUT`; kind 0; class 0x001.
- 24 `|DP|`, 25 `|DF|`: `TAB_BOOLPLUS`; kind 0; class 0x001.
- 26 `|P|`, 27 `|N|`, 28 `|NOT|`: no operands; kind 0; class 0x001.
- 29 `|=B|`, 30 `|<>B|`, 31 `|>=B|`, 32 `|<=B|`, 33 `|>B|`, 34 `|<B|`: `TAB_BYTEINPUT`, `TAB_BYTEINPUT`; kind 0; class 0x005.
- 35 `|=W|`, 36 `|<>W|`, 37 `|>=W|`, 38 `|<=W|`, 39 `|>W|`, 40 `|<W|`: `TAB_INTINPUT`, `TAB_INTINPUT`; kind 0; class 0x005.
- 41 `|=D|`, 42 `|<>D|`, 43 `|>=D|`, 44 `|<=D|`, 45 `|>D|`, 46 `|<D|`: `TAB_DINTINPUT`, `TAB_DINTINPUT`; kind 0; class 0x005.
- 47 `|=R|`, 48 `|<>R|`, 49 `|>=R|`, 50 `|<=R|`, 51 `|>R|`, 52 `|<R|`: `TAB_REALINPUT`, `TAB_REALINPUT`; kind 0; class 0x005.
- 53 `|=S|`, 54 `|<>S|`: `TAB_STRING_CMP`, `TAB_STRING_CMP`; kind 0; class 0x005.
- 55 `OUT`, 56 `OUTI`, 57 `SET`, 58 `SETI`, 59 `RST`, 60 `RSTI`, 62 `SC`: `TAB_BOOLOUTPUT`; kind 1; class 0x102.
- 61 `NOP`: no operands; kind 3; class 0x102.
- 63 `NEXT`, 66 `SCRE`, 72 `MCR`: no operands; kind 2; class 0x10D.
- 64 `JMP`: `TAB_U8_CONST`; kind 1; class 0x10D.
- 65 `SCRT`: `TAB_STATE_CONTROL`; kind 1; class 0x10D.
- 67 `RET`, 68 `END`, 69 `STOP`, 70 `WDR`, 71 `MCS`: no operands; kind 1; class 0x10D.
- 73 `ENI`, 74 `DISI`, 75 `RETI`: no operands; kind 1; class 0x10A.
- 76 `SR`, 77 `RS`: inputs 2; `TAB_BOOLOUTPUT`; kind 1; class 0x202.
- 78 `FOR`: `TAB_INTOUTPUT1`, `TAB_INTINPUT`, `TAB_INTINPUT`; kind 1; class 0x20D.
- 79 `LBL`: `TAB_U8_CONST`; kind 2; class 0x20D.
- 80 `LSCR`: `TAB_STATE_CONTROL`; kind 2; class 0x20D.
- 81 `READ_RTC`: `TAB_BYTEOUTPUT1`; kind 1; class 0x203.
- 82 `SET_RTC`: `TAB_BYTEOUTPUT`; kind 1; class 0x203.
- 83 `CALL`: `TAB_U8_CONST`; kind 1; class 0x20D.
- 84 `ATCH`: `TAB_U8_CONST`, `TAB_U8_CONST`; kind 1; class 0x20A.
- 85 `DTCH`: `TAB_U8_CONST`; kind 1; class 0x20A.
- 86 `CTU`, 87 `CTD`: inputs 2; `TAB_CNTINDEX`, `TAB_INTINPUT`; kind 1; class 0x207.
- 88 `CTUD`: inputs 3; `TAB_CNTINDEX`, `TAB_INTINPUT`; kind 1; class 0x207.
- 89 `HDEF`: `TAB_U8_CONST`, `TAB_U8_CONST`; kind 1; class 0x207.
- 90 `HSC`: `TAB_U8_CONST`; kind 1; class 0x207.
- 91 `PLS`: `TAB_QPLUS`; kind 1; class 0x207.
- 92 `TOF`, 93 `TON`: `TAB_TIMINDEX`, `TAB_INTINPUT`; kind 1; class 0x211.
- 94 `TONR`: inputs 2; `TAB_TIMINDEX`, `TAB_INTINPUT`; kind 1; class 0x211.
- 95 `B_I`: `TAB_BYTEINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x206.
- 96 `I_B`: `TAB_INTINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 97 `I_DI`: `TAB_INTINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x206.
- 98 `DI_I`: `TAB_DINTINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x206.
- 99 `DI_R`: `TAB_DINTINPUT`, `TAB_REALOUTPUT`; kind 1; class 0x206.
- 100 `BCD_I`, 101 `I_BCD`: `TAB_WORDINPUT`, `TAB_WORDOUTPUT`; kind 1; class 0x206.
- 102 `ROUND`, 103 `TRUNC`: `TAB_REALINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x206.
- 104 `ITA`: `TAB_INTINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 105 `DTA`: `TAB_DINTINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 106 `RTA`: `TAB_REALINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 107 `DECO`: `TAB_BYTEINPUT`, `TAB_WORDOUTPUT`; kind 1; class 0x206.
- 108 `ENCO`: `TAB_WORDOUTPUT`, `TAB_BYTEINPUT`; kind 1; class 0x206.
- 109 `ATH`, 112 `HTA`: `TAB_BYTEOUTPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 110 `SEG`, 111 `GRAY`: `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x206.
- 113 `I_S`: `TAB_INTINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT1`; kind 1; class 0x206.
- 114 `DI_S`: `TAB_DINTINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT1`; kind 1; class 0x206.
- 115 `R_S`: `TAB_REALINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT1`; kind 1; class 0x206.
- 116 `S_I`: `TAB_BYTEOUTPUT1`, `TAB_BYTEINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x206.
- 117 `S_DI`: `TAB_BYTEOUTPUT1`, `TAB_BYTEINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x206.
- 118 `S_R`: `TAB_BYTEOUTPUT1`, `TAB_BYTEINPUT`, `TAB_REALOUTPUT`; kind 1; class 0x206.
- 119 `STR_LEN`: `TAB_BYTEOUTPUT1`, `TAB_BYTEOUTPUT`; kind 1; class 0x20F.
- 120 `STR_CPY`, 122 `SSR_CAT`: `TAB_BYTEOUTPUT1`, `TAB_BYTEOUTPUT1`; kind 1; class 0x20F.
- 121 `SSTR_CPY`: `TAB_BYTEOUTPUT1`, `TAB_BYTEINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT1`; kind 1; class 0x20F.
- 123 `STR_FIND`, 124 `CHR_FIND`: `TAB_BYTEOUTPUT1`, `TAB_BYTEOUTPUT1`, `TAB_BYTEOUTPUT`; kind 1; class 0x20F.
- 125 `ADD_I`, 127 `SUB_I`, 130 `MUL_I`, 133 `DIV_I`: `TAB_INTINPUT`, `TAB_INTINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x209.
- 126 `ADD_DI`, 128 `SUB_DI`, 131 `MUL_DI`, 134 `DIV_DI`: `TAB_DINTINPUT`, `TAB_DINTINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x209.
- 129 `MUL`, 132 `DIV`: `TAB_INTINPUT`, `TAB_INTINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x209.
- 135 `INC_B`, 138 `DEC_B`: `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x209.
- 136 `INC_W`, 139 `DEC_W`: `TAB_INTINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x209.
- 137 `INC_DW`, 140 `DEC_DW`: `TAB_DINTINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x209.
- 141 `INV_B`: `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x20B.
- 142 `INV_W`: `TAB_INTINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x20B.
- 143 `INV_DW`: `TAB_DWORDINPUT`, `TAB_DWORDINPUT`; kind 1; class 0x20B.
- 144 `AND_B`, 147 `OR_B`, 150 `XOR_B`: `TAB_BYTEINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x20B.
- 145 `AND_W`, 148 `OR_W`, 151 `XOR_W`: `TAB_INTINPUT`, `TAB_INTINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x20B.
- 146 `AND_DW`, 149 `OR_DW`, 152 `XOR_DW`: `TAB_DWORDINPUT`, `TAB_DWORDINPUT`, `TAB_DWORDOUTPUT`; kind 1; class 0x20B.
- 153 `SHL_B`, 156 `SHR_B`, 159 `ROL_B`, 162 `ROR_B`: `TAB_BYTEINPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x20E.
- 154 `SHL_W`, 157 `SHR_W`, 160 `ROL_W`, 163 `ROR_W`: `TAB_INTINPUT`, `TAB_BYTEINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x20E.
- 155 `SHL_DW`, 158 `SHR_DW`, 161 `ROL_DW`, 164 `ROR_DW`: `TAB_DINTINPUT`, `TAB_BYTEINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x20E.
- 165 `ADD_R`, 166 `SUB_R`, 167 `MUL_R`, 168 `DIV_R`: `TAB_REALINPUT`, `TAB_REALINPUT`, `TAB_REALOUTPUT`; kind 1; class 0x208.
- 169 `SQRT`, 170 `SIN`, 171 `COS`, 172 `TAN`, 173 `LN`, 174 `EXP`: `TAB_REALINPUT`, `TAB_REALOUTPUT`; kind 1; class 0x208.
- 175 `PID`: `TAB_VBONLY`, `TAB_U8_CONST`; kind 1; class 0x208.
- 176 `MOV_B`: `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x20C.
- 177 `MOV_W`: `TAB_WORDINPUT`, `TAB_WORDOUTPUT`; kind 1; class 0x20C.
- 178 `MOV_DW`: `TAB_DWORDINPUT`, `TAB_DWORDOUTPUT`; kind 1; class 0x20C.
- 179 `MOV_R`: `TAB_REALINPUT`, `TAB_REALOUTPUT`; kind 1; class 0x20C.
- 180 `BLKMOV_B`: `TAB_BYTEOUTPUT`, `TAB_BYTEINPUT`, `TAB_BYTEOUTPUT`; kind 1; class 0x20C.
- 181 `BLKMOV_W`: `TAB_INTINPUT`, `TAB_BYTEINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x20C.
- 182 `BLKMOV_DW`: `TAB_DINTINPUT`, `TAB_BYTEINPUT`, `TAB_DINTOUTPUT`; kind 1; class 0x20C.
- 183 `MOV_BIR`: `TAB_IBIMMD`, `TAB_BYTEOUTPUT`; kind 1; class 0x20C.
- 184 `MOV_BIW`: `TAB_BYTEINPUT`, `TAB_QBIMMD`; kind 1; class 0x20C.
- 185 `SWAP`: `TAB_WORDOUTPUT`; kind 1; class 0x20C.
- 186 `LIFO`, 187 `FIFO`: `TAB_WORDOUTPUT`, `TAB_INTOUTPUT`; kind 1; class 0x210.
- 188 `ADD_T_TBL`: `TAB_INTINPUT`, `TAB_WORDOUTPUT`; kind 1; class 0x210.
- 189 `FILL_N`: `TAB_INTINPUT`, `TAB_BYTEINPUT`, `TAB_INTOUTPUT`; kind 1; class 0x210.
- 190 `TBL_FIND`: `TAB_DWORDINPUT`, `TAB_INTINPUT`, `TAB_WORDOUTPUT`, `TAB_U8_CONST`; kind 1; class 0x210.
- 191 `XMT`, 192 `RCV`, 193 `NETR`, 194 `NETW`, 195 `GET_ADDR`, 196 `SET_ADDR`: `TAB_BYTEOUTPUT`, `TAB_U8_CONST`; kind 1; class 0x204.
- 197 `CLR_B`: `TAB_BYTEOUTPUT1`; kind 1; class 0x212.
- 198 `SR_B`: inputs 2; `TAB_BYTEOUTPUT1`; kind 1; class 0x212.
- 199 `CLR_W`: `TAB_WORDOUTPUT`; kind 1; class 0x212.
- 200 `CLR_D`: `TAB_DWORDOUTPUT`; kind 1; class 0x212.
- 201 `SYSRD`, 202 `SYSWR`: `TAB_U16_CONST`, `TAB_VBONLY`; kind 1; class 0x212.
"""

GROUPS = r"""
- 0x001 bit contacts: `||` `|/|` `|I|` `|NI|` (0); `|DP|` `|DF|` (2); `|P|` `|N|` `|NOT|` (none).
- 0x005 comparison contacts: `|=B|` `|<>B|` `|>=B|` `|<=B|` `|>B|` `|<B|` (3, 3); the same six with W (5, 5), with D (9, 9) and with R (13, 13); `|=S|` `|<>S|` (15, 15).
- 0x102 coils: OUT OUTI SET SETI RST RSTI SC (1); NOP (none).
- 0x10d program-control coils: JMP (17); SCRT (16); NEXT SCRE RET END STOP WDR MCS MCR (none).
- 0x10a interrupt coils: ENI DISI RETI (none).
- 0x202 set/reset boxes: SR RS (1).
- 0x20d program-control boxes: FOR (18, 5, 5); LBL (17); LSCR (16); CALL (17).
- 0x203 clock: READ_RTC (19); SET_RTC (4).
- 0x20a interrupts: ATCH (17, 17); DTCH (17).
- 0x207 counters and fast I/O: CTU CTD CTUD (20, 5); HDEF (17, 17); HSC (17); PLS (25).
- 0x211 timers: TOF TON TONR (21, 5).
- 0x206 conversions: B_I (3, 6); I_B (5, 4); I_DI (5, 10); DI_I (9, 6); DI_R (9, 14); BCD_I I_BCD (7, 8); ROUND TRUNC (13, 10); ITA (5, 3, 4); DTA (9, 3, 4); RTA (13, 3, 4); DECO (3, 8); ENCO (8, 3); ATH HTA (4, 3, 4); SEG GRAY (3, 4); I_S (5, 3, 19); DI_S (9, 3, 19); R_S (13, 3, 19); S_I (19, 3, 6); S_DI (19, 3, 10); S_R (19, 3, 14).
- 0x20f strings: STR_LEN (19, 4); STR_CPY SSR_CAT (19, 19); SSTR_CPY (19, 3, 3, 19); STR_FIND CHR_FIND (19, 19, 4).
- 0x209 integer arithmetic: ADD_I SUB_I MUL_I DIV_I (5, 5, 6); ADD_DI SUB_DI MUL_DI DIV_DI (9, 9, 10); MUL DIV (5, 5, 10); INC_B DEC_B (3, 4); INC_W DEC_W (5, 6); INC_DW DEC_DW (9, 10).
- 0x20b logic: INV_B (3, 4); INV_W (5, 6); INV_DW (11, 11); AND_B OR_B XOR_B (3, 3, 4); AND_W OR_W XOR_W (5, 5, 6); AND_DW OR_DW XOR_DW (11, 11, 12).
- 0x20e shift and rotate: SHL_B SHR_B ROL_B ROR_B (3, 3, 4); SHL_W SHR_W ROL_W ROR_W (5, 3, 6); SHL_DW SHR_DW ROL_DW ROR_DW (9, 3, 10).
- 0x208 real arithmetic: ADD_R SUB_R MUL_R DIV_R (13, 13, 14); SQRT SIN COS TAN LN EXP (13, 14); PID (22, 17).
- 0x20c moves: MOV_B (3, 4); MOV_W (7, 8); MOV_DW (11, 12); MOV_R (13, 14); BLKMOV_B (4, 3, 4); BLKMOV_W (5, 3, 6); BLKMOV_DW (9, 3, 10); MOV_BIR (23, 4); MOV_BIW (3, 24); SWAP (8).
- 0x210 tables: LIFO FIFO (8, 6); ADD_T_TBL (5, 8); FILL_N (5, 3, 6); TBL_FIND (11, 5, 8, 17).
- 0x204 communication: XMT RCV NETR NETW GET_ADDR SET_ADDR (4, 17).
- 0x212 system: CLR_B SR_B (19); CLR_W (8); CLR_D (12); SYSRD SYSWR (26, 22).
"""

ID_ORDER = r"""
`||` `|/|` `|I|` `|NI|` `|DP|` `|DF|` `|P|` `|N|` `|NOT|` `|=B|` `|<>B|` `|>=B|` `|<=B|` `|>B|` `|<B|` `|=W|` `|<>W|` `|>=W|` `|<=W|` `|>W|` `|<W|` `|=D|` `|<>D|` `|>=D|` `|<=D|` `|>D|` `|<D|` `|=R|` `|<>R|` `|>=R|` `|<=R|` `|>R|` `|<R|` `|=S|` `|<>S|` OUT OUTI SET SETI RST RSTI NOP SC NEXT JMP SCRT SCRE RET END STOP WDR MCS MCR ENI DISI RETI SR RS FOR LBL LSCR READ_RTC SET_RTC CALL ATCH DTCH CTU CTD CTUD HDEF HSC PLS TOF TON TONR B_I I_B I_DI DI_I DI_R BCD_I I_BCD ROUND TRUNC ITA DTA RTA DECO ENCO ATH SEG GRAY HTA I_S DI_S R_S S_I S_DI S_R STR_LEN STR_CPY SSTR_CPY SSR_CAT STR_FIND CHR_FIND ADD_I ADD_DI SUB_I SUB_DI MUL MUL_I MUL_DI DIV DIV_I DIV_DI INC_B INC_W INC_DW DEC_B DEC_W DEC_DW INV_B INV_W INV_DW AND_B AND_W AND_DW OR_B OR_W OR_DW XOR_B XOR_W XOR_DW SHL_B SHL_W SHL_DW SHR_B SHR_W SHR_DW ROL_B ROL_W ROL_DW ROR_B ROR_W ROR_DW ADD_R SUB_R MUL_R DIV_R SQRT SIN COS TAN LN EXP PID MOV_B MOV_W MOV_DW MOV_R BLKMOV_B BLKMOV_W BLKMOV_DW MOV_BIR MOV_BIW SWAP LIFO FIFO ADD_T_TBL FILL_N TBL_FIND XMT RCV NETR NETW GET_ADDR SET_ADDR CLR_B SR_B CLR_W CLR_D SYSRD SYSWR.
"""

DESCRIPTIONS = r"""
20 "-| |- 常开触点"; 21 "-|/|- 常闭触点"; 22 "-| I |- 立即输出触点"; 23 "-| I/ |- 立即输出非触点"; 24 "-|↑|- 上升沿触点"; 25 "-|↓|- 下降沿触点"; 26 "-|P|- 上升沿转化"; 27 "-|N|- 下降沿转化";
28 "-|NOT|- 非触点"; 29 "-|= B|- 无符号8位数等于触点"; 30 "-|<>B|- 无符号8位数不等触点"; 31 "-|>=B|- 无符号8位数大于等于触点"; 32 "-|<=B|- 无符号8位数小于等于触点"; 33 "-|> B|- 无符号8位数大于触点"; 34 "-|< B|- 无符号8位数小于触点"; 35 "-|= I|- 有符合16位数等于触点";
36 "-|<>I|- 有符合16位数不等触点"; 37 "-|>=I|- 有符合16位数大于等于触点"; 38 "-|<=I|- 有符合16位数小于等于触点"; 39 "-|> I|- 有符合16位数大于触点"; 40 "-|< I|- 有符合16位数小于触点"; 41 "-|= D|- 有符合32位数等于触点"; 42 "-|<>D|- 有符合32位数不等触点"; 43 "-|>=D|- 有符合32位数大于等于触点";
44 "-|<=D|- 有符合32位数小于等于触点"; 45 "-|> D|- 有符合32位数大于触点"; 46 "-|< D|- 有符合32位数小于触点"; 47 "-|= R|- 浮点数等于触点"; 48 "-|<>R|- 浮点数不等触点"; 49 "-|>=R|- 浮点数大于等于触点"; 50 "-|<=R|- 浮点数小于等于触点"; 51 "-|> R|- 浮点数大于触点";
52 "-|< R|- 浮点数小于触点"; 53 "-|==S|- Ascii字符串等于触点"; 54 "-|<>S|- Ascii字符串不等触点"; 55 "-( OUT ) 输出线圈"; 56 "-(OUTI ) 立即输出线圈"; 57 "-( SET ) 置位线圈"; 58 "-(SETI ) 立即置位线圈"; 59 "-( RST ) 复位线圈";
60 "-(RSTI ) 立即复位线圈"; 61 "-( NOP ) 空操作"; 62 "-( SC ) 步控指令"; 63 "-( NEXT) Next (和FOR配合使用)"; 64 "-( JMP ) 跳转"; 65 "-(SCRT) 顺序控制"; 66 "-(SCRE) 顺序控制结束"; 67 "-(RET) 子程序返回";
68 "-( END ) 主程序结束"; 69 "-( STOP) 停止PLC运行"; 70 "-( WDR ) PLC时钟监测"; 71 "-( MCS ) 主控母线开始"; 72 "-( MCR ) 主控母线结束"; 73 "-(ENI) 允许中断"; 74 "-(DISI) 禁止中断"; 75 "-(RETI) 中断程序返回";
76 "-[ SR ] SR触发器"; 77 "-[ RS ] RS触发器"; 78 "-[ FOR ] For循环 (和 NEXT 配合使用)"; 79 "-[LBL] 程序分支标签 (n)"; 80 "-[LSCR] 装载顺序控制"; 81 "-[READ_RTC] 读实时时钟"; 82 "-[SET_RTC] 设置实时时钟"; 83 "-[CALL] 调用子程序";
84 "-[ATCH] 关联中断子程序"; 85 "-[DTCH] 释放中断子程序"; 86 "-[CTU] 上计数器"; 87 "-[CTD] 下计数器"; 88 "-[CTUD] 双向计数器"; 89 "-[HDEF] 设置高速计数器"; 90 "-[HSC] 高速计数器"; 91 "-[PLS] 高速脉冲输出 (Q0.0 and Q0.1).";
92 "-[TOF] 延时OFF定时器"; 93 "-[TON] 延时ON定时器"; 94 "-[TONR] 保持型延时ON定时器"; 95 "-[B_I] byte转化成16位符号数"; 96 "-[I_B] 16位符号数转化成8为无符号数"; 97 "-[I_DI] 16位符号数转化成32为无符号数"; 98 "-[DI_I] 32位符号数转化成16为无符号数"; 99 "-[DI_R] 32位符号数转化成浮点数";
100 "-[BCD_I] BCD码转16位无符号数"; 101 "-[I_BCD] 16位无符号数转化成BCD码"; 102 "-[ROUND] 取整（四舍五入）"; 103 "-[TRUNC] 取整（舍去小数"; 104 "-[ITA] 整数至 ASCII"; 105 "-[DTA] 32位整数至 ASCII"; 106 "-[RTA] 实数至 ASCII"; 107 "-[DECO] 8bit解码";
108 "-[ENCO] 16bit编码"; 109 "-[ATH] ASCII 至十六进制数"; 110 "-[SEG] 7段LED码转化"; 111 "-[GRAY] 格雷码转BCD"; 112 "-[HTA] 十六进制数至 ASCII"; 113 "-[I_S] 整数至字符串"; 114 "-[DI_S] 32位整数至字符串"; 115 "-[R_S] 实数至字符串";
116 "-[S_I] 字符串至整数"; 117 "-[S_DI] 字符串至32位整数"; 118 "-[S_R] 字符串至实数"; 119 "-[STR_LEN] 查找字符串长度"; 120 "-[STR_CPY] 将字符串 1 复制至字符串 2"; 121 "-[SSTR_CPY] 从字符串复制子字符串"; 122 "-[SSR_CAT] 连接字符串"; 123 "-[STR_FIND]在字符串 1 中查找字符串 2";
124 "-[CHR_FIND] 在字符串中查找字符"; 125 "-[ADD_I] 16位符号数加"; 126 "-[ADD_DI] 32位符合数加"; 127 "-[SUB_I] 16位符号数减"; 128 "-[SUB_DI] 32位符合数减"; 129 "-[MUL] 16位符号数乘结果为32位符合数"; 130 "-[MUL_I] 6位符号数乘结果为16位符合数"; 131 "-[MUL_DI] 32位符号数乘结果为32位符合数";
132 "-[DIV] 16位符号数除结果为除数和余数"; 133 "-[DIV_I] 16位符号数除舍弃余数"; 134 "-[DIV_DI] 32位符号数除舍弃余数"; 135 "-[INC_B] 8位无符号数加1"; 136 "-[INC_W] 16位无符号数加1"; 137 "-[INC_DW] 32位无符号数加1"; 138 "-[DEC_B] 8位无符号数减1"; 139 "-[DEC_W] 16位无符号数减1";
140 "-[DEC_DW] 32位无符号数减1"; 141 "-[INV_B] 8位无符号数取反"; 142 "-[INV_W] 16位无符号数取反"; 143 "-[INV_DW] 16位无符号数取反"; 144 "-[AND_B] 8位无符号数位与"; 145 "-[AND_W] 16位无符号数位与"; 146 "-[AND_DW] 32位无符号数位与"; 147 "-[OR_B] 8位无符号数位或";
148 "-[OR_W] 16位无符号数位或"; 149 "-[OR_DW] 32位无符号数位或"; 150 "-[XOR_B] 8位无符号数异或"; 151 "-[XOR_W] 16位无符号数异或"; 152 "-[XOR_DW] 32位无符号数异或"; 153 "-[SHL_B] 8位无符号数左移位"; 154 "-[SHL_W] 16位无符号数左移位"; 155 "-[SHL_DW] 32位无符号数左移位";
156 "-[SHR_B] 8位无符号数右移位"; 157 "-[SHR_W] 16位无符号数右移位"; 158 "-[SHR_DW] 32位无符号数右移位"; 159 "-[ROL_B] 8位无符号数循环左移位"; 160 "-[ROL_W] 16位无符号数循环左移位"; 161 "-[ROL_DW] 32位无符号数循环左移位"; 162 "-[ROR_B] 8位无符号数循环右移位"; 163 "-[ROR_W] 16位无符号数循环右移位";
164 "-[ROR_DW] 32位无符号数循环右移位"; 165 "-[ADD_R] 32位浮点加"; 166 "-[SUB_R] 32位浮点减"; 167 "-[MUL_R] 32位浮点乘"; 168 "-[DIV_R] 32位浮点除"; 169 "-[SQRT] 平方根"; 170 "-[SIN] 正弦"; 171 "-[COS] 余弦";
172 "-[TAN] 正切"; 173 "-[LN] 自然对数"; 174 "-[EXP] 自然指数"; 175 "-[PID] PID控制"; 176 "-[MOV_B] 传送字节"; 177 "-[MOV_W] 传送字"; 178 "-[MOV_DW] 传送双字"; 179 "-[MOV_R] 传送浮点数";
180 "-[BLKMOV_B] 批量传送字节"; 181 "-[BLKMOV_W] 批量传送字"; 182 "-[BLKMOV_DW] 批量传送双字"; 183 "-[MOV_BIR] 立即从输入点读入字节"; 184 "-[MOV_BIW] 立即传送字到输出点"; 185 "-[SWAP] 16位数高低位互换"; 186 "-[LIFO] 后进先出"; 187 "-[FIFO] 先进先出";
188 "-[ADD_T_TBL] 表格增加"; 189 "-[FILL_N] 存储区填充"; 190 "-[TBL_FIND] 表格查找"; 191 "-[XMT] 发送"; 192 "-[RCV] 接收"; 193 "-[NETR] 读指定网络"; 194 "-[NETW] 写指定网络 "; 195 "-[GET_ADDR] 获取网络地址";
196 "-[SET_ADDR] 设置网络地址"; 197 "-[CLR_B] 清除字节"; 198 "-[SR_B] 字节移位指令"; 199 "-[CLR_W] 清除字"; 200 "-[CLR_D] 清除双字"; 201 "-[SYSRD] 系统数据读取"; 202 "-[SYSWR] 系统数据写入".
"""

OPTYPES_BULLETS = r"""
- bit types: 0 `I`, 1 `Q`, 2 `M`, 3 `SM`, 4 `S`, 5 `L`, 6 `V`, 7 `T`, 8 `C` (0..6 are addressed as byte.bit; `T` and `C` by timer or counter number);
- byte types: 9 `IB`, 10 `QB`, 11 `MB`, 12 `SMB`, 13 `SB`, 14 `VB`, 15 `LB`;
- word types: 16 `IW`, 17 `QW`, 18 `MW`, 19 `SMW`, 20 `SW`, 21 `VW`, 22 `LW`, 23 `Tcur` (timer current values), 24 `Ccur` (counter current values), 25 `AIW`, 26 `AQW`;
- double-word types: 27 `ID`, 28 `QD`, 29 `MD`, 30 `SMD`, 31 `SD`, 32 `VD`, 33 `LD`, 34 `HC` (high-speed counters), 35 `AC` (accumulators);
- indirect (a pointer held in a double word): 36 `*LD`, 37 `*VD`, 38 `*AC`;
- address-of: 39 `&VB`, 40 `&IB`, 41 `&QB`, 42 `&MB`, 43 `&SB`, 44 `&T`, 45 `&C`, 46 `&SMB`, 47 `&AIW`, 48 `&AQW`;
- constants: 49 `CONST8`, 50 `CONST16`, 51 `CONST32`, 52 `CONSTREAL`.
"""

OPTYPES_CODES = r"""
| 0-8, bits | 0 I, 1 Q, 2 M, 3 SM, 4 S, 5 L, 6 V, 7 T, 8 C |
| 9-15, bytes | 9 IB, 10 QB, 11 MB, 12 SMB, 13 SB, 14 VB, 15 LB |
| 16-26, words | 16 IW, 17 QW, 18 MW, 19 SMW, 20 SW, 21 VW, 22 LW, 23 Tcur (timer current value), 24 Ccur (counter current value), 25 AIW, 26 AQW |
| 27-35, double words | 27 ID, 28 QD, 29 MD, 30 SMD, 31 SD, 32 VD, 33 LD, 34 HC, 35 AC |
| 36-38, pointers | 36 *LD, 37 *VD, 38 *AC |
| 39-48, addresses of | 39 &VB, 40 &IB, 41 &QB, 42 &MB, 43 &SB, 44 &T, 45 &C, 46 &SMB, 47 &AIW, 48 &AQW |
| 49-52, constants | 49 CONST8, 50 CONST16, 51 CONST32, 52 CONSTREAL |
| 53 | none |
"""

OPTYPES_CLASSES = r"""
| 0..8 | bit areas | I, Q, M, SM, S, L, V, T, C |
| 9..15 | byte areas | IB, QB, MB, SMB, SB, VB, LB |
| 16..26 | word areas and word-element areas | IW, QW, MW, SMW, SW, VW, LW, Tcur, Ccur, AIW, AQW |
| 27..35 | double-word areas, high-speed counters, accumulators | ID, QD, MD, SMD, SD, VD, LD, HC, AC |
| 36..38 | pointers | `*LD`, `*VD`, `*AC` |
| 39..48 | address-of | `&VB`, `&IB`, `&QB`, `&MB`, `&SB`, `&T`, `&C`, `&SMB`, `&AIW`, `&AQW` |
| 49..52 | constants | CONST8, CONST16, CONST32, CONSTREAL |
| 53 | none | `OperandType_None` |
"""

KINDS_NAMED = r"""
| 0 | `TAB_BOOLINPUT` | 0 | M, I, Q, SM, S, L, V, T, C |
| 1 | `TAB_BOOLOUTPUT` | 0 | M, I, Q, SM, S, L, V, T, C |
| 2 | `TAB_BOOLPLUS` | 0 | M, I, Q, T, C |
| 3 | `TAB_BYTEINPUT` | 1 | VB, IB, QB, MB, SMB, SB, LB, AC, *LD, *VD, *AC, CONST8 |
| 4 | `TAB_BYTEOUTPUT` | 1 | VB, IB, QB, MB, SMB, SB, LB, AC, *LD, *VD, *AC |
| 5 | `TAB_INTINPUT` | 4 | VW, IW, QW, MW, SMW, SW, LW, AIW, Tcur, Ccur, AC, *LD, *VD, *AC, CONST16 |
| 6 | `TAB_INTOUTPUT` | 4 | VW, IW, QW, MW, SMW, SW, LW, AQW, Tcur, Ccur, AC, *LD, *VD, *AC |
| 7 | `TAB_WORDINPUT` | 3 | VW, IW, QW, MW, SMW, SW, LW, AIW, Tcur, Ccur, AC, *LD, *VD, *AC, CONST16 |
| 8 | `TAB_WORDOUTPUT` | 3 | VW, IW, QW, MW, SMW, SW, LW, AQW, Tcur, Ccur, AC, *LD, *VD, *AC |
| 9 | `TAB_DINTINPUT` | 6 | VD, ID, QD, MD, SMD, SD, LD, HC, AC, *LD, *VD, *AC, CONST32 |
| 10 | `TAB_DINTOUTPUT` | 6 | VD, ID, QD, MD, SMD, SD, LD, AC, *LD, *VD, *AC |
| 11 | `TAB_DWORDINPUT` | 5 | VD, ID, QD, MD, SMD, SD, LD, HC, AC, *LD, *VD, *AC, &VB, &IB, &QB, &MB, &SB, &T, &C, CONST32 |
| 12 | `TAB_DWORDOUTPUT` | 5 | VD, ID, QD, MD, SMD, SD, LD, AC, *LD, *VD, *AC |
| 13 | `TAB_REALINPUT` | 7 | VD, ID, QD, MD, SMD, SD, LD, AC, *LD, *VD, *AC, CONSTREAL |
| 14 | `TAB_REALOUTPUT` | 7 | VD, ID, QD, MD, SMD, SD, LD, AC, *LD, *VD, *AC |
| 15 | `TAB_STRING_CMP` | 1 | VB, LB, *LD, *VD, *AC |
| 16 | `TAB_STATE_CONTROL` | 0 | S |
| 17 | `TAB_U8_CONST` | 1 | CONST8 |
| 18 | `TAB_INTOUTPUT1` | 4 | VW, IW, QW, MW, SMW, SW, LW, Tcur, Ccur, AC, *LD, *VD, *AC |
| 19 | `TAB_BYTEOUTPUT1` | 1 | VB, IB, QB, MB, SMB, SB, LB, *LD, *VD, *AC |
| 20 | `TAB_CNTINDEX` | 1 | C |
| 21 | `TAB_TIMINDEX` | 1 | T |
| 22 | `TAB_VBONLY` | 1 | VB |
| 23 | `TAB_IBIMMD` | 1 | IB |
| 24 | `TAB_QBIMMD` | 1 | QB |
| 25 | `TAB_QPLUS` | 0 | Q |
| 26 | `TAB_U16_CONST` | 3 | CONST16 |
| 27 | `TAB_U32_CONST` | 5 | CONST32 |
| 28 | `TAB_Status` | 0 | I, Q, M, SM, S, V, T, C, IB, QB, MB, SMB, SB, VB, Tcur, Ccur, IW, QW, MW, SMW, SW, VW, AIW, AQW, ID, QD, MD, SMD, SD, VD, HC |
| 29 | `TAB_STRING_TO_INDEX` | 0 | I, Q, M, SM, S, L, V, T, C, IB, QB, MB, SMB, SB, VB, LB, IW, QW, MW, SMW, SW, VW, LW, AIW, AQW, ID, QD, MD, SMD, SD, VD, LD, HC, AC, *LD, *VD, *AC, &VB, &IB, &QB, &MB, &SB, &T, &C |
"""

KINDS_WORDS = r"""
| 0 | bit | M I Q SM S L V T C |
| 1 | bit | M I Q SM S L V T C |
| 2 | bit | M I Q T C |
| 3 | unsigned 8 | VB IB QB MB SMB SB LB AC *LD *VD *AC CONST8 |
| 4 | unsigned 8 | VB IB QB MB SMB SB LB AC *LD *VD *AC |
| 5 | signed 16 | VW IW QW MW SMW SW LW AIW Tcur Ccur AC *LD *VD *AC CONST16 |
| 6 | signed 16 | VW IW QW MW SMW SW LW AQW Tcur Ccur AC *LD *VD *AC |
| 7 | unsigned 16 | as kind 5 |
| 8 | unsigned 16 | as kind 6 |
| 9 | signed 32 | VD ID QD MD SMD SD LD HC AC *LD *VD *AC CONST32 |
| 10 | signed 32 | VD ID QD MD SMD SD LD AC *LD *VD *AC |
| 11 | unsigned 32 | VD ID QD MD SMD SD LD HC AC *LD *VD *AC &VB &IB &QB &MB &SB &T &C CONST32 |
| 12 | unsigned 32 | VD ID QD MD SMD SD LD AC *LD *VD *AC |
| 13 | real | VD ID QD MD SMD SD LD AC *LD *VD *AC CONSTREAL |
| 14 | real | VD ID QD MD SMD SD LD AC *LD *VD *AC |
| 15 | unsigned 8 | VB LB *LD *VD *AC |
| 16 | bit | S |
| 17 | unsigned 8 | CONST8 |
| 18 | signed 16 | VW IW QW MW SMW SW LW Tcur Ccur AC *LD *VD *AC |
| 19 | unsigned 8 | VB IB QB MB SMB SB LB *LD *VD *AC |
| 20 | unsigned 8 | C |
| 21 | unsigned 8 | T |
| 22 | unsigned 8 | VB |
| 23 | unsigned 8 | IB |
| 24 | unsigned 8 | QB |
| 25 | bit | Q |
| 26 | unsigned 16 | CONST16 |
| 27 | unsigned 32 | CONST32 |
| 28 | bit | I Q M SM S V T C IB QB MB SMB SB VB Tcur Ccur IW QW MW SMW SW VW AIW AQW ID QD MD SMD SD VD HC |
| 29 | bit | every area from I to &C in code order (codes 0 to 45) |
"""

KINDS_PLAIN = r"""
| 0 | TAB_BOOLINPUT | 0 | M, I, Q, SM, S, L, V, T, C |
| 1 | TAB_BOOLOUTPUT | 0 | M, I, Q, SM, S, L, V, T, C |
| 2 | TAB_BOOLPLUS | 0 | M, I, Q, T, C |
| 3 | TAB_BYTEINPUT | 1 | VB, IB, QB, MB, SMB, SB, LB, AC, `*LD`, `*VD`, `*AC`, CONST8 |
| 4 | TAB_BYTEOUTPUT | 1 | VB, IB, QB, MB, SMB, SB, LB, AC, `*LD`, `*VD`, `*AC` |
| 5 | TAB_INTINPUT | 4 | VW, IW, QW, MW, SMW, SW, LW, AIW, Tcur, Ccur, AC, `*LD`, `*VD`, `*AC`, CONST16 |
| 6 | TAB_INTOUTPUT | 4 | VW, IW, QW, MW, SMW, SW, LW, AQW, Tcur, Ccur, AC, `*LD`, `*VD`, `*AC` |
| 7 | TAB_WORDINPUT | 3 | VW, IW, QW, MW, SMW, SW, LW, AIW, Tcur, Ccur, AC, `*LD`, `*VD`, `*AC`, CONST16 |
| 8 | TAB_WORDOUTPUT | 3 | VW, IW, QW, MW, SMW, SW, LW, AQW, Tcur, Ccur, AC, `*LD`, `*VD`, `*AC` |
| 9 | TAB_DINTINPUT | 6 | VD, ID, QD, MD, SMD, SD, LD, HC, AC, `*LD`, `*VD`, `*AC`, CONST32 |
| 10 | TAB_DINTOUTPUT | 6 | VD, ID, QD, MD, SMD, SD, LD, AC, `*LD`, `*VD`, `*AC` |
| 11 | TAB_DWORDINPUT | 5 | VD, ID, QD, MD, SMD, SD, LD, HC, AC, `*LD`, `*VD`, `*AC`, `&VB`, `&IB`, `&QB`, `&MB`, `&SB`, `&T`, `&C`, CONST32 |
| 12 | TAB_DWORDOUTPUT | 5 | VD, ID, QD, MD, SMD, SD, LD, AC, `*LD`, `*VD`, `*AC` |
| 13 | TAB_REALINPUT | 7 | VD, ID, QD, MD, SMD, SD, LD, AC, `*LD`, `*VD`, `*AC`, CONSTREAL |
| 14 | TAB_REALOUTPUT | 7 | VD, ID, QD, MD, SMD, SD, LD, AC, `*LD`, `*VD`, `*AC` |
| 15 | TAB_STRING_CMP | 1 | VB, LB, `*LD`, `*VD`, `*AC` |
| 16 | TAB_STATE_CONTROL | 0 | S |
| 17 | TAB_U8_CONST | 1 | CONST8 |
| 18 | TAB_INTOUTPUT1 | 4 | VW, IW, QW, MW, SMW, SW, LW, Tcur, Ccur, AC, `*LD`, `*VD`, `*AC` |
| 19 | TAB_BYTEOUTPUT1 | 1 | VB, IB, QB, MB, SMB, SB, LB, `*LD`, `*VD`, `*AC` |
| 20 | TAB_CNTINDEX | 1 | C |
| 21 | TAB_TIMINDEX | 1 | T |
| 22 | TAB_VBONLY | 1 | VB |
| 23 | TAB_IBIMMD | 1 | IB |
| 24 | TAB_QBIMMD | 1 | QB |
| 25 | TAB_QPLUS | 0 | Q |
| 26 | TAB_U16_CONST | 3 | CONST16 |
| 27 | TAB_U32_CONST | 5 | CONST32 |
| 28 | TAB_Status | 0 | I, Q, M, SM, S, V, T, C, IB, QB, MB, SMB, SB, VB, Tcur, Ccur, IW, QW, MW, SMW, SW, VW, AIW, AQW, ID, QD, MD, SMD, SD, VD, HC |
| 29 | TAB_STRING_TO_INDEX | 0 | I, Q, M, SM, S, L, V, T, C, IB, QB, MB, SMB, SB, VB, LB, IW, QW, MW, SMW, SW, VW, LW, AIW, AQW, ID, QD, MD, SMD, SD, VD, LD, HC, AC, `*LD`, `*VD`, `*AC`, `&VB`, `&IB`, `&QB`, `&MB`, `&SB`, `&T`, `&C` |
"""

IL_FORMS = r"""
| 20 | "LD" | "AND" | "OR" |
| 21 | "LDN" | "ANDN" | "ORN" |
| 22 | "LDI" | "ANDI" | "ORI" |
| 23 | "LDNI" | "ANDNI" | "ORNI" |
| 24 | "LDP" | "ANDP" | "ORP" |
| 25 | "LDF" | "ANDF" | "ORF" |
| 26 | "LD_EU_Err" | "EU" | "OR_EU_Err" |
| 27 | "LD_ED_Err" | "ED" | "OR_ED_Err" |
| 28 | "LD_INV_Err" | "INV" | "OR_INV_Err" |
| 29 | "LDB=" | "ANDB=" | "ORB=" |
| 30 | "LDB<>" | "ANDB<>" | "ORB<>" |
| 31 | "LDB>=" | "ANDB>=" | "ORB>=" |
| 32 | "LDB<=" | "ANDB<=" | "ORB<=" |
| 33 | "LDB>" | "ANDB>" | "ORB>" |
| 34 | "LDB<" | "ANDB<" | "ORB<" |
| 35 | "LDI=" | "ANDI=" | "ORI=" |
| 36 | "LDI<>" | "ANDI<>" | "ORI<>" |
| 37 | "LDI>=" | "ANDI>=" | "ORI>=" |
| 38 | "LDI<=" | "ANDI<=" | "ORI<=" |
| 39 | "LDI>" | "ANDI>" | "ORI>" |
| 40 | "LDI<" | "ANDI<" | "ORI<" |
| 41 | "LDD=" | "ANDD=" | "ORD=" |
| 42 | "LDD<>" | "ANDD<>" | "ORD<>" |
| 43 | "LDD>=" | "ANDD>=" | "ORD>=" |
| 44 | "LDD<=" | "ANDD<=" | "ORD<=" |
| 45 | "LDD>" | "ANDD>" | "ORD>" |
| 46 | "LDD<" | "ANDD<" | "ORD<" |
| 47 | "LDR=" | "ANDR=" | "ORR=" |
| 48 | "LDR<>" | "ANDR<>" | "ORR<>" |
| 49 | "LDR>=" | "ANDR>=" | "ORR>=" |
| 50 | "LDR<=" | "ANDR<=" | "ORR<=" |
| 51 | "LDR>" | "ANDR>" | "ORR>" |
| 52 | "LDR<" | "ANDR<" | "ORR<" |
"""

OPCODES_QUOTED = r"""
0 "END", 1 "LD", 2 "LDN", 3 "AND", 4 "ANDN", 5 "OR", 6 "ORN", 7 "OUT", 8 "MPS", 9 "MPR", 10 "MPP", 11 "MCR", 12 "MCS", 13 "SET", 14 "RST", 15 "INV", 16 "ANDB", 17 "ORB", 18 "SC", 19 "LDP", 20 "ANDP", 21 "ORP", 22 "LDF", 23 "ANDF", 24 "ORF", 25 "LSCR", 26 "SCRT", 27 "SCRE", 28 "CMP_U8_LD", 29 "CMP_U8_AND", 30 "CMP_U8_OR", 31 "CMP_I16_LD", 32 "CMP_I16_AND", 33 "CMP_I16_OR", 34 "CMP_I32_LD", 35 "CMP_I32_AND", 36 "CMP_I32_OR", 37 "MOVB", 38 "MOVW", 39 "MOVD", 40 "BLKMOVB", 41 "BLKMOVW", 42 "BLKMOVD", 43 "SWAP", 44 "MOV_BIW", 45 "MOV_BIR", 46 "CALL", 47 "TON", 48 "TOFF", 49 "TONR", 50 "CTU", 51 "CTD", 52 "CTUD", 53 "B_I", 54 "I_B", 55 "I_DI", 56 "DI_I", 57 "BCD_I", 58 "I_BCD", 59 "ITA", 60 "DTA", 61 "DECO", 62 "ENCO", 63 "ATH", 64 "SEG", 65 "GRAY", 66 "HTA", 67 "I_S", 68 "DI_S", 69 "S_I", 70 "S_DI", 71 "ADD_I", 72 "ADD_DI", 73 "SUB_I", 74 "SUB_DI", 75 "MUL", 76 "MUL_I", 77 "MUL_DI", 78 "DIV", 79 "DIV_I", 80 "DIV_DI", 81 "INC_B", 82 "INC_W", 83 "INC_DW", 84 "DEC_B", 85 "DEC_W", 86 "DEC_DW", 87 "INV_B", 88 "INV_W", 89 "INV_DW", 90 "AND_B", 91 "AND_W", 92 "AND_DW", 93 "OR_B", 94 "OR_W", 95 "OR_DW", 96 "XOR_B", 97 "XOR_W", 98 "XOR_DW", 99 "SHL_B", 100 "SHL_W", 101 "SHL_DW", 102 "SHR_B", 103 "SHR_W", 104 "SHR_DW", 105 "ROL_B", 106 "ROL_W", 107 "ROL_DW", 108 "ROR_B", 109 "ROR_W", 110 "ROR_DW", 111 "CLRB", 112 "CLRW", 113 "CLRD", 114 "SR_B", 115 "LIFO", 116 "FIFO", 117 "ADD_T_TBL", 118 "FILL_N", 119 "TBL_FIND", 120 "ENI", 121 "DISI", 122 "CN_RETI", 123 "ATCH", 124 "DTCH", 125 "FOR", 126 "NEX", 127 "JMP", 128 "CN_RET", 129 "CN_END", 130 "STOP", 131 "WDR", 132 "DIAG_LED", 133 "XMT", 134 "RCV", 135 "NETR", 136 "NETW", 137 "GET_ADDR", 138 "SET_ADDR", 139 "READ_RTC", 140 "SET_RTC", 141 "STR_LEN", 142 "STR_CPY", 143 "SSTR_CPY", 144 "SSR_CAT", 145 "STR_FIND", 146 "CHR_FIND", 147 "I_LD", 148 "I_LDN", 149 "I_AND", 150 "I_ANDN", 151 "I_OR", 152 "I_ORN", 153 "PLS_P", 154 "PLS_N", 155 "SETN", 156 "RSTN", 157 "OUTI", 158 "I_SETN", 159 "I_RETN", 160 "SR", 161 "RS", 162 "CMP_STR_LD", 163 "CMP_STR_AND", 164 "CMP_STR_OR", 165 "CMP_R32_LD", 166 "CMP_R32_AND", 167 "CMP_R32_OR", 168 "ADD_R", 169 "SUB_R", 170 "MUL_R", 171 "DIV_R", 172 "SQRT", 173 "SIN", 174 "COS", 175 "TAN", 176 "LN", 177 "EXP", 178 "PID", 179 "DI_R", 180 "ROUND", 181 "TRUNC", 182 "RTA", 183 "R_S", 184 "S_R", 185 "HDEF", 186 "HSC", 187 "PLS", 188 "SYSRD", 189 "SYSWR".
"""

OPCODES_PLAIN = r"""
0 END, 1 LD, 2 LDN, 3 AND, 4 ANDN, 5 OR, 6 ORN, 7 OUT, 8 MPS, 9 MPR, 10 MPP, 11 MCR, 12 MCS, 13 SET, 14 RST, 15 INV, 16 ANDB, 17 ORB, 18 SC, 19 LDP, 20 ANDP, 21 ORP, 22 LDF, 23 ANDF, 24 ORF, 25 LSCR, 26 SCRT, 27 SCRE, 28 CMP_U8_LD, 29 CMP_U8_AND, 30 CMP_U8_OR, 31 CMP_I16_LD, 32 CMP_I16_AND, 33 CMP_I16_OR, 34 CMP_I32_LD, 35 CMP_I32_AND, 36 CMP_I32_OR, 37 MOVB, 38 MOVW, 39 MOVD, 40 BLKMOVB, 41 BLKMOVW, 42 BLKMOVD, 43 SWAP, 44 MOV_BIW, 45 MOV_BIR, 46 CALL, 47 TON, 48 TOFF, 49 TONR, 50 CTU, 51 CTD, 52 CTUD, 53 B_I, 54 I_B, 55 I_DI, 56 DI_I, 57 BCD_I, 58 I_BCD, 59 ITA, 60 DTA, 61 DECO, 62 ENCO, 63 ATH, 64 SEG, 65 GRAY, 66 HTA, 67 I_S, 68 DI_S, 69 S_I, 70 S_DI, 71 ADD_I, 72 ADD_DI, 73 SUB_I, 74 SUB_DI, 75 MUL, 76 MUL_I, 77 MUL_DI, 78 DIV, 79 DIV_I, 80 DIV_DI, 81 INC_B, 82 INC_W, 83 INC_DW, 84 DEC_B, 85 DEC_W, 86 DEC_DW, 87 INV_B, 88 INV_W, 89 INV_DW, 90 AND_B, 91 AND_W, 92 AND_DW, 93 OR_B, 94 OR_W, 95 OR_DW, 96 XOR_B, 97 XOR_W, 98 XOR_DW, 99 SHL_B, 100 SHL_W, 101 SHL_DW, 102 SHR_B, 103 SHR_W, 104 SHR_DW, 105 ROL_B, 106 ROL_W, 107 ROL_DW, 108 ROR_B, 109 ROR_W, 110 ROR_DW, 111 CLRB, 112 CLRW, 113 CLRD, 114 SR_B, 115 LIFO, 116 FIFO, 117 ADD_T_TBL, 118 FILL_N, 119 TBL_FIND, 120 ENI, 121 DISI, 122 CN_RETI, 123 ATCH, 124 DTCH, 125 FOR, 126 NEX, 127 JMP, 128 CN_RET, 129 CN_END, 130 STOP, 131 WDR, 132 DIAG_LED, 133 XMT, 134 RCV, 135 NETR, 136 NETW, 137 GET_ADDR, 138 SET_ADDR, 139 READ_RTC, 140 SET_RTC, 141 STR_LEN, 142 STR_CPY, 143 SSTR_CPY, 144 SSR_CAT, 145 STR_FIND, 146 CHR_FIND, 147 I_LD, 148 I_LDN, 149 I_AND, 150 I_ANDN, 151 I_OR, 152 I_ORN, 153 PLS_P, 154 PLS_N, 155 SETN, 156 RSTN, 157 OUTI, 158 I_SETN, 159 I_RETN, 160 SR, 161 RS, 162 CMP_STR_LD, 163 CMP_STR_AND, 164 CMP_STR_OR, 165 CMP_R32_LD, 166 CMP_R32_AND, 167 CMP_R32_OR, 168 ADD_R, 169 SUB_R, 170 MUL_R, 171 DIV_R, 172 SQRT, 173 SIN, 174 COS, 175 TAN, 176 LN, 177 EXP, 178 PID, 179 DI_R, 180 ROUND, 181 TRUNC, 182 RTA, 183 R_S, 184 S_R, 185 HDEF, 186 HSC, 187 PLS, 188 SYSRD, 189 SYSWR.
"""

VARIANTS_QUOTED = r"""
"END", "LD", "LDN", "AND", "ANDN", "OR", "ORN", "OUT", "OUT_MCS", "OUT_SCRT", "MPS", "MPR", "MPP", "MCR", "MCS_MCS", "MCS", "SET", "SET_MCS", "SET_SCRT", "RST", "RST_MCS", "RST_SCRT", "INV", "ANDB", "ORB", "SC_MCS", "SC", "LDP", "ANDP", "ORP", "LDF", "ANDF", "ORF", "LSCR", "SCRT", "SCRE", "CMP_U8_LD", "CMP_U8_AND", "CMP_U8_OR", "CMP_I16_LD", "CMP_I16_AND", "CMP_I16_OR", "CMP_I32_LD", "CMP_I32_AND", "CMP_I32_OR", "MOVB_MCS", "MOVB_SCRT", "MOVB", "MOVW_MCS", "MOVW_SCRT", "MOVW", "MOVD_MCS", "MOVD_SCRT", "MOVD", "BLKMOVB_MCS", "BLKMOVB_SCRT", "BLKMOVB", "BLKMOVW_MCS", "BLKMOVW_SCRT", "BLKMOVW", "BLKMOVD_MCS", "BLKMOVD_SCRT", "BLKMOVD", "SWAP_MCS", "SWAP_SCRT", "SWAP", "MOV_BIW_MCS", "MOV_BIW_SCRT", "MOV_BIW", "MOV_BIR_MCS", "MOV_BIR_SCRT", "MOV_BIR", "CALL_MCS", "CALL_SCRT", "CALL", "TON_MCS", "TON_SCRT", "TON", "TOFF_MCS", "TOFF_SCRT", "TOFF", "TONR_MCS", "TONR_SCRT", "TONR", "CTU_MCS", "CTU_SCRT", "CTU", "CTD_MCS", "CTD_SCRT", "CTD", "CTUD_MCS", "CTUD_SCRT", "CTUD", "B_I_MCS", "B_I_SCRT", "B_I", "I_B_MCS", "I_B_SCRT", "I_B", "I_DI_MCS", "I_DI_SCRT", "I_DI", "DI_I_MCS", "DI_I_SCRT", "DI_I", "BCD_I_MCS", "BCD_I_SCRT", "BCD_I", "I_BCD_MCS", "I_BCD_SCRT", "I_BCD", "ITA_MCS", "ITA_SCRT", "ITA", "DTA_MCS", "DTA_SCRT", "DTA", "DECO_MCS", "DECO_SCRT", "DECO", "ENCO_MCS", "ENCO_SCRT", "ENCO", "ATH_MCS", "ATH_SCRT", "ATH", "SEG_MCS", "SEG_SCRT", "SEG", "GRAY_MCS", "GRAY_SCRT", "GRAY", "HTA_MCS", "HTA_SCRT", "HTA", "I_S_MCS", "I_S_SCRT", "I_S", "DI_S_MCS", "DI_S_SCRT", "DI_S", "S_I_MCS", "S_I_SCRT", "S_I", "S_DI_MCS", "S_DI_SCRT", "S_DI", "ADD_I_MCS", "ADD_I_SCRT", "ADD_I", "ADD_DI_MCS", "ADD_DI_SCRT", "ADD_DI", "SUB_I_MCS", "SUB_I_SCRT", "SUB_I", "SUB_DI_MCS", "SUB_DI_SCRT", "SUB_DI", "MUL_MCS", "MUL_SCRT", "MUL", "MUL_I_MCS", "MUL_I_SCRT", "MUL_I", "MUL_DI_MCS", "MUL_DI_SCRT", "MUL_DI", "DIV_MCS", "DIV_SCRT", "DIV", "DIV_I_MCS", "DIV_I_SCRT", "DIV_I", "DIV_DI_MCS", "DIV_DI_SCRT", "DIV_DI", "INC_B_MCS", "INC_B_SCRT", "INC_B", "INC_W_MCS", "INC_W_SCRT", "INC_W", "INC_DW_MCS", "INC_DW_SCRT", "INC_DW", "DEC_B_MCS", "DEC_B_SCRT", "DEC_B", "DEC_W_MCS", "DEC_W_SCRT", "DEC_W", "DEC_DW_MCS", "DEC_DW_SCRT", "DEC_DW", "INV_B_MCS", "INV_B_SCRT", "INV_B", "INV_W_MCS", "INV_W_SCRT", "INV_W", "INV_DW_MCS", "INV_DW_SCRT", "INV_DW", "AND_B_MCS", "AND_B_SCRT", "AND_B", "AND_W_MCS", "AND_W_SCRT", "AND_W", "AND_DW_MCS", "AND_DW_SCRT", "AND_DW", "OR_B_MCS", "OR_B_SCRT", "OR_B", "OR_W_MCS", "OR_W_SCRT", "OR_W", "OR_DW_MCS", "OR_DW_SCRT", "OR_DW", "XOR_B_MCS", "XOR_B_SCRT", "XOR_B", "XOR_W_MCS", "XOR_W_SCRT", "XOR_W", "XOR_DW_MCS", "XOR_DW_SCRT", "XOR_DW", "SHL_B_MCS", "SHL_B_SCRT", "SHL_B", "SHL_W_MCS", "SHL_W_SCRT", "SHL_W", "SHL_DW_MCS", "SHL_DW_SCRT", "SHL_DW", "SHR_B_MCS", "SHR_B_SCRT", "SHR_B", "SHR_W_MCS", "SHR_W_SCRT", "SHR_W", "SHR_DW_MCS", "SHR_DW_SCRT", "SHR_DW", "ROL_B_MCS", "ROL_B_SCRT", "ROL_B", "ROL_W_MCS", "ROL_W_SCRT", "ROL_W", "ROL_DW_MCS", "ROL_DW_SCRT", "ROL_DW", "ROR_B_MCS", "ROR_B_SCRT", "ROR_B", "ROR_W_MCS", "ROR_W_SCRT", "ROR_W", "ROR_DW_MCS", "ROR_DW_SCRT", "ROR_DW", "CLRB_MCS", "CLRB_SCRT", "CLRB", "CLRW_MCS", "CLRW_SCRT", "CLRW", "CLRD_MCS", "CLRD_SCRT", "CLRD", "SR_B_MCS", "SR_B_SCRT", "SR_B", "LIFO_MCS", "LIFO_SCRT", "LIFO", "FIFO_MCS", "FIFO_SCRT", "FIFO", "ADD_T_TBL_MCS", "ADD_T_TBL_SCRT", "ADD_T_TBL", "FILL_N_MCS", "FILL_N_SCRT", "FILL_N", "TBL_FIND_MCS", "TBL_FIND_SCRT", "TBL_FIND", "ENI_MCS", "ENI_SCRT", "ENI", "DISI_MCS", "DISI_SCRT", "DISI", "CN_RETI", "ATCH_MCS", "ATCH_SCRT", "ATCH", "DTCH_MCS", "DTCH_SCRT", "DTCH", "FOR_MCS", "FOR_SCRT", "FOR", "NEX", "JMP_MCS", "JMP_SCRT", "JMP", "CN_RET", "CN_END", "STOP", "WDR_MCS", "WDR_SCRT", "WDR", "DIAG_LED_MCS", "DIAG_LED_SCRT", "DIAG_LED", "XMT_MCS", "XMT_SCRT", "XMT", "RCV_MCS", "RCV_SCRT", "RCV", "NETR_MCS", "NETR_SCRT", "NETR", "NETW_MCS", "NETW_SCRT", "NETW", "GET_ADDR_MCS", "GET_ADDR_SCRT", "GET_ADDR", "SET_ADDR_MCS", "SET_ADDR_SCRT", "SET_ADDR", "READ_RTC_MCS", "READ_RTC_SCRT", "READ_RTC", "SET_RTC_MCS", "SET_RTC_SCRT", "SET_RTC", "STR_LEN_MCS", "STR_LEN_SCRT", "STR_LEN", "STR_CPY_MCS", "STR_CPY_SCRT", "STR_CPY", "SSTR_CPY_MCS", "SSTR_CPY_SCRT", "SSTR_CPY", "SSR_CAT_MCS", "SSR_CAT_SCRT", "SSR_CAT", "STR_FIND_MCS", "STR_FIND_SCRT", "STR_FIND", "CHR_FIND_MCS", "CHR_FIND_SCRT", "CHR_FIND", "I_LD", "I_LDN", "I_AND", "I_ANDN", "I_OR", "I_ORN", "PLS_P", "PLS_N", "SETN_MCS", "SETN_SCRT", "SETN", "RSTN_MCS", "RSTN_SCRT", "RSTN", "OUTI_MCS", "OUTI_SCRT", "OUTI", "I_SETN_MCS", "I_SETN_SCRT", "I_SETN", "I_RETN_MCS", "I_RETN_SCRT", "I_RETN", "SR_MCS", "SR_SCRT", "SR", "RS_MCS", "RS_SCRT", "RS", "CMP_STR_LD", "CMP_STR_AND", "CMP_STR_OR", "CMP_R32_LD", "CMP_R32_AND", "CMP_R32_OR", "ADD_R_MCS", "ADD_R_SCRT", "ADD_R", "SUB_R_MCS", "SUB_R_SCRT", "SUB_R", "MUL_R_MCS", "MUL_R_SCRT", "MUL_R", "DIV_R_MCS", "DIV_R_SCRT", "DIV_R", "SQRT_MCS", "SQRT_SCRT", "SQRT", "SIN_MCS", "SIN_SCRT", "SIN", "COS_MCS", "COS_SCRT", "COS", "TAN_MCS", "TAN_SCRT", "TAN", "LN_MCS", "LN_SCRT", "LN", "EXP_MCS", "EXP_SCRT", "EXP", "PID_MCS", "PID_SCRT", "PID", "DI_R_MCS", "DI_R_SCRT", "DI_R", "ROUND_MCS", "ROUND_SCRT", "ROUND", "TRUNC_MCS", "TRUNC_SCRT", "TRUNC", "RTA_MCS", "RTA_SCRT", "RTA", "R_S_MCS", "R_S_SCRT", "R_S", "S_R_MCS", "S_R_SCRT", "S_R", "HDEF_MCS", "HDEF_SCRT", "HDEF", "HSC_MCS", "HSC_SCRT", "HSC", "PLS_MCS", "PLS_SCRT", "PLS", "SYSRD", "SYSWR".
"""

VARIANT_GROUPS = r"""
0 END; 1 LD; 2 LDN; 3 AND; 4 ANDN; 5 OR; 6 ORN; 7 OUT, OUT_MCS, OUT_SCRT; 10 MPS; 11 MPR; 12 MPP; 13 MCR; 14 MCS_MCS, MCS; 16 SET, SET_MCS, SET_SCRT; 19 RST, RST_MCS, RST_SCRT; 22 INV; 23 ANDB; 24 ORB; 25 SC_MCS, SC; 27 LDP; 28 ANDP; 29 ORP; 30 LDF; 31 ANDF; 32 ORF; 33 LSCR; 34 SCRT; 35 SCRE; 36 CMP_U8_LD; 37 CMP_U8_AND; 38 CMP_U8_OR; 39 CMP_I16_LD; 40 CMP_I16_AND; 41 CMP_I16_OR; 42 CMP_I32_LD; 43 CMP_I32_AND; 44 CMP_I32_OR; 45 MOVB_MCS, MOVB_SCRT, MOVB; 48 MOVW_MCS, MOVW_SCRT, MOVW; 51 MOVD_MCS, MOVD_SCRT, MOVD; 54 BLKMOVB_MCS, BLKMOVB_SCRT, BLKMOVB; 57 BLKMOVW_MCS, BLKMOVW_SCRT, BLKMOVW; 60 BLKMOVD_MCS, BLKMOVD_SCRT, BLKMOVD; 63 SWAP_MCS, SWAP_SCRT, SWAP; 66 MOV_BIW_MCS, MOV_BIW_SCRT, MOV_BIW; 69 MOV_BIR_MCS, MOV_BIR_SCRT, MOV_BIR; 72 CALL_MCS, CALL_SCRT, CALL; 75 TON_MCS, TON_SCRT, TON; 78 TOFF_MCS, TOFF_SCRT, TOFF; 81 TONR_MCS, TONR_SCRT, TONR; 84 CTU_MCS, CTU_SCRT, CTU; 87 CTD_MCS, CTD_SCRT, CTD; 90 CTUD_MCS, CTUD_SCRT, CTUD; 93 B_I_MCS, B_I_SCRT, B_I; 96 I_B_MCS, I_B_SCRT, I_B; 99 I_DI_MCS, I_DI_SCRT, I_DI; 102 DI_I_MCS, DI_I_SCRT, DI_I; 105 BCD_I_MCS, BCD_I_SCRT, BCD_I; 108 I_BCD_MCS, I_BCD_SCRT, I_BCD; 111 ITA_MCS, ITA_SCRT, ITA; 114 DTA_MCS, DTA_SCRT, DTA; 117 DECO_MCS, DECO_SCRT, DECO; 120 ENCO_MCS, ENCO_SCRT, ENCO; 123 ATH_MCS, ATH_SCRT, ATH; 126 SEG_MCS, SEG_SCRT, SEG; 129 GRAY_MCS, GRAY_SCRT, GRAY; 132 HTA_MCS, HTA_SCRT, HTA; 135 I_S_MCS, I_S_SCRT, I_S; 138 DI_S_MCS, DI_S_SCRT, DI_S; 141 S_I_MCS, S_I_SCRT, S_I; 144 S_DI_MCS, S_DI_SCRT, S_DI; 147 ADD_I_MCS, ADD_I_SCRT, ADD_I; 150 ADD_DI_MCS, ADD_DI_SCRT, ADD_DI; 153 SUB_I_MCS, SUB_I_SCRT, SUB_I; 156 SUB_DI_MCS, SUB_DI_SCRT, SUB_DI; 159 MUL_MCS, MUL_SCRT, MUL; 162 MUL_I_MCS, MUL_I_SCRT, MUL_I; 165 MUL_DI_MCS, MUL_DI_SCRT, MUL_DI; 168 DIV_MCS, DIV_SCRT, DIV; 171 DIV_I_MCS, DIV_I_SCRT, DIV_I; 174 DIV_DI_MCS, DIV_DI_SCRT, DIV_DI; 177 INC_B_MCS, INC_B_SCRT, INC_B; 180 INC_W_MCS, INC_W_SCRT, INC_W; 183 INC_DW_MCS, INC_DW_SCRT, INC_DW; 186 DEC_B_MCS, DEC_B_SCRT, DEC_B; 189 DEC_W_MCS, DEC_W_SCRT, DEC_W; 192 DEC_DW_MCS, DEC_DW_SCRT, DEC_DW; 195 INV_B_MCS, INV_B_SCRT, INV_B; 198 INV_W_MCS, INV_W_SCRT, INV_W; 201 INV_DW_MCS, INV_DW_SCRT, INV_DW; 204 AND_B_MCS, AND_B_SCRT, AND_B; 207 AND_W_MCS, AND_W_SCRT, AND_W; 210 AND_DW_MCS, AND_DW_SCRT, AND_DW; 213 OR_B_MCS, OR_B_SCRT, OR_B; 216 OR_W_MCS, OR_W_SCRT, OR_W; 219 OR_DW_MCS, OR_DW_SCRT, OR_DW; 222 XOR_B_MCS, XOR_B_SCRT, XOR_B; 225 XOR_W_MCS, XOR_W_SCRT, XOR_W; 228 XOR_DW_MCS, XOR_DW_SCRT, XOR_DW; 231 SHL_B_MCS, SHL_B_SCRT, SHL_B; 234 SHL_W_MCS, SHL_W_SCRT, SHL_W; 237 SHL_DW_MCS, SHL_DW_SCRT, SHL_DW; 240 SHR_B_MCS, SHR_B_SCRT, SHR_B; 243 SHR_W_MCS, SHR_W_SCRT, SHR_W; 246 SHR_DW_MCS, SHR_DW_SCRT, SHR_DW; 249 ROL_B_MCS, ROL_B_SCRT, ROL_B; 252 ROL_W_MCS, ROL_W_SCRT, ROL_W; 255 ROL_DW_MCS, ROL_DW_SCRT, ROL_DW; 258 ROR_B_MCS, ROR_B_SCRT, ROR_B; 261 ROR_W_MCS, ROR_W_SCRT, ROR_W; 264 ROR_DW_MCS, ROR_DW_SCRT, ROR_DW; 267 CLRB_MCS, CLRB_SCRT, CLRB; 270 CLRW_MCS, CLRW_SCRT, CLRW; 273 CLRD_MCS, CLRD_SCRT, CLRD; 276 SR_B_MCS, SR_B_SCRT, SR_B; 279 LIFO_MCS, LIFO_SCRT, LIFO; 282 FIFO_MCS, FIFO_SCRT, FIFO; 285 ADD_T_TBL_MCS, ADD_T_TBL_SCRT, ADD_T_TBL; 288 FILL_N_MCS, FILL_N_SCRT, FILL_N; 291 TBL_FIND_MCS, TBL_FIND_SCRT, TBL_FIND; 294 ENI_MCS, ENI_SCRT, ENI; 297 DISI_MCS, DISI_SCRT, DISI; 300 CN_RETI; 301 ATCH_MCS, ATCH_SCRT, ATCH; 304 DTCH_MCS, DTCH_SCRT, DTCH; 307 FOR_MCS, FOR_SCRT, FOR; 310 NEX; 311 JMP_MCS, JMP_SCRT, JMP; 314 CN_RET; 315 CN_END; 316 STOP; 317 WDR_MCS, WDR_SCRT, WDR; 320 DIAG_LED_MCS, DIAG_LED_SCRT, DIAG_LED; 323 XMT_MCS, XMT_SCRT, XMT; 326 RCV_MCS, RCV_SCRT, RCV; 329 NETR_MCS, NETR_SCRT, NETR; 332 NETW_MCS, NETW_SCRT, NETW; 335 GET_ADDR_MCS, GET_ADDR_SCRT, GET_ADDR; 338 SET_ADDR_MCS, SET_ADDR_SCRT, SET_ADDR; 341 READ_RTC_MCS, READ_RTC_SCRT, READ_RTC; 344 SET_RTC_MCS, SET_RTC_SCRT, SET_RTC; 347 STR_LEN_MCS, STR_LEN_SCRT, STR_LEN; 350 STR_CPY_MCS, STR_CPY_SCRT, STR_CPY; 353 SSTR_CPY_MCS, SSTR_CPY_SCRT, SSTR_CPY; 356 SSR_CAT_MCS, SSR_CAT_SCRT, SSR_CAT; 359 STR_FIND_MCS, STR_FIND_SCRT, STR_FIND; 362 CHR_FIND_MCS, CHR_FIND_SCRT, CHR_FIND; 365 I_LD; 366 I_LDN; 367 I_AND; 368 I_ANDN; 369 I_OR; 370 I_ORN; 371 PLS_P; 372 PLS_N; 373 SETN_MCS, SETN_SCRT, SETN; 376 RSTN_MCS, RSTN_SCRT, RSTN; 379 OUTI_MCS, OUTI_SCRT, OUTI; 382 I_SETN_MCS, I_SETN_SCRT, I_SETN; 385 I_RETN_MCS, I_RETN_SCRT, I_RETN; 388 SR_MCS, SR_SCRT, SR; 391 RS_MCS, RS_SCRT, RS; 394 CMP_STR_LD; 395 CMP_STR_AND; 396 CMP_STR_OR; 397 CMP_R32_LD; 398 CMP_R32_AND; 399 CMP_R32_OR; 400 ADD_R_MCS, ADD_R_SCRT, ADD_R; 403 SUB_R_MCS, SUB_R_SCRT, SUB_R; 406 MUL_R_MCS, MUL_R_SCRT, MUL_R; 409 DIV_R_MCS, DIV_R_SCRT, DIV_R; 412 SQRT_MCS, SQRT_SCRT, SQRT; 415 SIN_MCS, SIN_SCRT, SIN; 418 COS_MCS, COS_SCRT, COS; 421 TAN_MCS, TAN_SCRT, TAN; 424 LN_MCS, LN_SCRT, LN; 427 EXP_MCS, EXP_SCRT, EXP; 430 PID_MCS, PID_SCRT, PID; 433 DI_R_MCS, DI_R_SCRT, DI_R; 436 ROUND_MCS, ROUND_SCRT, ROUND; 439 TRUNC_MCS, TRUNC_SCRT, TRUNC; 442 RTA_MCS, RTA_SCRT, RTA; 445 R_S_MCS, R_S_SCRT, R_S; 448 S_R_MCS, S_R_SCRT, S_R; 451 HDEF_MCS, HDEF_SCRT, HDEF; 454 HSC_MCS, HSC_SCRT, HSC; 457 PLS_MCS, PLS_SCRT, PLS; 460 SYSRD; 461 SYSWR.
"""

FAILURES = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)


# ---------------------------------------------------------------- element names

def names_from_bullet(text):
    names = {}
    for a, b in re.findall(r"(\d+)\.\.(\d+) `R\d+`\.\.`R\d+`", text):
        for i in range(int(a), int(b) + 1):
            names[i] = "R%d" % i
    for num, name in re.findall(r"(?<![.\d])(\d+) `([^`]+)`", text):
        names[int(num)] = name
    return names


def names_from_cell_table(text):
    names = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        m = re.fullmatch(r"(\d+)-(\d+)", cells[0])
        if m:
            for i in range(int(m.group(1)), int(m.group(2)) + 1):
                names[i] = "R%d" % i
        else:
            names[int(cells[0])] = cells[1]
    return names


def names_from_class_table(text):
    rows = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        a, b = (int(x) for x in cells[1].split(".."))
        rows[cells[0]] = (a, b, cells[2])
    names = {}
    a, _, listing = rows["structure cells"]
    i = a
    for item in [x.strip() for x in listing.split(",")]:
        m = re.fullmatch(r"R(\d+)\.\.R(\d+)", item)
        if m:
            for r in range(int(m.group(1)), int(m.group(2)) + 1):
                names[i] = "R%d" % r
                i += 1
        else:
            names[i] = item.strip('"')
            i += 1
    return rows, names


def contacts_from_list(text):
    bits = re.search(r"from id 20: (.*?)\. The compare", text).group(1)
    names = [n.strip('"') for n in re.findall(r'"[^"]+"', bits)]
    cmp_part = re.search(r"from id 29, (.*?), the same six", text).group(1)
    six = [n.strip('"') for n in re.findall(r'"[^"]+"', cmp_part)]
    names += six
    for letter in ("W", "D", "R"):
        names += [n.replace("B|", letter + "|") for n in six]
    names += [n.strip('"') for n in re.findall(r'then ("[^"]+") \(53\) and ("[^"]+") \(54\)', text)[0]]
    return names


# ---------------------------------------------------------------- descriptors

def parse_descriptor_lines(text):
    """id -> (name, inputs, [kind names], wiring kind, class)"""
    out = {}
    for line in text.strip().splitlines():
        m = re.fullmatch(r"- (.*?): (.*); kind (\d); class (0x[0-9A-Fa-f]+)\.", line.strip())
        assert m, line
        heads = re.findall(r"(\d+) `([^`]+)`", m.group(1))
        inputs = 1
        kinds = []
        for seg in m.group(2).split("; "):
            if seg.startswith("inputs "):
                inputs = int(seg.split()[1])
            elif seg == "no operands":
                kinds = []
            else:
                kinds = re.findall(r"`(TAB_\w+)`", seg)
                assert kinds, seg
        for num, name in heads:
            out[int(num)] = (name, inputs, kinds, int(m.group(3)), int(m.group(4), 16))
    return out


def split_names(s):
    s = s.strip()
    if "`" in s:
        return re.findall(r"`([^`]+)`", s)
    return s.split()


def parse_group_lines(text):
    """name -> (class, [kind numbers])"""
    out = {}
    for line in text.strip().splitlines():
        m = re.fullmatch(r"- (0x[0-9a-fA-F]+) [^:]+: (.*)\.", line.strip())
        assert m, line
        cls = int(m.group(1), 16)
        previous = []
        for seg in m.group(2).split("; "):
            if seg.startswith("the same six with"):
                for letter, ks in re.findall(r"with (\w) \(([^)]*)\)", seg):
                    kinds = [int(k) for k in ks.split(",")]
                    for n in previous:
                        out[n.replace("B|", letter + "|")] = (cls, kinds)
                continue
            mm = re.fullmatch(r"(.*) \(([^)]*)\)", seg)
            assert mm, seg
            kinds = [] if mm.group(2) == "none" else [int(k) for k in mm.group(2).split(",")]
            previous = split_names(mm.group(1))
            for n in previous:
                out[n] = (cls, kinds)
    return out


# ---------------------------------------------------------------- operand types

def optypes_from_bullets(text):
    return {int(n): name for n, name in re.findall(r"(\d+) `([^`]+)`", text)}


def optypes_from_codes(text):
    out = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells[0] == "53":
            continue
        for item in cells[1].split(", "):
            num, name = item.split()[:2]
            out[int(num)] = name
    return out


def optypes_from_classes(text):
    out = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells[0] == "53":
            continue
        a, b = (int(x) for x in cells[0].split(".."))
        names = [n.strip("`") for n in cells[2].split(", ")]
        check(len(names) == b - a + 1, "operand type class %s" % cells[0])
        for i, n in enumerate(names):
            out[a + i] = n
    return out


# ---------------------------------------------------------------- operand kinds

DATA_WORDS = {"bit": 0, "unsigned 8": 1, "signed 8": 2, "unsigned 16": 3, "signed 16": 4,
              "unsigned 32": 5, "signed 32": 6, "real": 7}


def kinds_from_named(text):
    out = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        types = [t.strip().strip("`") for t in cells[3].split(",")]
        out[int(cells[0])] = (cells[1].strip("`"), int(cells[2]), types)
    return out


def kinds_from_words(text, type_names):
    out = {}
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        k = int(cells[0])
        m = re.fullmatch(r"as kind (\d+)", cells[2])
        if m:
            types = out[int(m.group(1))][1]
        elif cells[2].startswith("every area from"):
            m = re.search(r"codes (\d+) to (\d+)", cells[2])
            types = [type_names[i] for i in range(int(m.group(1)), int(m.group(2)) + 1)]
        else:
            types = cells[2].split()
        out[k] = (DATA_WORDS[cells[1]], types)
    return out


# ---------------------------------------------------------------- instruction list

def il_forms(text):
    out = {}
    for line in text.strip().splitlines():
        cells = [c.strip().strip('"') for c in line.strip("|").split("|")]
        out[int(cells[0])] = tuple(cells[1:4])
    return out


def numbered_plain(text):
    out = []
    for item in text.strip().rstrip(".").split(", "):
        num, name = item.split()
        check(int(num) == len(out), "plain opcode numbering at %s" % item)
        out.append(name)
    return out


def numbered_quoted(text):
    out = []
    for num, name in re.findall(r'(\d+) "([^"]+)"', text):
        check(int(num) == len(out), "quoted opcode numbering at %s" % name)
        out.append(name)
    return out


def variant_groups(text):
    groups = []
    for item in text.strip().rstrip(".").split("; "):
        m = re.fullmatch(r"(\d+) (.*)", item)
        groups.append((int(m.group(1)), m.group(2).split(", ")))
    return groups


def base_of(name):
    for suffix in ("_MCS", "_SCRT"):
        if name.endswith(suffix):
            return name[: -len(suffix)]
    return name


# ---------------------------------------------------------------- main

def main():
    # element names 0..19 from three listings
    a = names_from_bullet(NAMES_BULLET)
    b = names_from_cell_table(NAMES_TABLE)
    ranges, c = names_from_class_table(CLASS_TABLE)
    check(a == b == c, "structure cell names differ")
    check(sorted(a) == list(range(20)), "structure cell ids")

    desc = parse_descriptor_lines(DESCRIPTORS)
    check(sorted(desc) == list(range(20, 203)), "descriptor ids")
    order = ID_ORDER.strip().rstrip(".").split()
    order = [n.strip("`") for n in order]
    check(len(order) == 183, "id order length %d" % len(order))
    for i, n in enumerate(order):
        check(desc[20 + i][0] == n, "id %d: %s / %s" % (20 + i, desc[20 + i][0], n))
    contacts = contacts_from_list(CONTACT_LIST)
    for i, n in enumerate(contacts):
        check(desc[20 + i][0] == n, "contact %d: %s" % (20 + i, n))
    check(len(contacts) == 35, "contact count")

    # id classes and the category byte of the class code
    cat = {"bit contacts": 0, "compare contacts": 0, "coils": 1, "boxes": 2}
    for cls, (lo, hi, names) in ranges.items():
        if cls in cat:
            for i in range(lo, hi + 1):
                check(desc[i][4] >> 8 == cat[cls], "category of %d" % i)
            first = re.findall(r'"([^"]+)"', names)
            if first:
                check(desc[lo][0] == first[0] and desc[hi][0] == first[-1], "class ends %s" % cls)
    check(ranges["bit contacts"][:2] == (20, 28) and ranges["boxes"][:2] == (76, 202), "class ranges")

    kinds_named = kinds_from_named(KINDS_NAMED)
    kind_ids = {v[0]: k for k, v in kinds_named.items()}
    groups = parse_group_lines(GROUPS)
    check(len(groups) == 183, "group members %d" % len(groups))
    for i in range(20, 203):
        name, inputs, kinds, wiring, cls = desc[i]
        g = groups.get(name)
        check(g is not None, "no group for %s" % name)
        if g:
            check(g[0] == cls, "class of %s" % name)
            check(g[1] == [kind_ids[k] for k in kinds], "operand kinds of %s" % name)
    multi = {n: d[1] for n, d in ((d[0], d) for d in desc.values()) if d[1] != 1}
    check(multi == {"SR": 2, "RS": 2, "CTU": 2, "CTD": 2, "TONR": 2, "SR_B": 2, "CTUD": 3},
          "multi-row boxes %s" % multi)
    check({d[0] for d in desc.values() if d[3] == 2} == {"NEXT", "SCRE", "MCR", "LBL", "LSCR"},
          "wiring kind 2")
    check({d[0] for d in desc.values() if d[3] == 3} == {"NOP"}, "wiring kind 3")

    texts = {int(n): t for n, t in re.findall(r'(\d+) "([^"]*)"', DESCRIPTIONS)}
    check(sorted(texts) == list(range(20, 203)), "description ids")

    t1 = optypes_from_bullets(OPTYPES_BULLETS)
    t2 = optypes_from_codes(OPTYPES_CODES)
    t3 = optypes_from_classes(OPTYPES_CLASSES)
    check(t1 == t2 == t3, "operand type names differ")
    check(sorted(t1) == list(range(53)), "operand type ids")
    type_ids = {v: k for k, v in t1.items()}

    kinds_words = kinds_from_words(KINDS_WORDS, t1)
    kinds_plain = kinds_from_named(KINDS_PLAIN)
    check(kinds_named == kinds_plain, "kind tables with names differ")
    for k, (name, dt, types) in kinds_named.items():
        words = kinds_words[k]
        if k == 29:
            # The word table sums kind 29 up as "every area from I to &C"; the named
            # lists leave out Tcur and Ccur, which have no text form of their own.
            words = (words[0], [t for t in words[1] if t not in ("Tcur", "Ccur")])
            check(len(types) == 44, "kind 29 holds 44 types")
        check(words == (dt, types), "kind %d against the word table" % k)
    check(sorted(kinds_named) == list(range(30)), "kind ids")

    forms = il_forms(IL_FORMS)
    check(sorted(forms) == list(range(20, 53)), "contact forms")

    ops = numbered_plain(OPCODES_PLAIN)
    check(ops == numbered_quoted(OPCODES_QUOTED), "opcode listings differ")
    check(len(ops) == 190, "opcode count")
    flat = re.findall(r'"([^"]+)"', VARIANTS_QUOTED)
    vg = variant_groups(VARIANT_GROUPS)
    from_groups = []
    for first, names in vg:
        check(first == len(from_groups), "variant group %s starts at %d" % (names[0], first))
        from_groups += names
        check(len({base_of(n) for n in names}) == 1, "variant group %s" % names)
    check(from_groups == flat, "variant listings differ")
    check(len(flat) == 462, "variant count")
    check([base_of(n[0]) for _, n in vg] == ops, "variant groups follow the opcode order")

    if FAILURES:
        for f in FAILURES:
            print("MISMATCH:", f, file=sys.stderr)
        return 1

    out = ["[elements]"]
    for i in range(20):
        out.append("%d %s" % (i, a[i]))
    for i in range(20, 203):
        out.append("%d %s" % (i, desc[i][0]))
    out.append("[descriptors]")
    for i in range(20, 203):
        name, inputs, kinds, wiring, cls = desc[i]
        ks = ",".join(str(kind_ids[k]) for k in kinds) or "-"
        out.append("%d %s inputs=%d kind=%d class=0x%03X operands=%s" % (i, name, inputs, wiring, cls, ks))
    out.append("[descriptions]")
    for i in range(20, 203):
        out.append("%d %s" % (i, texts[i]))
    out.append("[optypes]")
    for i in range(53):
        out.append("%d %s" % (i, t1[i]))
    out.append("[kinds]")
    for k in range(30):
        name, dt, types = kinds_named[k]
        out.append("%d %s %d %s" % (k, name, dt, ",".join(str(type_ids[t]) for t in types)))
    out.append("[ilforms]")
    for i in range(20, 53):
        out.append("%d %s %s %s" % ((i,) + forms[i]))
    out.append("[opcodes]")
    for i, n in enumerate(ops):
        out.append("%d %s" % (i, n))
    out.append("[variantgroups]")
    for first, names in vg:
        out.append("%d %s" % (first, ",".join(names)))
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
