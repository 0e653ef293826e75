/*
 * Answers questions about protocols and channels from a fixed protocol table and the channel
 * descriptions of the loaded model. Protocol lookups search the table by code or by name. Name
 * searches and choice lists walk the serial descriptions and then the TCP ones through
 * EachChannel, with the counts bounded by the array rooms. Nothing about the channels is cached,
 * so the answers follow the model that is loaded at the time of the call.
 */
#include "config/doc/model/ChnLookup.h"

#include <wx/intl.h>

#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"

namespace {

int UartCount()
{
    return ModelCount::Bounded(cfgMachine().comm.uartCount, Chn_UartRoom);
}

int TcpCount()
{
    return ModelCount::Bounded(cfgMachine().comm.tcpCount, Chn_TcpRoom);
}

// fn gets true as its second argument for a serial channel. The walk cannot be stopped early, so
// searches that want the first match keep a done flag of their own.
template <typename Fn>
void EachChannel(Fn fn)
{
    const CommSection& c = cfgMachine().comm;
    const int uarts = UartCount();
    const int tcps = TcpCount();
    for (int i = 0; i < uarts; ++i)
        fn(c.uart[i], true);
    for (int j = 0; j < tcps; ++j)
        fn(c.tcp[j], false);
}

// Only descriptions below the model's count are read.
bool HasProtocol(const ChnDesc* descs, int count, int n, uint8_t code)
{
    const char* name = Protocol_NameByCode(code);
    // A code without a table row has no name to search for, and the null must not reach Index
    // below, which compares case-sensitively.
    if (!name || n < 0 || n >= count)
        return false;
    return descs[n].protocols.Index(name, true) != wxNOT_FOUND;
}

} // namespace

const std::vector<ProtocolRow>& ProtocolTbl()
{
    // wxTRANSLATE only marks a title for the catalogue; the translation takes place at each lookup
    // and so follows the current language. A title changed here no longer finds its catalogue
    // entry.
    static const std::vector<ProtocolRow> rows = {
        {0x00, "mbs_usb", wxTRANSLATE("usb Modbus Slave")},
        {0x02, "mbs", wxTRANSLATE("Uart Modbus Slave")},
        {0x04, "mbsr", wxTRANSLATE("Uart Modbus Slave Gateway(has table)")},
        {0x80, "mbm", wxTRANSLATE("Uart Modbus Master")},
        {0x06, "mbsTcp", wxTRANSLATE("Modbus Tcp Slave")},
        {0x08, "mbsrTcp", wxTRANSLATE("Modbus Tcp Slave Gateway(has table)")},
        {0x0A, "mbsZTcp", wxTRANSLATE("Modbus Tcp Slave Active connect DataCenter")},
        {0x0C, "mbsrZTcp", wxTRANSLATE("Modbus Tcp Slave Gateway Active connect DataCenter(has table)")},
        {0x18, "mbsrNt", wxTRANSLATE("Uart Modbus Slave Gateway(No Table)")},
        {0x1A, "mbsrNtTcp", wxTRANSLATE("Modbus Tcp Slave Gateway(No Table)")},
        {0x1C, "mbsrZNtTcp", wxTRANSLATE("Modbus Tcp Slave Gateway(No Table) Active connect DataCenter")},
        {0x0E, "Uart2Tcp", wxTRANSLATE("Uart to TCP")},
        {0x10, "tcp2Uart_Client", wxTRANSLATE("TCP To Uart Client")},
        {0x12, "tcp2Uart_Server", wxTRANSLATE("TCP To Uart Server")},
        {0x82, "mbmTcp", wxTRANSLATE("Modbus Tcp Master")},
        {0x84, "Tcp_Upx1", wxTRANSLATE("TCP upload x1 DataCenter")},
        {0x86, "Tcp_Upxn", wxTRANSLATE("TCP upload xn DataCenter")},
        {0x14, "mbsPXM4100", wxTRANSLATE("Uart Modbus Slave Gatway to PXM4100")},
        {0x16, "mbsTcpPXM4100", wxTRANSLATE("Modbus Tcp Slave Gatway to PXM4100")},
        {0x88, "mPXM4100", wxTRANSLATE("Uart PXM4100 Master")},
        {0x64, "mUart_GPRS", wxTRANSLATE("Uart GPRS Moden")},
        {0x8A, "MqttTcp", wxTRANSLATE("MQTT connect colud server")},
    };
    return rows;
}

