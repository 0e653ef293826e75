// Memory and tag address strings: the address texts users give their tags
// (VW100, V10.3, SM1.5, AIW0, TSETW3, VB0[16]s, ...), checked, normalised for
// display and turned into the compact tag descriptor the device stores
// ("5v100": type code, area letter, address and dimensions), and back.
#pragma once

#include <string>
#include <wx/string.h>

// The nine address syntaxes, tried in this order.
enum MemRegExId {
    RegEx_t_bit,
    RegEx_t_bit_Array1,
    RegEx_t_bit_Array2,
    RegEx_bit,
    RegEx_bit_Array1,
    RegEx_bit_Array2,
    RegEx_bwd,
    RegEx_bwd_Array1,
    RegEx_bwd_Array2,
    RegEx_Count,
    RegEx_Error = -1
};

// Longest address once blanks are removed.
constexpr size_t MemString_MaxCompact = 127;

// 0: `address` becomes its display form and `descriptor` is set. -1: invalid;
// `address` is only trimmed and `descriptor` is left as it was.
int MemString_Parse(wxString& address, wxString& descriptor);
// The display text of a descriptor (UTF-8); empty for a code outside '0'..'k'
// or a type without a name.
std::string TagDesc_ToText(const char* descriptor);
// '0' + type index of a type name ("wu", "b0", ...); '/' for any other name.
char MemString_TypeCode(const std::string& typeName);
// Whether the area letter admits the type of the code character.
bool MemString_AreaTypeOk(char area, char code);
// The text without blanks; empty when longer than MemString_MaxCompact.
std::string MemString_Compact(const std::string& text);
// The syntax an aliased compact text matches, or RegEx_Error.
int MemString_Syntax(const std::string& compact);
