// The device-model loader: reads one model description (INI text packed as
// .datz) into MachineComm and the tag-hash setting, and tells which blocks a
// category offers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/string.h>

// Loads the model of a device type. False, with the previous model kept, when
// the series list has no such type (logged as a "config file error" line), its
// file cannot be read, or a section of it appears twice (a "config file error"
// message naming the file and the section).
bool cfgMachine_LoadModel(const wxString& type);

// Writes the loaded model's identity into the live image and the product block
// (a step of each load).
void DevParam_ApplyModel();
// The product identity record (pd.devop) of the loaded model into 100 bytes.
void DevParam_PdFillDevop(uint8_t* buffer);

// One entry per sub-block of a category.
struct CatBlockEntry {
    uint32_t blockId = 0;
    int32_t count = 0;
    uint32_t spare = 0;
};

struct CatBlockList {
    uint32_t callerWord = 0;
    CatBlockEntry entries[16];
};

bool cfgMachine_CatBlocks(int category, CatBlockList& list);
bool cfgMachine_CatBlocksAll(int category, CatBlockList& list);

// The model text as INI: byte-order mark, else UTF-8, else CP936. Null when a
// section appears twice (the file-config class cannot hold that); `repeated`,
// when given, then receives the section's name.
std::unique_ptr<wxFileConfig> cfgMachine_ParseModelText(const std::string& text, wxString* repeated = nullptr);
// The first section header of an INI text that names a section an earlier
// header named, as the file-config class reads headers (escapes removed, the
// path made absolute, case ignored); empty when each section appears once.
wxString cfgMachine_RepeatedSection(const wxString& text);
// /NAME/Device, or /NAME/PlcCore when that is empty.
wxString cfgMachine_DeviceNameOf(wxFileConfig& ini);

// Key readers of the model text: a missing key, or a number key that is not a
// whole decimal number, gives the default.
int ModelIni_Int(wxFileConfig& ini, const wxString& key, int def);
wxString ModelIni_Text(wxFileConfig& ini, const wxString& key, const wxString& def = wxString());
// A count bounded to low..high; a value outside is reported with the caption
// "config file error" naming the key, and the bound is used.
int ModelIni_Bounded(const wxString& key, int value, int low, int high);
// The end of a numbered key list "<group>/<prefix>0" .. "<prefix><count - 1>":
// `count`, but no further than one past the highest such key of the group, so
// a huge count reads no keys that are not there.
int ModelIni_ListedEnd(wxFileConfig& ini, const wxString& group, const wxString& prefix, int count);
// "config file error" message box.
void ModelIni_ErrorBox(const wxString& text);
// "config file error" line in the log.
void ModelIni_LogError(const wxString& text);
// "config file error" message box: the model or catalogue file `path` names
// `section` twice and is not used.
void cfgMachine_TellRepeatedSection(const wxString& path, const wxString& section);

// The section readers, in load order.
struct MachineComm;
struct MachineEn;
struct McuCfg;
struct CommSection;
struct EmailCfg;
struct SoeCfg;
struct DlogCfg;
struct DlogDef;
void ConfiglMachineInit_machine(wxFileConfig& ini, MachineEn& section);
void ConfiglMachineInit_mcu(wxFileConfig& ini, McuCfg& section);
void ConfiglMachineInit_comm(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_email(wxFileConfig& ini, EmailCfg& section);
void ConfiglMachineInit_soe(wxFileConfig& ini, SoeCfg& section);
void ConfiglMachineInit_dlogfs(wxFileConfig& ini, DlogCfg& section);
// Items 0, 1 and 2 of one "/DLOGFS/dlog%d" value: the trigger modes (split at
// "@", at most 4), the time marks and the file modes (split at ",", at most 3),
// appended after what the definition already counts.
void DlogDef_ReadTriggers(DlogDef& def, const wxString& item);
void DlogDef_ReadMarks(DlogDef& def, const wxString& item);
void DlogDef_ReadModes(DlogDef& def, const wxString& item);
// Reads /rom_map/: the block ids of the listed names in order (0 for a name no
// block has) into RomMapList().
void cfgMachine_ReadRomMapList(wxFileConfig& ini);

// Tests see the steps of a load in order ("MACHINE", "MCU", ...).
using ModelLoadTrace = void (*)(const char* step);
// Installed with InstallModelLoadTrace (config/InstallPoints.h).