wxString Protocol_TitleByName(const wxString& name)
{
    for (const ProtocolRow& r : ProtocolTbl())
        if (name == r.name)
            return wxGetTranslation(r.title);
    return wxString();
}

wxString Protocol_TitleByCode(uint8_t code)
{
    for (const ProtocolRow& r : ProtocolTbl())
        if (r.code == code)
            return wxGetTranslation(r.title);
    return wxString();
}

uint8_t Protocol_CodeByName(const wxString& name)
{
    for (const ProtocolRow& r : ProtocolTbl())
        if (name == r.name)
            return r.code;
    // No row uses 255, whereas 0 could not stand for a failure because it is the code of mbs_usb.
    return Chn_None;
}

const char* Protocol_NameByCode(uint8_t code)
{
    for (const ProtocolRow& r : ProtocolTbl())
        if (r.code == code)
            return r.name;
    return nullptr;
}

bool TcpChn_HasProtocol(int n, uint8_t code)
{
    return HasProtocol(cfgMachine().comm.tcp, TcpCount(), n, code);
}

bool UartChn_HasProtocol(int n, uint8_t code)
{
    return HasProtocol(cfgMachine().comm.uart, UartCount(), n, code);
}

void Chn_FillRouteChoice(ChnChoice& choice, int except)
{
    // names and ids are emptied and filled together, so item k of the choice belongs to the
    // channel with id ids[k].
    choice.names.clear();
    choice.ids.clear();
    EachChannel([&](const ChnDesc& d, bool) {
        if (d.hasMbm && d.id != except) {
            choice.names.push_back(d.name);
            choice.ids.push_back(d.id);
        }
    });
}

void Chn_FillNames(wxArrayString& names)
{
    // Entries already in names stay, so a caller can put items of its own in front, and a second
    // call would list the channels twice.
    EachChannel([&](const ChnDesc& d, bool) {
        if (d.hasMbm)
            names.push_back(d.name);
    });
}

void UartChn_FillNames(wxArrayString& names)
{
    EachChannel([&](const ChnDesc& d, bool serial) {
        if (serial && d.hasUart2Tcp)
            names.push_back(d.name);
    });
}

void UartChn_FillChoiceOther(ChnChoice& choice, int except)
{
    choice.names.clear();
    choice.ids.clear();
    EachChannel([&](const ChnDesc& d, bool serial) {
        if (serial && d.hasPxmMaster && d.id != except) {
            choice.names.push_back(d.name);
            choice.ids.push_back(d.id);
        }
    });
}

wxString Chn_NameById(int id)
{
    if (id == Chn_None)
        return wxString();
    wxString found;
    bool done = false;
    EachChannel([&](const ChnDesc& d, bool) {
        // Ids come from the model text and are not checked for duplicates, so the first match in
        // channel order wins.
        if (!done && d.id == id) {
            found = d.name;
            done = true;
        }
    });
    return found;
}

int Chn_IdFromBlockId(uint32_t blockId)
{
    if (DevParam_Category(blockId) != DevCat::Com)
        return Chn_None;
    // The index counts within one kind, serial or TCP, and is not the channel id: with a uartCount
    // of 2, index 1 yields uart[1].id and index 2 yields Chn_None.
    const int n = static_cast<int>(DevParam_Index(blockId));
    const CommSection& c = cfgMachine().comm;
    if (DevParam_Sub(blockId) == DevParam_Sub(DevBlk::ComUart))
        return n < UartCount() ? c.uart[n].id : Chn_None;
    if (DevParam_Sub(blockId) == DevParam_Sub(DevBlk::ComTcp))
        return n < TcpCount() ? c.tcp[n].id : Chn_None;
    return Chn_None;
}

int Chn_IdByName(const wxString& name)
{
    // A channel whose description was too short keeps an empty name, which an empty search text
    // would otherwise match.
    if (name.empty())
        return Chn_None;
    int found = Chn_None;
    bool done = false;
    EachChannel([&](const ChnDesc& d, bool) {
        if (!done && d.name == name) {
            found = d.id;
            done = true;
        }
    });
    return found;
}
