/*
 * Keeps a list of page records sorted by block code, each tying a code to the factory of its page,
 * and implements those pages. The records link themselves into the list during static
 * initialisation. A page's constructor turns the loaded model description into a list of sub-block
 * ids, whose low 8 bits carry the instance; MakeName later derives the display name from the same
 * id. OnSaveRef works on live data: channel pages claim or give up a router table, and the tag
 * page rebuilds the tag area.
 */
#include "config/doc/catalogue/DocCatPage.h"

#include <algorithm>
#include <cstdlib>
#include <wx/intl.h>

#include "comm/device/ConfigCategories.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/TagArea.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/BaseIoModel.h"
#include "config/doc/model/IoTypeModel.h"
#include "config/doc/model/MachineComm.h"
#include "config/tag/TagModel.h"

// A reference to the shared table, not a copy, so both names show the same strings.
const char* const (&DocCat_CatNames)[10] = ConfigCategory_Names;
const int DocCat_CatIcons[11] = {2, 2, 2, 0, 3, 11, 7, 2, 2, 2, 14};

namespace {

// Constant-initialised, so registrations from any static initialiser find it.
DocCatRegistry* g_docCatHead = nullptr;

// Splits a block id into page code and instance: 0x00030201 is instance 1 of code 0x00030200.
constexpr uint32_t kIndexMask = 0xFF;

// ---- classes with sub-blocks ------------------------------------------------------------

class DocCat_email : public DocCat_page
{
public:
    DocCat_email(IDocPageView* view, uint32_t id, int32_t kind) : DocCat_page(view, id, kind)
    {
        AddSub(DevBlk::EmailFoot);
        AddSub(DevBlk::EmailTo);
    }
};

// The I/O module pages list the channels or cards in use; their own block
// carries nothing.
class DocCat_io : public DocCat_page
{
public:
    DocCat_io(IDocPageView* view, uint32_t id, int32_t kind) : DocCat_page(view, id, kind)
    {
        IIoTypeModel& io = IoTypeModel();
        const uint32_t code = id & ~kIndexMask;
        // Takes the test as a member pointer so that cards and channels share one loop. Free
        // entries are skipped but keep their number: with entry 1 free, the sub-blocks are 0, 2,
        // 3. The limit of 255 keeps n from running into the sub-block bits of the id.
        auto list = [&](uint32_t count, uint32_t sub, bool (IIoTypeModel::*isFree)(int)) {
            for (uint32_t n = 0; n < count && n <= kIndexMask; ++n)
                if (!(io.*isFree)(static_cast<int>(n)))
                    AddSub(sub | n);
        };
        switch (code) {
        case DevBlk::BaseIODi:
            list(io.DamDi_CardCount(), DevBlk::BaseIODi, &IIoTypeModel::DamDi_IsCardFree);
            break;
        case DevBlk::BaseIODo:
            list(io.DamDo_CardCount(), DevBlk::BaseIODo, &IIoTypeModel::DamDo_IsCardFree);
            break;
        case DevBlk::BaseIOAi: {
            list(io.DamAi_ChannelCount(), DevBlk::BaseIOAi, &IIoTypeModel::DamAi_IsChannelFree);
            // A negative count from the model becomes 0, and a large one is cut to the tables
            // there is room for.
            const int tables = std::min(std::max(BaseIoDesc().ntcCount, 0), IoAi_NtcRoom);
            for (int t = 0; t < tables; ++t)
                AddSub(DevBlk::BaseIONtc | static_cast<uint32_t>(t));
            break;
        }
        // Analog output is the only other code registered with this class, so it needs no case of
        // its own.
        default:
            list(io.DamAo_ChannelCount(), DevBlk::BaseIOAo, &IIoTypeModel::DamAo_IsChannelFree);
            break;
        }
        m_SubOnly = true;
    }
};

// Gives each page class a plain function pointer of type DocCatFactory, which a constant
// descriptor can hold. The page is made with new.
template <typename T>
DocCat_page* Create(IDocPageView* view, uint32_t id, int32_t kind)
{
    return new T(view, id, kind);
}

constexpr int32_t kPage = 2;
constexpr int32_t Code(uint32_t id) { return static_cast<int32_t>(id); }
// The live state page of a category.
constexpr int32_t StateCode(uint32_t category) { return static_cast<int32_t>(DevParam_Id(category, DevSub_State)); }

} // namespace

// ---- pages --------------------------------------------------------------------------------

