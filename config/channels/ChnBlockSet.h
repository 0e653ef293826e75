// The blocks of one channel as one set: the channel record with its route
// entry, DNS/IP entry and command group, read in the order the pages load them
// and written in the order they save them, all or nothing. Also the clipboard
// record that carries a whole TCP channel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/channels/ChnRecords.h"
#include "config/channels/MbmCmd.h"

struct ChnDesc;
struct DevParamOpReq;

enum class ChnKind { Uart, Tcp };

// Where a channel's blocks are: its index and the numbers of its description.
struct ChnPlaces {
    ChnKind kind = ChnKind::Tcp;
    int index = 0;   // channel index (block index byte)
    int route = -1;  // gateway table number g
    int dns = -1;    // DNS/IP table index d
    int group = -1;  // command group c; only 0 to 15 are used
    int id = 255;    // channel id, the owner of its command group

    static ChnPlaces Of(ChnKind kind, int index, const ChnDesc& desc);
    bool HasGroup() const { return group >= 0 && group < 16; }
    // The serial channel keeps no DNS/IP entry.
    bool HasDns() const { return kind == ChnKind::Tcp && dns >= 0; }
    bool HasRoute() const { return route >= 0; }
    size_t RecordBytes() const { return kind == ChnKind::Tcp ? TcpChn_RecordBytes : UartChn_RecordBytes; }
};

struct ChnBlockSet {
    std::array<uint8_t, TcpChn_RecordBytes> record{}; // the first 6 bytes for a serial channel
    std::array<uint8_t, Route_EntryBytes> route{};
    std::array<uint8_t, DnsIp_EntryBytes> dns{};
    std::vector<uint8_t> group = std::vector<uint8_t>(ChnGroup_Bytes, 0);

    ChnBlockSet();
    // True when the record's protocol writes the route entry (a gateway mode
    // with table of the channel's kind).
    static bool UsesRoute(ChnKind kind, uint8_t proto);
};

// The image the set goes through: a parameter image reached by block
// operations. Tests derive to watch or refuse operations.
class ChnBlockImage
{
public:
    explicit ChnBlockImage(uint8_t* image);
    virtual ~ChnBlockImage() = default;
    virtual bool Operate(DevParamOpReq& req);
    uint8_t* image() const { return image_; }

private:
    uint8_t* image_;
};

// Route entry (g set), DNS/IP entry (d set, else 34 zero bytes), record, then
// the command group (c 0..15). Any failed read fails the whole read; the set is
// then left as it was.
bool ChnBlockSet_Read(ChnBlockImage& image, const ChnPlaces& places, ChnBlockSet& set);
// Record, route entry (g set and a gateway mode with table), DNS/IP entry (d
// set), command group (c 0..15). The group's fit in the command area is checked
// before anything is written; should a write still fail, the blocks written
// before are put back from copies read first, and the write fails.
bool ChnBlockSet_Write(ChnBlockImage& image, const ChnPlaces& places, const ChnBlockSet& set);
// The same for the companion blocks named here only (a paste writes the parts
// the pasted data carries); the record is always written.
struct ChnWriteParts {
    bool route = true;
    bool dns = true;
    bool group = true;
};
bool ChnBlockSet_WriteParts(ChnBlockImage& image, const ChnPlaces& places, const ChnBlockSet& set,
                            const ChnWriteParts& parts);

// ---- clipboard records of a whole channel ----------------------------------

constexpr size_t ChnClip_Bytes = 8284;     // a TCP channel
constexpr size_t UartClip_Bytes = 8244;    // a serial channel
constexpr uint32_t ChnClip_Kind = 1;

struct ChnClipRecord {
    int32_t route = -1; // g of the source channel, -1 none
    int32_t dns = -1;   // d, -1 none
    int32_t group = -1; // c, -1 none or 16 and more
    ChnBlockSet blocks;
};

// The record of a channel's set, of the channel's kind; a group number of 16
// or more is stored as -1. A serial record carries no DNS/IP entry.
std::vector<uint8_t> ChnClip_Encode(const ChnPlaces& places, const ChnBlockSet& set);
// Checks data before anything is used: exactly the kind's size (8,284 bytes
// for a TCP channel, 8,244 for a serial one), kind 1, the size field, indexes
// in their ranges, and a present group of at most 8,192 bytes whose count
// agrees with its length for the record's protocol.
bool ChnClip_Decode(ChnKind kind, const uint8_t* data, size_t length, ChnClipRecord& out);
inline bool ChnClip_Decode(const uint8_t* data, size_t length, ChnClipRecord& out)
{
    return ChnClip_Decode(ChnKind::Tcp, data, length, out);
}
