// The device parameter image: one process-wide 48,704-byte image of the whole
// device configuration, its reference copy and the product block beside it.
// The layout is also the layout of .cfg files and of the configuration block of
// project files, so every offset below is a file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

// Regions of the image, in image order.
namespace DevParamRegion {
constexpr size_t Mcu = 0x0000, McuBytes = 142;
constexpr size_t Com = 0x008E, ComBytes = 10806;
constexpr size_t Email = 0x2AC4, EmailBytes = 556;
constexpr size_t Dlog = 0x2CF0, DlogBytes = 1664;
constexpr size_t Soe = 0x3370, SoeBytes = 156;
constexpr size_t BaseIO = 0x340C, BaseIOBytes = 2612;
constexpr size_t Tag = 0x3E40, TagBytes = 32768;
} // namespace DevParamRegion

constexpr size_t DevParam_ImageBytes = 48704;
constexpr size_t DevParam_ProductBytes = 100;

// Categories of a block id (bits 16-31).
namespace DevCat {
enum : uint32_t {
    Product = 0,
    Mcu = 1,
    Public = 2,
    Com = 3,
    Email = 4,
    Soe = 5,
    Dlog = 6,
    ExtIo = 7,
    Board = 8,
    BaseIO = 9,
    Tags = 10,
    Count = 11
};
}

// The sub-block of the category's live state page.
constexpr uint32_t DevSub_State = 0x0F;

constexpr uint32_t DevParam_Id(uint32_t category, uint32_t sub, uint32_t index = 0)
{
    return category << 16 | (sub & 0xFF) << 8 | (index & 0xFF);
}
constexpr uint32_t DevParam_Category(uint32_t id) { return id >> 16; }
constexpr uint32_t DevParam_Sub(uint32_t id) { return (id >> 8) & 0xFF; }
constexpr uint32_t DevParam_Index(uint32_t id) { return id & 0xFF; }

// Block ids (index byte 0).
namespace DevBlk {
enum : uint32_t {
    PdName = 0x00100,
    PdDevop = 0x00200,
    McuMcu = 0x10000,
    McuRetentive = 0x10100,
    McuInputFilter = 0x10200,
    McuOutFreeze = 0x10300,
    McuPls = 0x10400,
    McuBackg = 0x10500,
    McuPwd = 0x10600,
    McuState = 0x10F00,
    ComUart = 0x30000,
    ComTcpHw = 0x30100,
    ComTcp = 0x30200,
    ComDnsIpTbl = 0x30400,
    ComRouterTbl = 0x30500,
    ComMbmCmd = 0x30600,
    ComState = 0x30F00,
    EmailSend = 0x40000,
    EmailFoot = 0x40100,
    EmailTo = 0x40200,
    SoeDi = 0x50000,
    SoeAi = 0x50100,
    DlogFs = 0x60000,
    BaseIODi = 0x90000,
    BaseIODo = 0x90100,
    BaseIOAi = 0x90200,
    BaseIONtc = 0x90300,
    BaseIOAo = 0x90400,
    TagBlock = 0xA0000
};
}

// One row of the block table: where a block lies and how many instances it has.
struct DevBlockInfo {
    uint32_t id;       // index byte 0
    const char* name;  // sub-block name of the block
    uint32_t offset;   // image offset of instance 0 (product block: offset in it)
    uint32_t size;     // bytes of one instance
    uint32_t room;     // instances
    bool inImage;      // false: the product block, or no storage at all
};

// The block table in the order of the image; `count` receives its length.
const DevBlockInfo* DevParam_BlockTable(size_t& count);
// The row of a block id (index ignored), or null.
const DevBlockInfo* DevParam_FindBlock(uint32_t id);

// The 24 sub-block names with their block ids.
struct SubBlockName {
    const char* name;
    uint32_t id;
};
const SubBlockName* DevParam_SubBlockNames(size_t& count);
// The block id of a sub-block key name (ignoring case), 0 when none.
uint32_t SubBlock_IdByKeyName(const wxString& keyName);

// Fixed places inside blocks.
namespace DevOfs {
constexpr size_t TcpHwHostName = 22;     // host-name text in com.TcpHw
constexpr size_t TcpHwHostNameBytes = 15;
constexpr size_t TcpHwHostNameEnd = 37;  // its zero
constexpr size_t UartBaud = 1;           // low 4 bits: baud-rate index
constexpr size_t PdName = 0;             // product name, char[36]
constexpr size_t PdNameBytes = 36;
constexpr size_t PdStars = 36;           // "****" in a filled record
constexpr size_t PdFilled = 40;          // 1 in a filled record
constexpr size_t PdCmdGroup = 44;
constexpr size_t PdCmdRomSize = 46;
constexpr size_t PdUartCount = 48;
constexpr size_t PdTcpCount = 49;
constexpr size_t PdRouterTbls = 50;
constexpr size_t PdDnsGroup = 51;
constexpr size_t PdDlogCount = 52;
} // namespace DevOfs

// The process-wide records: image, reference copy, product block, the shared
// key and operation-name texts and the two scratch buffers of the block
// operations. Everything is used on the GUI thread only.
class CDevParamStore
{
public:
    uint8_t S_DevParam[DevParam_ImageBytes];
    uint8_t reference[DevParam_ImageBytes];
    uint8_t product[DevParam_ProductBytes];
    wxString keyText;
    wxString opName;
    uint8_t groupScratch[4 + 8192];
    uint8_t soeAiScratch[144];

    CDevParamStore() { Reset(); }
    // Everything back to zero and empty, as at program start (tests).
    void Reset();
};

CDevParamStore& DevParamStore();
inline uint8_t* DevParam_LiveImage() { return DevParamStore().S_DevParam; }
inline uint8_t* DevParam_RefImage() { return DevParamStore().reference; }
inline uint8_t* DevParam_ProductBlock() { return DevParamStore().product; }

// Key texts of a block id.
void DevParam_MakeKey(uint32_t id, wxString* out);
const wxString& DevParam_KeyName(uint32_t id);
void DevParam_MakeHashKey(uint32_t id, wxString& out);
const wxString& DevParam_HashKeyName(uint32_t id);

bool DevParam_CanCopy(uint32_t id);
inline int DLog_RecordLen(int items) { return 6 * items + 8; }

// Product block (DevParam_PdFillDevop, which fills it from the loaded model,
// is the model loader's).
wxString DevParam_PdName();
bool DevParam_PdIsStarred();
