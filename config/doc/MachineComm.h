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
    int cmdGroup = 0;
    int cmd_romSize = 0;
    int state = 0;
};

// E-mail section.
struct EmailCfg {
    int viewEn = 0;
    int emailEn = 0;
    int toCount = 0;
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
};

// One data log of the data-log section.
struct DlogDef {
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

struct MachineComm {
    wxString deviceName;     // the memory-map name and controller-core identity
    wxString deviceTypeName; // the type the model was loaded for
    int downAllEn = 0;
    CommSection comm;
    EmailCfg email;
    SoeCfg soe;
    DlogCfg dlogfs;
};

// The process-wide records of the loaded model.
MachineComm& cfgMachine();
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
