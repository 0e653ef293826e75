/*
 * Carries one channel's record, route entry, DNS/IP entry and command group between a parameter
 * image and a ChnBlockSet, and between a set and a flat clipboard record. Block ids are built from
 * ChnPlaces, and reads and writes go through ChnBlockImage::Operate, so a derived image sees each
 * of them. A read fills a copy of the set and hands it over at the end. A write first lists its
 * steps, then saves the old bytes of each, then writes. Clipboard encoding and decoding share one
 * offset table per channel kind, so the two directions cannot drift apart.
 */
#include "config/channels/ChnBlockSet.h"

#include <cstring>

#include "config/channels/PxmCmd.h"

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/ChnWorkAreas.h"
#include "config/doc/model/MachineComm.h"
#include "support/bytes/ByteIO.h"

namespace {

// The index is cut to seven bits before it joins the block id, so index 128 would name the same
// block as index 0.
uint32_t RecordId(const ChnPlaces& p)
{
    return (p.kind == ChnKind::Tcp ? DevBlk::ComTcp : DevBlk::ComUart) | (static_cast<uint32_t>(p.index) & 0x7F);
}
// A number of -1 would become entry 255 here, which is why callers ask HasRoute, HasDns or
// HasGroup before using these ids.
uint32_t RouteId(const ChnPlaces& p) { return DevBlk::ComRouterTbl | (static_cast<uint32_t>(p.route) & 0xFF); }
uint32_t DnsId(const ChnPlaces& p) { return DevBlk::ComDnsIpTbl | (static_cast<uint32_t>(p.dns) & 0xFF); }
uint32_t GroupId(const ChnPlaces& p) { return DevBlk::ComMbmCmd | (static_cast<uint32_t>(p.group) & 0xFF); }

// The buffer is the target of a read (ap_r) and the source of a write (ap_w); it must be as large
// as the block named by the id.
bool Op(ChnBlockImage& image, uint32_t id, uint8_t op, uint8_t* buffer)
{
    DevParamOpReq req(id, op, buffer);
    return image.Operate(req);
}

// One block of a write: its id and the bytes to write.
struct WriteStep {
    uint32_t id;
    const uint8_t* bytes;
    size_t size;
};

} // namespace

ChnPlaces ChnPlaces::Of(ChnKind kind, int index, const ChnDesc& desc)
{
    ChnPlaces p;
    p.kind = kind;
    p.index = index;
    p.route = desc.rTbl_Idx;
    p.dns = desc.dsn_Idx;
    p.group = desc.mcmd_Idx;
    p.id = desc.id;
    return p;
}

ChnBlockSet::ChnBlockSet()
{
    ChnSel_Init(route.data());
    ChnMcmdBuf_Clear(group.data());
}

bool ChnBlockSet::UsesRoute(ChnKind kind, uint8_t proto)
{
    // Bit 0 is a mode bit and not part of the code, so 0x04 and 0x05 both count as mbsr.
    const uint8_t code = proto & 0xFE;
    if (kind == ChnKind::Uart)
        return code == ChnProto::mbsr;
    return code == ChnProto::mbsrTcp || code == ChnProto::mbsrZTcp;
}

ChnBlockImage::ChnBlockImage(uint8_t* image) : image_(image) {}

bool ChnBlockImage::Operate(DevParamOpReq& req) { return DevParam_Operate(image_, req); }

bool ChnBlockSet_Read(ChnBlockImage& image, const ChnPlaces& places, ChnBlockSet& set)
{
    // Starting from the caller's set keeps parts that are not read: without a route or group
    // number the old route or group bytes stay, while the DNS/IP entry and record are zeroed.
    ChnBlockSet got = set;
    if (places.HasRoute() && !Op(image, RouteId(places), DevOp::ap_r, got.route.data()))
        return false;
    got.dns.fill(0);
    if (places.HasDns() && !Op(image, DnsId(places), DevOp::ap_r, got.dns.data()))
        return false;
    // A serial record fills just the first six bytes, so the other four must be zeroed here or
    // they would keep old values.
    got.record.fill(0);
    if (!Op(image, RecordId(places), DevOp::ap_r, got.record.data()))
        return false;
    if (places.HasGroup()) {
        ChnMcmdBuf_Clear(got.group.data());
        if (!Op(image, GroupId(places), DevOp::ap_r, got.group.data()))
            return false;
    }
    set = std::move(got);
    return true;
}