namespace ConfigPage {

// Being constant-initialised, the descriptors are ready before any static object of any file
// registers them. ConfigPages.h declares them extern, which gives them external linkage despite
// constexpr.
constexpr ConfigPageDesc Mcu{Code(DevBlk::McuMcu), wxTRANSLATE("MCU"), kPage, 1, Create<DocCat_page>};
constexpr ConfigPageDesc RetentiveRange{Code(DevBlk::McuRetentive), wxTRANSLATE("retentiverange"), kPage, 9,
                                        Create<DocCat_page>};
// wxTRANSLATE only marks the text for the catalogues; the lookup happens in MakeName. The name is
// thus also the translation key, and changing its spelling loses the existing translations.
constexpr ConfigPageDesc InputFilter{Code(DevBlk::McuInputFilter), wxTRANSLATE("inputfillter"), kPage, 1,
                                     Create<DocCat_page>};
constexpr ConfigPageDesc OutputFreeze{Code(DevBlk::McuOutFreeze), wxTRANSLATE("outputfreeze"), kPage, 1,
                                      Create<DocCat_page>};
constexpr ConfigPageDesc SecretProtect{Code(DevBlk::McuPwd), wxTRANSLATE("SecretProtect"), kPage, 10,
                                       Create<DocCat_page>};
constexpr ConfigPageDesc McuState{Code(DevBlk::McuState), wxTRANSLATE("McuState"), kPage, 13, Create<DocCat_page>};
// The serial and TCP pages have classes of their own because their sub-blocks depend on the
// channel's settings.
constexpr ConfigPageDesc Com{Code(DevBlk::ComUart), wxTRANSLATE("COM"), kPage, 17, Create<DocCat_uart>};
constexpr ConfigPageDesc EthernetPort{Code(DevBlk::ComTcpHw), wxTRANSLATE("ethNethwPort"), kPage, 6,
                                      Create<DocCat_page>};
constexpr ConfigPageDesc Tcp{Code(DevBlk::ComTcp), wxTRANSLATE("TCP"), kPage, 16, Create<DocCat_tcp>};
constexpr ConfigPageDesc GatewayTable{Code(DevBlk::ComRouterTbl), wxTRANSLATE("GateWayTable"), kPage, 1,
                                      Create<DocCat_page>};
constexpr ConfigPageDesc MasterCmdsTable{Code(DevBlk::ComMbmCmd), wxTRANSLATE("MasterCmdsTable"), kPage, 1,
                                         Create<DocCat_page>};
constexpr ConfigPageDesc CommunicationState{Code(DevBlk::ComState), wxTRANSLATE("CommunicationState"), kPage, 13,
                                            Create<DocCat_page>};
constexpr ConfigPageDesc EmailSend{Code(DevBlk::EmailSend), wxTRANSLATE("emailsend"), kPage, 5, Create<DocCat_email>};
// The code is put together from the category number and the shared state sub-block, so it sorts
// among the other pages of its category.
constexpr ConfigPageDesc EmailState{StateCode(4), wxTRANSLATE("eMailState"), kPage, 13, Create<DocCat_page>};
constexpr ConfigPageDesc SoeDi{Code(DevBlk::SoeDi), wxTRANSLATE("soedi"), kPage, 12, Create<DocCat_page>};
constexpr ConfigPageDesc SoeAi{Code(DevBlk::SoeAi), wxTRANSLATE("soeai"), kPage, 12, Create<DocCat_page>};
constexpr ConfigPageDesc SoeState{StateCode(5), wxTRANSLATE("SoeState"), kPage, 13, Create<DocCat_page>};
constexpr ConfigPageDesc Dlog{Code(DevBlk::DlogFs), wxTRANSLATE("dlog"), kPage, 8, Create<DocCat_page>};
constexpr ConfigPageDesc DlogAndFileState{StateCode(6), wxTRANSLATE("dlogAndFileState"), kPage, 13,
                                          Create<DocCat_page>};
constexpr ConfigPageDesc DigitalInput{Code(DevBlk::BaseIODi), wxTRANSLATE("digital input"), kPage, 1,
                                      Create<DocCat_io>};
constexpr ConfigPageDesc DigitalOutput{Code(DevBlk::BaseIODo), wxTRANSLATE("digital output"), kPage, 1,
                                       Create<DocCat_io>};
constexpr ConfigPageDesc AnalogInput{Code(DevBlk::BaseIOAi), wxTRANSLATE("analog input"), kPage, 1, Create<DocCat_io>};
constexpr ConfigPageDesc AnalogOutput{Code(DevBlk::BaseIOAo), wxTRANSLATE("analog output"), kPage, 1,
                                      Create<DocCat_io>};
constexpr ConfigPageDesc TagEdit{Code(DevBlk::TagBlock), wxTRANSLATE("tagedit"), kPage, 15, Create<DocCat_tags>};
} // namespace ConfigPage

