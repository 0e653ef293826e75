/*
 * Converts a serial channel's page to its stored blocks and back. UartForm_Save checks the form
 * while filling a local record, route entry and command group, and replaces the set's blocks only
 * after the line settings, checked last, have passed. Loading takes two calls: UartForm_Load reads
 * the record and routes, UartForm_LoadGroup the commands or text in the group. For the Modbus
 * codes the lowest bit of the protocol byte holds the mode, so codes must be compared without it.
 */
#include "config/channels/UartForms.h"

#include <algorithm>
#include <wx/intl.h>

#include "config/channels/CmdLists.h"
#include "config/channels/GprsText.h"
#include "support/host/Host.h"
#include "support/bytes/ByteIO.h"

namespace {

bool IsModbus(uint8_t code)
{
    return code == ChnProto::mbs || code == ChnProto::mbsr || code == ChnProto::mbsrNt ||
           code == ChnProto::mbsPXM4100 || code == ChnProto::mbm;
}

// The PXM4100 records a group holds: its count, never beyond the payload.
size_t PxmStored(const ChnGroupHead& head)
{
    return std::min<size_t>(head.count, ChnGroup_PayloadRoom / PxmCmd_RecordBytes);
}

} // namespace

bool UartForm_Knows(uint8_t code)
{
    switch (code) {
    case ChnProto::mbs:
    case ChnProto::mbsr:
    case ChnProto::mbsrNt:
    case ChnProto::mbsPXM4100:
    case ChnProto::Uart2Tcp:
    case ChnProto::mUart_GPRS:
    case ChnProto::mbm:
    case ChnProto::mPXM4100:
        return true;
    default:
        return false;
    }
}

UartChnForm UartForm_Fresh(uint8_t code)
{
    UartChnForm f;
    switch (code) {
    case ChnProto::mbsrNt:
        f.uid = 200;
        break;
    case ChnProto::mbm:
        f.delay = 0;
        break;
    case ChnProto::mPXM4100:
        f.delay = 0;
        f.responseTimeout = 5;
        break;
    case ChnProto::mUart_GPRS:
        // The page starts with the sample filled in, so saving it unedited stores the sample.
        f.text = UartGprs_SampleText();
        break;
    default:
        break;
    }
    return f;
}

