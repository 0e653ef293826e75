/*
 * Reads the /COMM/ group of a model file into a CommSection: counts, limits for DNS, command and
 * router groups, the channel descriptions and the upload lists. ConfiglMachineInit_comm resets the
 * channel slots, the work areas and the user lists, then runs the partial readers in turn. Each
 * channel read gets a running position, and g_users records which positions refer to each group.
 * Once the channels are read, these lists serve to report groups that several channels share.
 */
#include "config/doc/model/CommModel.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "config/doc/model/ChnWorkAreas.h"
#include "config/doc/model/ModelLoader.h"
#include "config/doc/model/TextFields.h"
#include "support/host/Host.h"

const char* const Chn_BaudNames[10] = {"bps4800",  "bps9600",  "bps14400",  "bps19200", "bps28800",
                                       "bps38400", "bps57600", "bps115200", "bps2400",  "bps1200"};

namespace {

// Indexed by group number; an entry holds the positions of the channels that refer to that group.
// ReadChannel fills the lists and each load empties them.
CommGroupUsers g_users;

// The rooms of the image the counts address.
constexpr int Dns_Room = 8;
constexpr int Router_Room = 64;

// Information log line of the channel reader.
void CommLog(const wxString& text)
{
    wxLogger(wxLOG_Info, __FILE__, __LINE__, "ConfiglMachineInit_commPort_v0", wxLOG_COMPONENT).Log("%s", text);
}

void ConfigError(const wxString& text)
{
    Host().Message(text, _("config file error"), IHost::StyleOk | IHost::IconWarning);
}

// The leading decimal number of a text; false when it has none.
bool LeadingNumber(const wxString& text, long& value)
{
    wxString s = text;
    s.Trim(false);
    size_t p = 0;
    if (p < s.length() && (s[p] == '+' || s[p] == '-'))
        ++p;
    const size_t digits = p;
    while (p < s.length() && s[p] >= '0' && s[p] <= '9')
        ++p;
    // At most nine digits are taken, so the value fits the 32-bit int it is later cast to. "12abc"
    // gives 12 and "-3" gives -3; a lone sign or ten digits fail.
    if (p == digits || p - digits > 9)
        return false;
    return s.Left(p).ToLong(&value, 10);
}

wxString FirstWord(const wxString& text)
{
    wxString s = text;
    s.Trim(false);
    size_t e = 0;
    while (e < s.length() && !wxIsspace(s[e]))
        ++e;
    // "COM1 main" gives "COM1"; a blank text gives an empty word.
    return s.Left(e);
}

void ResetChannel(ChnDesc& d)
{
    // -1 stands for none. ReadChannel stores a table or group index only when a valid number is
    // given and relies on this reset otherwise.
    d.rTbl_Idx = d.dsn_Idx = d.mcmd_Idx = d.pos = -1;
}

// Reads one channel description; `serial` picks the field meanings.
void ReadChannel(wxFileConfig& ini, CommSection& comm, ChnDesc& d, const wxString& key, bool serial)
{
    // Taken before any check, so a channel with too few fields still uses up a position. Serial
    // channels come first: with two of them, tcp0 gets position 2.
    d.pos = comm.posNext++;
    d.id = 0;
    d.name.clear();
    d.protocols.clear();
    d.hasMbm = d.hasUart2Tcp = d.hasPxmMaster = false;
    d.baudCount = serial ? 2 : 0;
    d.baudDefault = -1;
    wxString text;
    wxArrayString fields;
    if (ini.Read(key, &text))
        StrSplitBar(fields, text);
    // The early return leaves id 0, an empty name and no protocols, so none of the capability
    // flags is set.
    if (fields.size() < 3) {
        ModelIni_LogError(wxString::Format("%s: a channel needs an id, a name and its protocols", key));
        return;
    }
    long v = 0;
    if (LeadingNumber(fields[0], v))
        d.id = static_cast<int>(v);
    d.name = FirstWord(fields[1]);
    StrSplitComma(d.protocols, fields[2]);
    // Must precede the flags below: when mbm is hidden, a serial channel also loses hasMbm and
    // drops out of the route choices.
    Chn_RemoveHiddenProtocols(d.protocols, comm);
    if (serial) {
        d.hasMbm = d.protocols.Index("mbm", true) != wxNOT_FOUND;
        d.hasUart2Tcp = d.protocols.Index("Uart2Tcp", true) != wxNOT_FOUND;
        d.hasPxmMaster = d.protocols.Index("mPXM4100", true) != wxNOT_FOUND;
    } else {
        d.hasMbm = d.protocols.Index("mbmTcp", true) != wxNOT_FOUND;
    }

    // A negative number means no table and passes silently. One at or above routerTbls is reported
    // and the index stays -1, so the user list is indexed only below the table count.
    if (fields.size() > 3 && LeadingNumber(fields[3], v) && v >= 0) {
        if (v < comm.routerTbls) {
            d.rTbl_Idx = static_cast<int>(v);
            g_users.router[v].push_back(d.pos);
        } else {
            ConfigError(wxString::Format(wxString::FromUTF8("错误:下位机共有%d张网关表, %s分配的网关表号%d未包含在下位机的网关表中."),
                                         comm.routerTbls, d.name, static_cast<int>(v)));
        }
    }
    if (fields.size() > 4) {
        if (serial) {
            // The text is a count or count.default: "8.3" sets baudCount to 8 and baudDefault to
            // 3, while "8" leaves the default at -1.
            const wxString& baud = fields[4];
            long n = 0;
            if (baud.Find('.') == wxNOT_FOUND) {
                if (LeadingNumber(baud, n))
                    d.baudCount = static_cast<int>(n);
            } else {
                long m = 0;
                if (LeadingNumber(baud.BeforeFirst('.'), n))
                    d.baudCount = static_cast<int>(n);
                if (LeadingNumber(baud.AfterFirst('.'), m))
                    d.baudDefault = static_cast<int>(m);
            }
        } else if (LeadingNumber(fields[4], v) && v >= 0) {
            // On a TCP channel the fifth field is a DNS group instead of the baud rates.
            if (v < comm.dnsGroup) {
                d.dsn_Idx = static_cast<int>(v);
                g_users.dns[v].push_back(d.pos);
            } else {
                ConfigError(wxString::Format(wxString::FromUTF8("error 校验%s dnsGroup=%d , dsn_Idx=%d"), d.name,
                                             comm.dnsGroup, static_cast<int>(v)));
            }
        }
    }
    if (fields.size() > 5 && LeadingNumber(fields[5], v) && v >= 0) {
        if (v < comm.cmdGroup) {
            d.mcmd_Idx = static_cast<int>(v);
            g_users.mcmd[v].push_back(d.pos);
        } else {
            const wxString msg = wxString::Format(wxString::FromUTF8("error 校验%s cmdGroup=%d , mcmd_Idx=%d"), d.name,
                                                  comm.cmdGroup, static_cast<int>(v));
            // A command group out of range only goes to the log for a serial channel but is shown
            // to the user for a TCP one.
            if (serial)
                CommLog(msg);
            else
                ConfigError(msg);
        }
    }
}

// A list with the translated default when a present key gives no item.
void ReadList(wxFileConfig& ini, const wxString& key, const char* def, wxArrayString& out)
{
    wxString text;
    // An absent key takes the default as written, whereas a key without items gets its
    // translation.
    if (!ini.Read(key, &text)) {
        StrSplitBar(out, def);
        return;
    }
    StrSplitBar(out, text);
    if (out.empty())
        out.push_back(wxGetTranslation(def));
}

} // namespace

