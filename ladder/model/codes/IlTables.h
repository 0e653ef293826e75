// Instruction-list tables: the mnemonics of a contact in its LD, AND and OR
// position, the opcode table of the byte-code targets and the variant table
// (with the forms inside MCS and SCRT sections) of the word-code target. The
// positions are instruction codes in controller images and never change.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

constexpr int IlOp_Count = 190;
constexpr int IlOpEx_Count = 462;

extern const char* const g_IlOpTable[IlOp_Count];
extern const char* const g_IlOpExTable[IlOpEx_Count];

// Mnemonic of a contact (element id 20..52) first in a branch, in series and in
// parallel; "" for any other id (the string compares have no row).
const char* IlName_LdForm(int id);
const char* IlName_AndForm(int id);
const char* IlName_OrForm(int id);

// A map from mnemonic to table position.
using IlNameMap = std::unordered_map<std::string, int>;

// The position stored for a name, by the rule the images rely on: a position of
// 0 belongs to "END" only, so any other name stored at 0, and "END" stored
// elsewhere, read as -1; a name not in the map reads as -1.
int NameIndex_Lookup(std::string_view name, const IlNameMap& map);

// Builds both name maps (they are also built on first use).
void IlOp_BuildNameHash();

// Opcode id 0..189 of a mnemonic (exact case), or -1.
int IlOp_OpcodeOf(std::string_view mnemonic);
// Variant index 0..461 of a mnemonic (exact case), or -1.
int IlOp_VariantOf(std::string_view mnemonic);

// The names the compiler and the generators use for the same two look-ups.
inline int IlOp_IdOf(std::string_view mnemonic) { return IlOp_OpcodeOf(mnemonic); }
inline int IlOpEx_IdOf(std::string_view mnemonic) { return IlOp_VariantOf(mnemonic); }