UartSaveResult UartForm_Save(uint8_t code, const UartChnForm& form, const UartLine& line, const ChnPlaces& places,
                             ChnBlockSet& set)
{
    UartSaveResult result;
    auto fail = [&](UartField field) {
        result.failed = field;
        return result;
    };
    if (!UartForm_Knows(code))
        return fail(UartField::Protocol);

    _uartChnStd r;
    r.proto = code;
    RouteEntry routes;
    std::vector<uint8_t> group(ChnGroup_Bytes, 0);
    group[0] = ChnGroup_Free;

    if (IsModbus(code)) {
        if (form.mode < 0)
            return fail(UartField::Mode);
        // Mode 1 sets bit 0 of the protocol byte. This needs codes whose own bit 0 is clear, as
        // UartForm_LoadGroup masks that bit off again.
        r.proto = static_cast<uint8_t>(code | (form.mode & 1));
        // The master keeps its delay in opt2, so it has no UID to store.
        if (code != ChnProto::mbm)
            r.opt2 = static_cast<uint8_t>(form.uid);
    }
    switch (code) {
    case ChnProto::mbsr: {
        routes.rows = form.routes;
        const bool any = std::any_of(form.routes.begin(), form.routes.end(),
                                     [](const RouteRow& row) { return row.master != 0xFF || row.uidMask != 0; });
        if (!places.HasRoute() && any)
            result.notKept.push_back(_("This channel has no gateway address table: the routes are not kept."));
        break;
    }
    case ChnProto::mbsrNt:
        if (form.portId < 0 || form.portId >= 0xFF)
            return fail(UartField::PortChoice);
        r.opt3 = static_cast<uint8_t>(form.portId + 1);
        break;
    case ChnProto::mbsPXM4100:
        // This id is stored as it is, so 0 to 255 all fit. The mbsrNt case stores id + 1 and must
        // refuse 255, which would wrap to 0 and load as no choice.
        if (form.portId < 0 || form.portId > 0xFF)
            return fail(UartField::PortChoice);
        r.opt3 = static_cast<uint8_t>(form.portId);
        break;
    case ChnProto::Uart2Tcp:
        if (form.electrical < 0)
            return fail(UartField::Electrical);
        r.opt2 = static_cast<uint8_t>(form.electrical);
        r.opt3 = static_cast<uint8_t>(form.delay);
        r.opt4 = static_cast<uint8_t>(form.idle);
        break;
    case ChnProto::mbm:
        r.opt2 = static_cast<uint8_t>(form.delay);
        r.opt3 = static_cast<uint8_t>(form.responseTimeout);
        if (places.HasGroup()) {
            if (!MbmCmdBlock_Pack(group.data(), places.id, code, form.commands))
                return fail(UartField::Commands);
        } else if (!form.commands.empty()) {
            result.notKept.push_back(_("This channel has no command group: the Modbus commands are not kept."));
        }
        break;
    case ChnProto::mPXM4100: {
        uint16_t base = 0;
        if (!ParseU16Text(form.base, base))
            return fail(UartField::Base);
        r.opt2 = static_cast<uint8_t>(form.delay);
        r.opt3 = static_cast<uint8_t>(form.responseTimeout);
        r.opt4 = base;
        // The list goes into the payload before it is known whether the channel has a group.
        // Without one the bytes are wiped below and the group stays marked free.
        const size_t n = PxmCmdList_Save(group.data() + ChnGroup_HeadBytes, MbmCmd_MaxCommands, form.pxmCommands);
        if (places.HasGroup()) {
            group[0] = static_cast<uint8_t>(places.id & ChnGroup_IdMask);
            group[1] = static_cast<uint8_t>(n);
            // The length in the head counts bytes, not commands: 3 commands of 8 bytes give 24.
            Put16LE(group.data() + 2, n * PxmCmd_RecordBytes);
        } else {
            std::fill(group.begin() + ChnGroup_HeadBytes, group.end(), 0);
            if (n > 0)
                result.notKept.push_back(_("This channel has no command group: the PXM4100 commands are not kept."));
        }
        break;
    }
    case ChnProto::mUart_GPRS: {
        // The record holds the length in characters, split over two bytes: 300 (0x012C) gives 0x2C
        // and 0x01. The group head holds n, the encoded byte count, and the two differ as soon as
        // a character takes more than one byte.
        const size_t length = form.text.length();
        r.opt2 = static_cast<uint8_t>(length & 0xFF);
        r.opt3 = static_cast<uint8_t>((length >> 8) & 0xFF);
        if (!places.HasGroup()) {
            if (!form.text.empty())
                result.notKept.push_back(_("This channel has no command group: the GPRS text is not kept."));
            break;
        }
        const size_t n = Ctext_ToBytes(group.data() + ChnGroup_HeadBytes, ChnGroup_PayloadRoom, form.text);
        // No bytes for a text that is not empty means the conversion did not succeed; an empty
        // text passes and is stored with a count of 0. This failure shows its own message, while
        // the others are only reported through the result.
        if (n == 0 && !form.text.empty()) {
            Host().Message(wxString::Format(_("The GPRS text cannot be kept: a command group holds at most %d bytes "
                                              "of text in the Chinese code page."),
                                            static_cast<int>(ChnGroup_PayloadRoom - 1)),
                           _("GPRS text"), IHost::StyleOk | IHost::IconWarning);
            return fail(UartField::Text);
        }
        group[0] = static_cast<uint8_t>((places.id & ChnGroup_IdMask) | ChnGroup_Packed);
        group[1] = n > 0 ? 1 : 0;
        Put16LE(group.data() + 2, n);
        break;
    }
    default:
        break;
    }

    // A negative value in any of the four refuses the save. As this comes after the switch, a page
    // with two faults reports the protocol's own field first.
    if (line.baud < 0 || line.parity < 0 || line.dataBits < 0 || line.stopBits < 0)
        return fail(UartField::Line);
    r.line = UartLine_Pack(line);

    // Cleared so that nothing of a former record remains where UartChn_Encode might not write. The
    // DNS/IP entry is zeroed below because none of the serial codes here fills it.
    set.record.fill(0);
    UartChn_Encode(r, set.record.data());
    Route_Encode(routes, set.route.data());
    set.dns.fill(0);
    set.group = std::move(group);
    result.ok = true;
    return result;
}