bool ChnBlockSet_Write(ChnBlockImage& image, const ChnPlaces& places, const ChnBlockSet& set)
{
    ChnWriteParts parts;
    // Byte 0 of the record is the protocol. A channel that has a route number but no gateway
    // protocol leaves that table entry as it is.
    parts.route = ChnBlockSet::UsesRoute(places.kind, set.record[0]);
    return ChnBlockSet_WriteParts(image, places, set, parts);
}

bool ChnBlockSet_WriteParts(ChnBlockImage& image, const ChnPlaces& places, const ChnBlockSet& set,
                            const ChnWriteParts& parts)
{
    WriteStep steps[4];
    int n = 0;
    steps[n++] = {RecordId(places), set.record.data(), places.RecordBytes()};
    if (places.HasRoute() && parts.route)
        steps[n++] = {RouteId(places), set.route.data(), Route_EntryBytes};
    if (places.HasDns() && parts.dns)
        steps[n++] = {DnsId(places), set.dns.data(), DnsIp_EntryBytes};
    if (places.HasGroup() && parts.group) {
        // The group must fit before anything is written.
        if (places.group >= ModelCount::CmdGroup())
            return false;
        const uint8_t* area = image.image() + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset;
        // The length comes from the new group in the set, while the area it must fit is looked up
        // in the image as it stands now.
        const ChnGroupHead head = ChnGroup_Head(set.group.data());
        if (!Comm_Mcmd_Area_fits(area, places.group, head.length))
            return false;
        steps[n++] = {GroupId(places), set.group.data(), ChnGroup_Bytes};
    }

    // Copies of what is there now, to put back should a write fail.
    std::vector<std::vector<uint8_t>> before(n);
    // All old bytes are read before the first write, so a failed read returns with the image
    // unchanged.
    for (int i = 0; i < n; ++i) {
        before[i].assign(steps[i].size, 0);
        if (!Op(image, steps[i].id, DevOp::ap_r, before[i].data()))
            return false;
    }
    for (int i = 0; i < n; ++i) {
        // The operation takes a writable buffer and the set is const, so each write works on its
        // own copy.
        std::vector<uint8_t> bytes(steps[i].bytes, steps[i].bytes + steps[i].size);
        if (Op(image, steps[i].id, DevOp::ap_w, bytes.data()))
            continue;
        // Restoring runs backwards over the completed steps: a failure at step 2 puts back step 1,
        // then step 0, and a failure at step 0 restores nothing.
        for (int k = i - 1; k >= 0; --k)
            Op(image, steps[k].id, DevOp::ap_w, before[k].data());
        return false;
    }
    return true;
}

namespace {

// Where the parts of a clipboard record of each kind are.
struct ClipLayout {
    size_t bytes, route, dns, group, record, dnsEntry, routeEntry, groupImage;
};
// Each part follows the one before: the TCP record at 20 takes 10 bytes, the DNS/IP entry at 30
// takes 34, and the route entry at 64 takes 24, giving the group at 88. The zeros in the serial
// layout mark parts it lacks and must not be used as offsets.
constexpr ClipLayout kTcpClip{ChnClip_Bytes, 8, 12, 16, 20, 30, 64, 88};
constexpr ClipLayout kUartClip{UartClip_Bytes, 8, 0, 12, 16, 0, 22, 46};
const ClipLayout& Layout(ChnKind kind) { return kind == ChnKind::Tcp ? kTcpClip : kUartClip; }

// A group's count agrees with its length for the protocol that wrote it.
bool GroupAgrees(ChnKind kind, uint8_t proto, const ChnGroupHead& head)
{
    if (head.length > ChnGroup_PayloadRoom)
        return false;
    const uint8_t code = proto & 0xFE;
    if ((kind == ChnKind::Tcp && code == ChnProto::mbmTcp) || (kind == ChnKind::Uart && code == ChnProto::mbm))
        return head.length == head.count * MbmCmd_RecordBytes;
    if (kind == ChnKind::Uart && code == ChnProto::mPXM4100)
        return head.length == head.count * PxmCmd_RecordBytes;
    // These protocols hold at most one item of free length: count 1 with length 300 passes, count
    // 1 with length 0 does not.
    if ((kind == ChnKind::Tcp && code == ChnProto::MqttTcp) || (kind == ChnKind::Uart && code == ChnProto::mUart_GPRS))
        return (head.count == 0) == (head.length == 0) && head.count <= 1;
    // Any other protocol has no commands, so its group must be empty.
    return head.count == 0 && head.length == 0;
}

} // namespace

