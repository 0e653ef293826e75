// What the simulated controller answers: the standard Modbus codes on a small
// register map, and the family's own codes (SimController.cpp) on the
// controller's state.
#pragma once

#include "tests/comm/sim/SimFrames.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ctrlsim {

// The controller's side of the family's protocol.
struct ControllerState {
    // Handshake answer: its first letter, the link mode its second letter announces,
    // and whether its check byte is wrong.
    uint8_t answerKind = 'K';
    int linkMode = 0;
    bool wrongAnswerByte = false;
    // Device information and run status.
    uint8_t model = 8;
    uint8_t identity[12] = {0x4B, 0x56, 0x31, 0x30, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39};
    uint8_t lock = 0x03;       // bit 0 transfer free, bit 1 debug free
    bool universal = false;    // the 'U' mark: takes any project model
    uint8_t runState = 0;      // 1 running, 0 stopped
    uint8_t scanTime[3] = {0, 3, 7};  // run status bytes 0, 5 and 6
    // A mode switch shows in the run status only after this many status reads.
    int runSwitchDelay = 0;
    int pendingRunState = -1;
    int switchCountdown = 0;
    // The online password; answers to it carry another identity when set.
    std::string password = "KV000001";
    // The password held as the user password page stores it: only its scrambled
    // form (comm/modbus/ParamPassword.h) is accepted.
    bool passwordAsStored = false;
    bool foreignPasswordAnswer = false;
    int passwordAttempts = 0;
    bool lastPasswordOk = false;
    // Information block (100 bytes, the name from byte 44), extended status, source header.
    uint8_t info[100] = {};
    uint8_t extStatus[28] = {};
    uint8_t sourceHead[16] = {};
    std::vector<int> erased;
    // Erase codes and transfer areas whose requests are refused (exception 4).
    std::set<int> refusedErases;
    std::set<int> refusedWriteAreas;
    int resets = 0;
    // RAM of the online changes and the monitor.
    std::vector<uint8_t> ram = std::vector<uint8_t>(32768, 0);
    // Single read and write by id: the parameter bytes by block id, ids refused,
    // and whether a read reply claims more bytes than it carries.
    std::map<uint32_t, Bytes> params;
    std::set<uint32_t> refused;
    bool shortSingleReply = false;

    // Memory areas of the transfers (0 program, 4 source, 5 and 6 parameters,
    // 10 and 11 the uploaded sources): bytes, the total their header announced, its tag.
    struct Area {
        Bytes bytes;
        int declared = -1;
        std::string tag;
    };
    std::map<int, Area> areas;
    // How the program area is being written: padded (after its area header) or
    // complemented (after "Inii"); a padding byte that was not a capital letter.
    enum class ProgramForm { None, Padded, Complemented } programForm = ProgramForm::None;
    bool badPadding = false;
    // The tags of the configuration sequence in order, and the type name of "cfg0".
    std::vector<std::string> tags;
    std::string cfgTypeName;

    // Device parameter blocks by id (pieces of 128 bytes at their offsets), the
    // operations refused (id, operation), write statuses other than 0, and ids
    // whose replies carry another id.
    std::map<uint32_t, Bytes> blocks;
    std::set<std::pair<uint32_t, uint8_t>> refusedOps;
    std::map<uint32_t, uint8_t> writeStatus;
    std::set<uint32_t> foreignIdReplies;
    // The I/O module debug block (0x90F00): memory areas by their two-letter tag
    // ("AI" is 'A' | 'I' << 8), read and written from address x unit size; a tag
    // not set here uses the block's own bytes. Units: "x." bits (of the "xB"
    // area's bytes unless the bit tag is set), "xB" bytes, the double-word tags
    // 4 bytes, the others 2. Faults: ioEchoSkew is added to the
    // echoed address (a reply about other data), ioReplyShortBy bytes of a read's
    // data are left out.
    std::map<uint16_t, Bytes> ioAreas;
    int ioEchoSkew = 0;
    size_t ioReplyShortBy = 0;
    // The last clock request (0x09) and the FIFOs (0x18) by address, 12-byte records.
    Bytes clock;
    std::map<uint16_t, std::vector<Bytes>> fifos;
    // With eventsPaged, 0x18 reads `events` from the request's start index, 20 a
    // page; eventsEndless answers every read with a full page.
    bool eventsPaged = false;
    bool eventsEndless = false;
    std::vector<Bytes> events;
    // Run status bytes 8-19 (scan times, voltage, clock of the live state page).
    uint8_t statusTail[12] = {};