void UartForm_Load(const ChnBlockSet& set, UartChnForm& form)
{
    const _uartChnStd r = UartChn_Decode(set.record.data());
    // The comparisons use Code(), while the mode is taken from the raw protocol byte. The line
    // settings in the record are not copied to the form here.
    const uint8_t code = r.Code();
    if (!UartForm_Knows(code))
        return;
    if (IsModbus(code)) {
        form.mode = r.proto & 1;
        if (code != ChnProto::mbm)
            form.uid = r.opt2;
    }
    // mUart_GPRS has no case because its text lies in the group; the length in opt2 and opt3 is
    // not read back.
    switch (code) {
    case ChnProto::mbsr:
        form.routes = Route_Decode(set.route.data()).rows;
        break;
    case ChnProto::mbsrNt:
        // A stored 0 means no choice and a stored 1 means id 0.
        form.portId = r.opt3 == 0 ? -1 : r.opt3 - 1;
        break;
    case ChnProto::mbsPXM4100:
        form.portId = r.opt3;
        break;
    case ChnProto::Uart2Tcp:
        form.electrical = r.opt2;
        form.delay = r.opt3;
        // opt4 is wider than a byte, but the idle time was saved as one.
        form.idle = r.opt4 & 0xFF;
        break;
    case ChnProto::mbm:
        form.delay = r.opt2;
        form.responseTimeout = r.opt3;
        break;
    case ChnProto::mPXM4100:
        form.base = wxString::Format("%d", r.opt4);
        form.delay = r.opt2;
        form.responseTimeout = r.opt3;
        break;
    default:
        break;
    }
}

bool UartForm_LoadGroup(const ChnBlockSet& set, const ChnPlaces& places, UartChnForm& form)
{
    // The head and payload are read at fixed offsets, so a block shorter than a full group is
    // refused before either is touched.
    if (!places.HasGroup() || set.group.size() < ChnGroup_Bytes)
        return false;
    const uint8_t* payload = set.group.data() + ChnGroup_HeadBytes;
    const ChnGroupHead head = ChnGroup_Head(set.group.data());
    // Without the mask, a master saved with mode 1 would match no case and its commands would not
    // load.
    switch (set.record[0] & 0xFE) {
    case ChnProto::mbm:
        form.commands = MbmCmdBlock_Unpack(set.group.data(), set.group.size());
        return true;
    case ChnProto::mPXM4100:
        form.pxmCommands = PxmCmdList_Load(payload, PxmStored(head));
        return true;
    case ChnProto::mUart_GPRS: {
        wxString text;
        // Decoded into a local so that a failed conversion leaves form.text as it was. The stored
        // length is capped so that the read stays within the payload.
        if (!Ctext_FromBytes(payload, std::min<size_t>(head.length, ChnGroup_PayloadRoom), text))
            return false;
        form.text = text;
        return true;
    }
    default:
        return false;
    }
}

// Adjacent literals join into one string, so a line without its own line break would run into the
// next.
wxString UartGprs_SampleText()
{
    // Reserved example names and documentation addresses; no real password.
    return "<### 2018/10/20 12:24:25\n"
           "LOC=longitude , latitude\n"
           "NAME=gprs01\n"
           "SNTP=\"ntp.example.com\",32\n"
           "TCP=MB,255,{mb.example.com,9501}\n"
           "TCP=UPX1,0_1_1_52,{192.0.2.10,9501}\n"
           "TCP=UPXN,0_1_1_52,{192.0.2.11,9501},{198.51.100.12,9501},{dc1.example.net,9502},\n"
           "{dc2.example.net,65534}\n"
           "E_SRV=\"smtp.example.com\",25\n"
           "E_AUTH=\"sender@example.com\",\"<password>\"\n"
           "E_FROM=\"sender@example.com\",\"GPRS_TEST\"\n"
           "E_SEND={0,0,\"alarm@example.com\"},{1,0,\"report@example.com\"},{2,0,\"service@example.com\"}\n"
           "E_DO=2,30,49\n"
           "FTP\n"
           "HTTP\n"
           "###>";
}