namespace {

// The page descriptors share their names with block operations and pages of
// other files, so the records name them through an alias of their own.
namespace doc_cat_records {

namespace P = ConfigPage;

// Each constructor stores its own address in the list, so the records must be built in place and
// never move. C++17 guarantees that: the initialisers construct the array elements directly, with
// no temporaries. The order here does not matter for different codes, since insertion sorts them.
DocCatRegistry g_records[] = {
    DocCatRegistry(P::Mcu), DocCatRegistry(P::RetentiveRange), DocCatRegistry(P::InputFilter),
    DocCatRegistry(P::OutputFreeze), DocCatRegistry(P::SecretProtect), DocCatRegistry(P::McuState),
    DocCatRegistry(P::Com), DocCatRegistry(P::EthernetPort), DocCatRegistry(P::Tcp), DocCatRegistry(P::GatewayTable),
    DocCatRegistry(P::MasterCmdsTable), DocCatRegistry(P::CommunicationState), DocCatRegistry(P::EmailSend),
    DocCatRegistry(P::EmailState), DocCatRegistry(P::SoeDi), DocCatRegistry(P::SoeAi), DocCatRegistry(P::SoeState),
    DocCatRegistry(P::Dlog), DocCatRegistry(P::DlogAndFileState), DocCatRegistry(P::DigitalInput),
    DocCatRegistry(P::DigitalOutput), DocCatRegistry(P::AnalogInput), DocCatRegistry(P::AnalogOutput),
    DocCatRegistry(P::TagEdit),
};

} // namespace doc_cat_records

} // namespace

// ---- registry -----------------------------------------------------------------------------

DocCatRegistry::DocCatRegistry(const ConfigPageDesc& page)
    : DocCatRegistry(page.catFactory, page.code, page.icon, page.kind, page.name)
{
}

// Inserts the record so that the list stays in ascending code order; a negative icon becomes 1.
// Records with equal codes keep their order of registration, so DocCatRegistry_Find answers the
// first one registered.
DocCatRegistry::DocCatRegistry(DocCatFactory f, int32_t c, int i, int32_t k, const char* n)
    : code(c), kind(k), icon(i < 0 ? 1 : i), factory(f), name(n)
{
    // Only a strictly smaller code goes in front; an equal one falls through and lands behind the
    // head.
    if (!g_docCatHead || code < g_docCatHead->code) {
        next = g_docCatHead;
        g_docCatHead = this;
        return;
    }
    DocCatRegistry* at = g_docCatHead;
    // With codes 1, 3, 3, 7 in the list, a new 3 stops at the second 3 and is linked before 7.
    while (at->next && at->next->code <= code)
        at = at->next;
    next = at->next;
    at->next = this;
}

DocCatRegistry* DocCatRegistry_Head()
{
    return g_docCatHead;
}

// Compares the whole code, so the instance bits of a block id must be cleared first, as MakeName
// does.
const DocCatRegistry* DocCatRegistry_Find(int32_t code)
{
    for (const DocCatRegistry* r = g_docCatHead; r; r = r->next)
        if (r->code == code)
            return r;
    return nullptr;
}

// ---- base -----------------------------------------------------------------------------

DocCat_page::DocCat_page(IDocPageView* view, uint32_t blockId, int32_t kind)
    : m_BlockId(blockId), m_Kind(kind), m_pView(view)
{
}

// A full list refuses the id and stays as it was. The page constructors ignore the answer, so
// further sub-blocks are simply left out.
bool DocCat_page::AddSub(uint32_t id)
{
    if (m_SubCatCnt >= DocCat_SubRoom)
        return false;
    m_SubCat[m_SubCatCnt++] = id;
    return true;
}

void DocCat_page::MakeName(bool oneOfSeveral)
{
    const int32_t code = static_cast<int32_t>(m_BlockId & ~kIndexMask);
    wxString base = PageRegistry_GetName(code);
    // Without the page classes (a program of the document alone) the category
    // table's name stands in.
    if (base.empty())
        if (const DocCatRegistry* r = DocCatRegistry_Find(code))
            base = wxString::FromUTF8(r->name);
    wxString name = wxGetTranslation(base);
    // Instances count from 0 in the id and from 1 on screen: index 2 of the COM page reads "COM3"
    // when untranslated.
    if (oneOfSeveral)
        name = wxString::Format("%s%d", name, static_cast<int>(m_BlockId & kIndexMask) + 1);
    // A device name replaces the whole text, number included; an empty one keeps the page name.
    const wxString dev = GetDevName();
    m_Name = dev.empty() ? name : dev;
}

bool DocCat_page::DumpLine(wxString& text) const
{
    text += wxString::Format("%-16s, [ %.8x ], m_SubCatCnt:%d,[%.8x,%.8x,%.8x]\r\n", m_Name, m_BlockId, m_SubCatCnt,
                             m_SubCat[0], m_SubCat[1], m_SubCat[2]);
    return true;
}

