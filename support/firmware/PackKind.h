// Section kinds of firmware images and ROM packages. A kind byte holds the main kind in
// its high five bits and the sub-kind in its low three bits. Sections of the data main
// kinds (image_Plc, image_Rtu) name their sub-kind from the data table, all others from
// the memory table. Names are compared exactly, case included.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t kPackKindUnknown = 255;  // main code of a name outside the table
constexpr uint8_t kPackKindMainMask = 0xF8;
constexpr uint8_t kPackKindSubMask = 0x07;

constexpr uint8_t kPackKindRom = 0;
constexpr uint8_t kPackKindS19Exe = 8;
constexpr uint8_t kPackKindExe = 16;
constexpr uint8_t kPackKindIap = 24;
constexpr uint8_t kPackKindApp = 32;
constexpr uint8_t kPackKindPlc = 40;
constexpr uint8_t kPackKindRtu = 48;

// Data sub-kinds.
constexpr uint8_t kPackSubPrg = 0;
constexpr uint8_t kPackSubSrc = 1;
constexpr uint8_t kPackSubParam = 2;
constexpr uint8_t kPackSubUnknown = 8;  // PackKind_DataSubCode of an unlisted name

// Main code of a main-kind name ("image_Plc" -> 40); 255 for null, empty or unlisted.
uint8_t PackKind_MainCode(const char* name);
// Name of a main code; "image_Unkonw" for any other value.
const char* PackKind_MainName(uint8_t code);

// Data table: "prg" 0, "src" 1, "param" 2; "Data_Unkonw" outside it.
const char* PackKind_DataSubName(uint8_t sub);
// Memory table: "code" 0, "e2rom" 1; "Mem_Unkonw" outside it.
const char* PackKind_MemSubName(uint8_t sub);
// Code of a data-table name; 8 for null or unlisted names.
uint8_t PackKind_DataSubCode(const char* name);

// True for the main kinds whose sections use the data table (40 and 48).
bool PackKind_IsData(uint8_t kind);
// Sub-kind name of a kind byte, from the table its main kind uses.
const char* PackKind_SubName(uint8_t kind);
// "main,sub" of a kind byte, for example 42 -> "image_Plc,param".
std::string PackKind_Text(uint8_t kind);