std::vector<uint8_t> ChnClip_Encode(const ChnPlaces& places, const ChnBlockSet& set)
{
    const ClipLayout& l = Layout(places.kind);
    std::vector<uint8_t> out(l.bytes, 0);
    Put32LE(out.data(), ChnClip_Kind);
    Put32LE(out.data() + 4, static_cast<uint32_t>(l.bytes));
    Put32LE(out.data() + l.route, static_cast<uint32_t>(places.route >= 0 ? places.route : -1));
    Put32LE(out.data() + l.group, static_cast<uint32_t>(places.HasGroup() ? places.group : -1));
    std::memcpy(out.data() + l.record, set.record.data(), places.RecordBytes());
    if (places.kind == ChnKind::Tcp) {
        Put32LE(out.data() + l.dns, static_cast<uint32_t>(places.dns >= 0 ? places.dns : -1));
        std::memcpy(out.data() + l.dnsEntry, set.dns.data(), DnsIp_EntryBytes);
    }
    // A TCP record carries the route and group bytes even when their numbers are -1; a serial
    // record leaves them zero.
    if (places.kind == ChnKind::Tcp || places.HasRoute())
        std::memcpy(out.data() + l.routeEntry, set.route.data(), Route_EntryBytes);
    if (places.kind == ChnKind::Tcp || places.HasGroup())
        std::memcpy(out.data() + l.groupImage, set.group.data(), ChnGroup_Bytes);
    return out;
}

bool ChnClip_Decode(ChnKind kind, const uint8_t* data, size_t length, ChnClipRecord& out)
{
    const ClipLayout& l = Layout(kind);
    // The length is compared before the header is read, so a short buffer is never read past its
    // end.
    if (!data || length != l.bytes || Get32LE(data) != ChnClip_Kind || Get32LE(data + 4) != l.bytes)
        return false;
    const int32_t route = static_cast<int32_t>(Get32LE(data + l.route));
    const int32_t dns = kind == ChnKind::Tcp ? static_cast<int32_t>(Get32LE(data + l.dns)) : -1;
    const int32_t group = static_cast<int32_t>(Get32LE(data + l.group));
    if (route < -1 || route >= 64 || dns < -1 || dns >= 8 || group < -1 || group >= 16)
        return false;
    const uint8_t* g = data + l.groupImage;
    // The bytes of an absent group are not checked, yet they are copied below; r.group tells
    // whether they count.
    if (group != -1 && !GroupAgrees(kind, data[l.record], ChnGroup_Head(g)))
        return false;
    ChnClipRecord r;
    r.route = route;
    r.dns = dns;
    r.group = group;
    r.blocks.record.fill(0);
    std::memcpy(r.blocks.record.data(), data + l.record, kind == ChnKind::Tcp ? TcpChn_RecordBytes : UartChn_RecordBytes);
    if (kind == ChnKind::Tcp)
        std::memcpy(r.blocks.dns.data(), data + l.dnsEntry, DnsIp_EntryBytes);
    std::memcpy(r.blocks.route.data(), data + l.routeEntry, Route_EntryBytes);
    std::memcpy(r.blocks.group.data(), g, ChnGroup_Bytes);
    out = std::move(r);
    return true;
}