const CommGroupUsers& Comm_GroupUsers()
{
    return g_users;
}

int ChnDesc_BaudOffered(const ChnDesc& desc)
{
    // Keeps the number within the ten entries of Chn_BaudNames: 0 becomes 2 and 12 becomes 10.
    return desc.baudCount < 1 ? 2 : (desc.baudCount > 10 ? 10 : desc.baudCount);
}

void Chn_RemoveHiddenProtocols(wxArrayString& protocols, const CommSection& comm)
{
    for (const wxString& hidden : comm.view_protocol) {
        // The comparison is case-sensitive, and one match is removed for each hidden name.
        const int i = protocols.Index(hidden, true);
        if (i != wxNOT_FOUND)
            protocols.RemoveAt(i);
    }
}

void ConfiglMachineInit_commCounts(wxFileConfig& ini, CommSection& comm)
{
    // These are the names to hide, not to show: ReadChannel removes them from each channel, so the
    // list has to be read before the channels.
    StrSplitComma(comm.view_protocol, ModelIni_Text(ini, "/COMM/view_protocol"));
    comm.uartCount = ModelIni_Bounded("/COMM/uartCount", ModelIni_Int(ini, "/COMM/uartCount", 0), 0, Chn_UartRoom);
    comm.tcpCount = ModelIni_Bounded("/COMM/tcpCount", ModelIni_Int(ini, "/COMM/tcpCount", 0), 0, Chn_TcpRoom);
    comm.eNetHw = ModelIni_Int(ini, "/COMM/eNetHw", 0);
    comm.state = ModelIni_Int(ini, "/COMM/state", 0);
}

