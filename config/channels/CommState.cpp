/*
 * Turns device bytes into display text and holds no state between calls. A hardware reply is cut
 * at its first NUL and decoded; the channel rows come from the current machine's model for names
 * and offered protocols, while the protocol in use is read from the image through
 * DevParam_Operate.
 */
#include "config/channels/CommState.h"

#include <cstring>

#include "config/channels/ChnRecords.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "support/text/Cp936.h"

wxString CommState_HwText(const uint8_t* payload, size_t bytes)
{
    if (!payload)
        return wxString();
    const void* nul = std::memchr(payload, 0, bytes);
    const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - payload) : bytes;
    wxString text;
    // Bytes that do not decode as CP936 are still shown, one character per byte.
    if (!Cp936_Decode(reinterpret_cast<const char*>(payload), n, text))
        text = wxString::From8BitData(reinterpret_cast<const char*>(payload), n);
    return text;
}

std::vector<CommStateRow> CommState_Rows(uint8_t* image)
{
    std::vector<CommStateRow> rows;
    const CommSection& comm = cfgMachine().comm;
    auto add = [&](const ChnDesc& d, uint32_t block) {
        CommStateRow row;
        row.idx = wxString::Format("%d", static_cast<int>(rows.size()) + 1);
        row.name = d.name;
        for (const wxString& p : d.protocols)
            row.offered += p + "; ";
        // Only the first byte is used. Bit 0 is masked off before the name lookup, so 0x04 and
        // 0x05 give the same protocol.
        uint8_t record[TcpChn_RecordBytes] = {};
        DevParamOpReq req(block, DevOp::ap_r, record);
        if (image && DevParam_Operate(image, req))
            if (const char* name = Protocol_NameByCode(record[0] & 0xFE))
                row.protocol = name;
        rows.push_back(row);
    };
    for (int i = 0; i < comm.uartCount && i < Chn_UartRoom; ++i)
        add(comm.uart[i], DevBlk::ComUart + static_cast<uint32_t>(i));
    for (int j = 0; j < comm.tcpCount && j < Chn_TcpRoom; ++j)
        add(comm.tcp[j], DevBlk::ComTcp + static_cast<uint32_t>(j));
    return rows;
}
