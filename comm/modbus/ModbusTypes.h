// Records and codes of the Modbus master: one transaction (StrModbusReq), the
// link settings (LinkSettings), result codes and transport events.
#pragma once

#include <cstdint>

// Result codes of a link open or a transaction. 1 to 6 and other small values
// are also Modbus exception codes from the controller or the reply check.
enum : int {
    MB_OK = 0,
    MB_ERR_SETTINGS = 2,     // open: station 0 or an unknown serial framing
    MB_ERR_PORT = 3,         // open: port or connection not opened
    MB_ERR_USB = 5,          // open: USB device not opened
    MB_ERR_STATE = 7,        // transport in the wrong state
    MB_ERR_WORKER_BUSY = 8,  // open: a worker still runs or is stopping
    MB_ERR_NO_WORKER = 9,    // open: the worker was not started
    MB_ERR_NOT_OPEN = 12,    // the link is not open
    MB_ERR_NO_REPLY = 13,    // no usable reply
    MB_ERR_CHECKSUM = 14,    // CRC or LRC error, or a reply shorter than its header
    MB_ERR_TIMEOUT = 15,     // response time-out
    MB_ERR_STATION = 16,     // reply from another station
    MB_ERR_NO_CHECK = 17,    // no reply check installed
};

// Exception codes the reply check returns (and a controller may send).
enum : uint8_t {
    MB_EXC_FUNCTION = 1,        // unknown function code
    MB_EXC_ADDRESS = 2,         // bad data address
    MB_EXC_LENGTH = 3,          // bad length or echo
    MB_EXC_DEVICE_FAILURE = 4,  // device failure
    MB_EXC_BUSY = 6,            // busy
};

// Framing results of a transport's Receive and Send.
enum : int {
    MB_FRAME_OK = 0,
    MB_FRAME_SHORT = 5,
    MB_FRAME_CHECKSUM = 6,
};

// Events in a transport's one-slot mailbox.
enum : uint32_t {
    MB_EV_READY = 0,
    MB_EV_FRAME = 1,
    MB_EV_EXECUTE = 2,
    MB_EV_SENT = 3,
    MB_EV_SEND = 4,
    MB_EV_IOFAIL = 5,
};

// The master's worker thread.
enum class WorkerState : int {
    None = 0,           // no worker
    Running = 1,
    StopRequested = 2,
};

// The transport in use (one value for every transport).
enum class TransportState : int {
    Started = 0,   // the worker runs it
    Prepared = 1,  // opened, not started, or stopped
    None = 2,      // nothing prepared
};

// Link types (LinkSettings::eMode).
enum : uint32_t {
    MB_MODE_RTU = 0,
    MB_MODE_ASCII = 1,
    MB_MODE_TCP = 2,
    MB_MODE_USB = 3,
};

// The largest request or reply PDU the master takes (the Modbus limit).
constexpr int MB_MAX_PDU = 253;
constexpr int MB_PDU_AREA = 300;

// One transaction. Builders fill the first four fields; the ask fills the rest.
struct StrModbusReq {
    uint16_t reqLen = 0;                // PDU bytes to send, function code included
    uint16_t expLen = 0;                // reply PDU bytes the request expects
    uint8_t station = 0;                // unit address
    uint8_t pdu[MB_PDU_AREA] = {};      // request PDU, function code first
    uint16_t replyLen = 0;              // reply PDU bytes received
    uint8_t replyStation = 0;           // unit address in the reply
    const uint8_t* replyPdu = nullptr;  // reply PDU in the transport's buffer (until the next ask)
    uint8_t* replyCopy = nullptr;       // copy of the reply PDU, ending at the end of pdu
    int32_t result = 0;                 // MB_OK, a failure code or an exception code
};

// No reply was copied, or the reply is an exception (function code with bit 7 set).
inline bool StrModbusReq_IsException(const StrModbusReq& req)
{
    return !req.replyCopy || req.replyLen == 0 || (req.replyCopy[0] & 0x80);
}

// The link's settings, field names after their /commSel/ keys.
struct LinkSettings {
    uint32_t eMode = MB_MODE_RTU;
    uint8_t nSlaveUid = 1;
    uint8_t ucPort = 1;          // serial port number, see m_sComPath
    uint32_t ulBaudRate = 115200;
    uint8_t eParity = 0;         // 0 none, 1 odd, 2 even
    uint8_t ucDatabits = 1;      // kept and stored; the master always uses 8 data bits
    uint8_t ucStopbits = 0;      // kept and stored; the master always uses 1 stop bit
    uint16_t TimerOutRec = 300;  // response time-out, ms
    uint16_t Timer2Frame = 0;    // pause after every transaction, ms
    char m_sHost[100] = "";        // no built-in controller address
    uint16_t m_wPort = 502;
    uint32_t m_dwTimeOut = 1000; // TCP connect time-out, ms
    char usbpath[100] = "";
    char m_sUsbID[100] = "";
    uint32_t m_UsbdwTimeOut = 3000;
    // Device path of the serial port (/dev/ttyUSB0, a pseudo-terminal ...). When
    // empty, ucPort is looked up in the machine's numbered port list.
    char m_sComPath[100] = "";
};