void ConfiglMachineInit_commDns(wxFileConfig& ini, CommSection& comm)
{
    comm.lenDns = ModelIni_Int(ini, "/COMM/lenDns", 32);
    comm.dnsGroup = ModelIni_Bounded("/COMM/dnsGroup", ModelIni_Int(ini, "/COMM/dnsGroup", 0), 0, Dns_Room);
}

void ConfiglMachineInit_commCmd(wxFileConfig& ini, CommSection& comm)
{
    // Nine groups are assumed when the key is absent.
    comm.cmdGroup = ModelIni_Bounded("/COMM/cmdGroup", ModelIni_Int(ini, "/COMM/cmdGroup", 9), 0, Mcmd_GroupRoom);
    comm.cmd_romSize =
        ModelIni_Bounded("/COMM/cmd_romSize", ModelIni_Int(ini, "/COMM/cmd_romSize", 0), 0, Mcmd_DataRoom);
}

void ConfiglMachineInit_commRouter(wxFileConfig& ini, CommSection& comm)
{
    for (const void*& owner : comm.RouterTblOwner)
        owner = nullptr;
    comm.routerTbls = ModelIni_Bounded("/COMM/routerTbls", ModelIni_Int(ini, "/COMM/routerTbls", 0), 0, Router_Room);
}