// ---- channels ---------------------------------------------------------------------------

namespace {

// Answers null for an instance the loaded model does not have. The count is held to the array's
// room before the comparison, so the index stays inside the array whatever the model description
// says.
const ChnDesc* ChannelOf(uint32_t blockId, bool serial)
{
    const uint32_t n = blockId & kIndexMask;
    const CommSection& c = cfgMachine().comm;
    if (serial)
        return n < static_cast<uint32_t>(ModelCount::Bounded(c.uartCount, Chn_UartRoom)) ? &c.uart[n] : nullptr;
    return n < static_cast<uint32_t>(ModelCount::Bounded(c.tcpCount, Chn_TcpRoom)) ? &c.tcp[n] : nullptr;
}

} // namespace

DocCat_channel::DocCat_channel(IDocPageView* view, uint32_t id, int32_t kind, bool serial)
    : DocCat_page(view, id, kind), serial_(serial)
{
    const ChnDesc* d = ChannelOf(id, serial);
    // A channel the model lacks gets no sub-blocks.
    if (!d)
        return;
    rTbl_Idx = d->rTbl_Idx;
    dsn_Idx = d->dsn_Idx;
    mcmd_Idx = d->mcmd_Idx;
    // A negative table number means the channel has no such table. Number 2 adds instance 2 of the
    // router table block.
    if (rTbl_Idx >= 0)
        AddSub(DevBlk::ComRouterTbl | (static_cast<uint32_t>(rTbl_Idx) & kIndexMask));
    if (mcmd_Idx >= 0)
        AddSub(DevBlk::ComMbmCmd | (static_cast<uint32_t>(mcmd_Idx) & kIndexMask));
    if (dsn_Idx >= 0)
        AddSub(DevBlk::ComDnsIpTbl | (static_cast<uint32_t>(dsn_Idx) & kIndexMask));
}

wxString DocCat_channel::GetDevName()
{
    const ChnDesc* d = ChannelOf(m_BlockId, serial_);
    return d ? d->name : wxString();
}

// Updates who owns the channel's router table after a look at the channel's mode in the live
// image. The first channel in a gateway mode takes a free table and keeps it until its own mode
// changes; other channels leave an owned table alone. It answers true on every path, also when the
// block cannot be read.
bool DocCat_channel::OnSaveRef()
{
    uint8_t block[256] = {};
    DevParamOpReq req(m_BlockId, DevOp::ap_r, block);
    if (!DevParam_Operate(DevParam_LiveImage(), req))
        return true;
    // Bit 0 does not count towards the mode: 4 and 5 both give 4, 12 and 13 both give 12.
    const uint8_t mode = block[0] & 0xFE;
    // The mode numbers differ by channel type, so a serial 8 or a TCP 4 is no gateway.
    const bool gateway = serial_ ? mode == 4 : (mode == 8 || mode == 12);
    if (rTbl_Idx < 0 || rTbl_Idx >= Chn_TcpRoom)
        return true;
    const uint32_t table = DevBlk::ComRouterTbl | static_cast<uint32_t>(rTbl_Idx);
    // The table must also be among this page's sub-blocks; AddSub may have refused it when the
    // list was full.
    if (std::find(m_SubCat, m_SubCat + m_SubCatCnt, table) == m_SubCat + m_SubCatCnt)
        return true;
    // A reference to the shared slot, so the assignments below are seen by every other channel
    // page.
    const void*& owner = cfgMachine().comm.RouterTblOwner[rTbl_Idx];
    if (owner == this) {
        // Only the owner itself frees the table, so a channel leaving gateway mode cannot take it
        // from another.
        if (!gateway)
            owner = nullptr;
    } else if (!owner && gateway) {
        owner = this;
    }
    return true;
}

// ---- tags -------------------------------------------------------------------------------

DocCat_tags::DocCat_tags(IDocPageView* view, uint32_t id, int32_t kind)
    : DocCat_page(view, id, kind), m_pTagList(new CTagList)
{
    m_Name = "tagedit";
    // Creating the page therefore already rebuilds the tag area of the live image.
    DocCat_tags::OnSaveRef();
}

DocCat_tags::~DocCat_tags()
{
    delete m_pTagList;
}

bool DocCat_tags::OnSaveRef()
{
    m_pTagList->Clear();
    // The text is a separate copy, so the area it came from can be overwritten next. It is null
    // when the area holds no text, and the rebuild then stores an area without tags.
    char* text = DevPm_TagText_get(nullptr);
    CTagList scratch;
    // Parses into a scratch list. If the rebuild fails, the live area keeps its former content.
    DevPm_TagHash_make(nullptr, text, &scratch);
    std::free(text);
    return true;
}
