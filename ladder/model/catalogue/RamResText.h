// The RAM-resource block as the project comment carries it ("RamRes={\n", one
// "key,value" line per key, "}\n"): key lookups, the link flags and the rewrite of
// the link line, the check of C output without a program head, and where the C
// output folder of the block lies.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// The opening line of a block.
inline const char* const RamRes_Mark = "RamRes={\n";
// The default block (the numeric sizes, mcu c_stm8s, no C folder, link 001000).
wxString RamRes_DefaultText();

// Link flags: C output is produced ("_c_out"), the image reserves a program head
// ("prghead"), and the options that put sections into the image (param, ApiOffRam,
// const, _RevByte, _DevPm).
constexpr uint32_t RamRes_COutFlag = 0x40;
constexpr uint32_t RamRes_PrgHeadFlag = 0x08;
constexpr uint32_t RamRes_SectionOptions = 0x37;

// Sets `value` to the text after "key," up to the next line feed; the key must
// start a line. `value` is unchanged when the key or the line feed is missing.
void RamRes_GetKeyValue(const wxString& key, wxString& value, const wxString& text);
// The link value read as binary; 0 when the key is missing or the value is not binary.
uint32_t RamRes_GetLinkFlags(const wxString& text);
// The link value reads and has the C-output flag.
bool RamRes_IsCOut(const wxString& text);
// Replaces everything from the link line on by "link," + eight digits + "\n}\n";
// a text without a link line gets the two lines appended.
void RamRes_SetLinkFlags(uint32_t flags, wxString& text);

// C output without a program head needs a project without subroutine and interrupt
// blocks and without section options. On failure `message` is "RamRes.c_n_Chk error".
bool RamRes_c_n_Chk(uint32_t flags, size_t subroutineAndInterruptBlocks, wxString& message);

// The C output folder of a block stays below the project folder: not absolute, no
// drive, and ".." never climbs above the start. Backslashes count as separators.
bool RamRes_IsCPathInside(const wxString& cpath);
// The folder for `cpath` below `projectFolder` (an empty cpath is the project folder
// itself), with "/" separators and without "." or ".." parts. False, and `folder`
// unchanged, for a cpath that RamRes_IsCPathInside refuses, a part that is not a
// plain name, or an empty project folder.
bool RamRes_ResolveCPath(const wxString& projectFolder, const wxString& cpath, wxString& folder);
