// The loaded device model: one process-wide record, rewritten by each model
// load and only read otherwise. All counts are 0 and all texts empty until the
// first load.
#pragma once

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

constexpr int Chn_UartRoom = 8;
constexpr int Chn_TcpRoom = 64;
constexpr int Chn_Positions = Chn_UartRoom + Chn_TcpRoom;
constexpr int Mcmd_GroupRoom = 16;
constexpr int Mcmd_DataRoom = 8192;
constexpr int Email_ToRoom = 6;
constexpr int Soe_DiRoom = 12;
constexpr int Soe_AiRoom = 32;
constexpr int Dlog_Room = 16;
constexpr int Dlog_ObjectRoom = 16;
constexpr int RomMapList_Room = 200;

// One channel description (serial or TCP).
struct ChnDesc {
    int id = 0;
    wxString name;
    wxArrayString protocols;
    int rTbl_Idx = -1;
    int dsn_Idx = -1;
    int baudCount = 0;
    int baudDefault = -1;
    int mcmd_Idx = -1;
    bool hasMbm = false;
    bool hasUart2Tcp = false;
    bool hasPxmMaster = false;
    int pos = -1;
};

// One enable per parameter category.
struct MachineEn {
    int MCU_EN = 0;
    int PUBLIC_EN = 0;
    int COMM_EN = 0;
    int EMAIL_EN = 0;
    int SOE_EN = 0;
    int DLOGFS_EN = 0;
    int BASEIO_EN = 0;
    int IO_EN = 0;
    int BOARD_EN = 0;
};

// Controller items in sub-block order 0, 1, 2, 3, 6.
enum McuItem { McuItem_Mcu, McuItem_Retentive, McuItem_InFillter, McuItem_OutFreeze, McuItem_Secret, McuItem_Count };

struct McuCfg {
    int force[McuItem_Count] = {};
    int view[McuItem_Count] = {};
    int value[McuItem_Count] = {};
    int state = 0;
    int sysVoltageMin = 0;
    int sysVoltageMax = 0;
    int voltageUnit = 0; // 0 volts, 1 tenths of a volt
};

// Communication section.
struct CommSection {
    wxArrayString view_protocol;
    int posNext = 0;
    int uartCount = 0;
    int tcpCount = 0;
    ChnDesc uart[Chn_UartRoom];
    ChnDesc tcp[Chn_TcpRoom];
    int lenDns = 0;
    int eNetHw = 0;
    int routerTbls = 0;
    int dnsGroup = 0;
    const void* RouterTblOwner[Chn_TcpRoom] = {};
    int cmdGroup = 0;
    int cmd_romSize = 0;
    int Tcp_Upxn_dcMax = 0;
    wxString upxEs[8];
    wxArrayString upxNProtocol;
    wxArrayString upxNUid;
    wxArrayString upxNfmt;
    int state = 0;
};

// A choice "name,lowest,highest" of a trigger mode.
struct TriggerMode {
    wxString name;
    int lowest = 0;
    int highest = 0;
};

// A choice "name,value" (digital event areas).
struct NamedCount {
    wxString name;
    int value = 0;
};

// A choice "name,step,limit" (analogue event areas).
struct NamedStepLimit {
    wxString name;
    int step = 0;
    int limit = 0;
};

// E-mail section.
struct EmailCfg {
    int viewEn = 0;
    int emailEn = 0;
    int lenService = 0;
    int lenName = 0;
    int lenPassword = 0;
    int lenFrom = 0;
    int lenFoot = 0;
    int LenToAddr = 0;
    int toCount = 0;
    int triggerCount = 0;
    TriggerMode triggers[4];
    wxString eventSources[8];
    int state = 0;
};

// Event-record section.
struct SoeCfg {
    int view_diEn = 0;
    int view_aiEn = 0;
    int dien = 0;
    int aien = 0;
    int diChannelCount = 0;
    int aiChannelCount = 0;
    int state = 0;
    int diAreaCount = 0;
    NamedCount diAreas[12];
    int aiAreaCount = 0;
    NamedStepLimit aiAreas[3];
};

// One data log of the data-log section.
struct DlogDef {
    int triggerCount = 0;
    TriggerMode triggers[4];
    int markCount = 0;
    wxString marks[3];
    int modeCount = 0;
    wxString modes[3];
    int maxObjects = 0;
};

// Data-log section.
struct DlogCfg {
    int viewEn = 0;
    int count = 0;
    DlogDef dlog[Dlog_Room];
    int state = 0;
};

// Tag-hash setting of the model.
struct TagHashCfg {
    int enabled = 0;
    int size = 0;
};

// Base I/O section: the titles of the four I/O pages and the cards and
// channels the model describes (after a load: the ones taken).
struct BaseIoCfg {
    wxString diname;
    wxString doname;
    wxString ainame;
    wxString aoname;
    int DICards = 0;
    int DOCards = 0;
    int AIChns = 0;
    int AOChns = 0;
    int state = 0;
};

struct MachineComm {
    wxString deviceName;     // the memory-map name and controller-core identity
    wxString deviceTypeName; // the type the model was loaded for
    int downAllEn = 0;
    MachineEn machine;
    McuCfg mcu;
    CommSection comm;
    EmailCfg email;
    SoeCfg soe;
    DlogCfg dlogfs;
    BaseIoCfg baseio;
};

// The parameter blocks of the model's rom_map group, in order.
struct RomMapListRec {
    int32_t count = 0;
    uint32_t ids[RomMapList_Room] = {};
};

// The process-wide records of the loaded model.
MachineComm& cfgMachine();
RomMapListRec& RomMapList();
TagHashCfg& cfgMachine_TagHash();
// The `size` of the tag-hash setting.
int cfgMachine_TagHashSize();
// Back to the empty state of program start (tests).
void cfgMachine_Reset();

// The counts of the model as the parameter blocks may use them: each bounded to
// the room its block has, negative values taken as 0.
namespace ModelCount {
int Bounded(int value, int room);
inline int CmdGroup() { return Bounded(cfgMachine().comm.cmdGroup, Mcmd_GroupRoom); }
inline int CmdRomSize() { return Bounded(cfgMachine().comm.cmd_romSize, Mcmd_DataRoom); }
inline int ToCount() { return Bounded(cfgMachine().email.toCount, Email_ToRoom); }
inline int DiChannels() { return Bounded(cfgMachine().soe.diChannelCount, Soe_DiRoom); }
inline int AiChannels() { return Bounded(cfgMachine().soe.aiChannelCount, Soe_AiRoom); }
int DlogMaxObjects(int log);
} // namespace ModelCount