void ConfiglMachineInit_commPort_v0(wxFileConfig& ini, CommSection& comm)
{
    for (int i = 0; i < comm.uartCount; ++i)
        ReadChannel(ini, comm, comm.uart[i], wxString::Format("/COMM/uart%d", i), true);
    for (int j = 0; j < comm.tcpCount; ++j)
        ReadChannel(ini, comm, comm.tcp[j], wxString::Format("/COMM/tcp%d", j), false);

    // Built serial first, then TCP, the order in which ReadChannel gave out positions, so
    // chnList[p] is the channel at position p.
    std::vector<const ChnDesc*> chnList;
    for (int i = 0; i < comm.uartCount; ++i)
        chnList.push_back(&comm.uart[i]);
    for (int j = 0; j < comm.tcpCount; ++j)
        chnList.push_back(&comm.tcp[j]);
    int routed = 0, named = 0;
    for (const ChnDesc* d : chnList) {
        routed += d->rTbl_Idx != -1;
        named += d->dsn_Idx != -1;
    }
    // With 2 tables and 5 channels that use one, at least 3 must share. Sharing below this limit
    // shows up in the report further down.
    if (comm.routerTbls < routed)
        CommLog(wxString::Format(_("Warning: The controller has a%d net off table, the %d channel shares the gateway "
                                   "table, and the channel that shares the gateway table cannot be configured as a "
                                   "table gateway mode at the same time."),
                                 comm.routerTbls, routed - comm.routerTbls));
    if (comm.dnsGroup < named)
        Host().Message(wxString::Format("error! comm->dnsGroup:%d < all dns_idx:%d", comm.dnsGroup, named),
                       "ConfiglMachineInit_comm dnsGroup", IHost::StyleYesNoCancel | IHost::IconWarning);

    auto report = [&](const std::vector<int>* users, int groups, const char* what) {
        for (int g = 0; g < groups; ++g) {
            // A group with no user or a single one is not shared and gives no log line.
            if (users[g].size() <= 1)
                continue;
            wxString line;
            for (int p : users[g])
                line += wxString::Format("%s, ", p < static_cast<int>(chnList.size()) ? chnList[p]->name : wxString());
            line += wxString::Format(wxString::FromUTF8(what), g);
            CommLog(line);
        }
    };
    report(g_users.dns, comm.dnsGroup, "共用Dns%d");
    report(g_users.router, comm.routerTbls, "共用rTbl%d");
    report(g_users.mcmd, comm.cmdGroup, "共用Mcmd%d");
}

void ConfiglMachineInit_commUpxn(wxFileConfig& ini, CommSection& comm)
{
    comm.Tcp_Upxn_dcMax = ModelIni_Int(ini, "/COMM/Tcp_Upxn_dcMax", 0);
    for (wxString& name : comm.upxEs)
        name.clear();
    wxArrayString items;
    // Items are index,name: "1,controll log" fills upxEs[1]. Text after a second comma is dropped,
    // a repeated index overwrites the earlier name, and only the first eight items are looked at.
    StrSplitBar(items, ModelIni_Text(ini, "/COMM/upxEs", "0,syslog|1,controll log|2,SOE"));
    for (size_t i = 0; i < items.size() && i < 8; ++i) {
        long index = 0;
        const int comma = items[i].Find(',');
        if (comma == wxNOT_FOUND || !LeadingNumber(items[i].Left(comma), index) || index < 0 || index > 7)
            continue;
        comm.upxEs[index] = items[i].Mid(comma + 1).BeforeFirst(',');
    }
    ReadList(ini, "/COMM/upxNProtocol", "<None>", comm.upxNProtocol);
    ReadList(ini, "/COMM/upxNUid", "<None>", comm.upxNUid);
    ReadList(ini, "/COMM/upxNfmt", "Debug", comm.upxNfmt);
}

void ConfiglMachineInit_comm(wxFileConfig& ini, CommSection& comm)
{
    // Restarting at 0 keeps positions equal to the indexes of chnList in the port reader.
    comm.posNext = 0;
    for (ChnDesc& d : comm.uart)
        ResetChannel(d);
    for (ChnDesc& d : comm.tcp)
        ResetChannel(d);
    for (int p = 0; p < Chn_Positions; ++p) {
        ChnMcmdBuf_Clear(ChnMcmdBuf(p));
        ChnSel_Init(ChnSel(p));
        ChnAux_Clear(ChnAux(p));
        // Left filled, these lists would report channels of the model loaded before as sharing
        // groups with the new ones.
        g_users.router[p].clear();
        g_users.dns[p].clear();
        g_users.mcmd[p].clear();
    }
    // The port reader depends on the four steps before it: they set the channel counts, the hidden
    // names and the DNS, command and router limits that each channel's numbers are checked
    // against.
    ConfiglMachineInit_commCounts(ini, comm);
    ConfiglMachineInit_commDns(ini, comm);
    ConfiglMachineInit_commCmd(ini, comm);
    ConfiglMachineInit_commRouter(ini, comm);
    ConfiglMachineInit_commPort_v0(ini, comm);
    ConfiglMachineInit_commUpxn(ini, comm);
}