    // The firmware download: the device's IAP job, its firmware memory and two
    // information texts (SimIap.cpp).
    struct IapModel {
        uint8_t state = 0;    // 2 in IAP mode
        uint8_t job = 0;
        uint8_t busy = 0;
        uint8_t percent = 0;
        uint8_t nextJob = 5;  // the job the next open gets
        int step = 40;        // percent an operation advances per status read
        Bytes memory;         // firmware memory
        std::string info[2];
        // A fault that hits operation number faultAt (0 the erase, 1 the first block ...).
        enum class Fault { None, PercentAbove100, JobSwitch, LeaveIap, NeverConfirm } fault = Fault::None;
        int faultAt = -1;
        int operations = 0;
        Fault current = Fault::None;
        std::vector<int> modes;                              // modes set, in order
        std::vector<std::pair<uint32_t, size_t>> writes;     // offset and length of each block
        int erases = 0;
        int statusReads = 0;
    } iap;
    // The SD card: daily files by date key in month folders under `root`
    // (root + "20yymm\yymmdd"); listing by path pages by itself (SimSdCard.cpp).
    struct SdCardModel {
        std::map<uint32_t, Bytes> files;
        std::string root = "M0:\\SimCtrl\\";
        std::string cursorDir;
        size_t cursor = 0;
        bool endlessPages = false;   // every list page is full and moves on
        bool stuckPosition = false;  // full pages whose next position does not move
        std::set<uint32_t> undeletable;
        std::vector<std::pair<uint8_t, std::vector<uint32_t>>> copies;  // mode and keys of each copy request
        // Reads: the next busyReads answer "busy" (exception 6); after readsBeforeCut
        // answered reads every read fails (exception 4); readLimit > 0 answers at
        // most that many bytes; readOverrun answers one byte more than asked.
        int busyReads = 0;
        int readsBeforeCut = -1;
        int readLimit = 0;
        bool readOverrun = false;
        int readsAnswered = 0;
        std::string PathOf(uint32_t key) const;
    } sd;

    ControllerState();
    Bytes DeviceInfo() const;
    Bytes RunStatus() const;
};

class Device
{
public:
    static constexpr int kMapSize = 10000;

    Device();

    // Answers one request PDU; false when the request gets no answer at all.
    bool Handle(const Bytes& pdu, Bytes& reply);

    uint8_t station() const { return station_; }
    void setStation(uint8_t s) { station_ = s; }

    // The controller's state, changed and read under the device's lock.
    void Update(const std::function<void(ControllerState&)>& change);
    ControllerState State();

    // The register map: holding register a starts as (3a + 1) & 0xFFFF, input
    // register a is a ^ 0x5A5A, coil a starts as (a % 3 == 0), discrete input a is a % 2.
    uint16_t holding(int a);
    void setHolding(int a, uint16_t v);
    bool coil(int a);
    void setCoil(int a, bool on);
    static uint16_t InputRegister(int a) { return static_cast<uint16_t>(a ^ 0x5A5A); }
    static bool DiscreteInput(int a) { return a % 2 != 0; }

private:
    bool Standard(const Bytes& q, Bytes& r);
    bool Family(const Bytes& q, Bytes& r);
    bool Control(const Bytes& q, Bytes& r);
    bool SingleById(const Bytes& q, Bytes& r);
    bool BlockRead(const Bytes& q, Bytes& r);
    bool BlockWrite(const Bytes& q, Bytes& r);
    bool DeviceBlock(const Bytes& q, Bytes& r);
    bool Iap(const Bytes& q, Bytes& r);
    bool FileSystem(const Bytes& q, Bytes& r);

    std::mutex mx_;
    uint8_t station_ = 1;
    std::array<uint16_t, kMapSize> holding_ {};
    std::array<uint8_t, kMapSize> coils_ {};
    ControllerState ctl_;
};

// An exception reply: function | 0x80, code.
Bytes Exception(uint8_t function, uint8_t code);

} // namespace ctrlsim
