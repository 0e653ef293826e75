#include "ladder/compiler/RungNetToLDObject.h"

#include <algorithm>
#include <set>

#include <wx/log.h>

#include "ladder/compiler/CompileMsg.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/model/elements/ElemDesc.h"
#include "ladder/model/elements/ElemTypes.h"
#include "ladder/model/elements/Element.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace {

// Calls of the exact longest-path search on a rung whose nets form a loop,
// before the bounded search takes over.
constexpr uint64_t kExactSearchBudget = 2000000;

// Trace mask of the analyser's diagnostics (wxLog::AddTraceMask shows them).
const char* const kTraceMask = "kavel-rung";

int NewId(int row, int col)
{
    return (row << 8) | col;
}

bool IsWireOrEmpty(int type)
{
    return type == ElemId::HLINE || type == ElemId::FREE || type == ElemId::BODY;
}

int TypeOf(const LDOBJECT_Connect& cell)
{
    return cell.m_pElement ? cell.m_pElement->GetType() : ElemId::FREE;
}

wxString TableId(int id)
{
    return id == -1 ? wxString("     ") : wxString::Format("%.2d.%.2d", (id >> 8) & 0xFF, id & 0xFF);
}

wxString GridId(int id)
{
    return id == -1 ? wxString("  ") : wxString::Format("%.2d", id);
}

wxString DumpId(int id)
{
    if (id == NetId::Vcc)
        return "VCC";
    if (id == NetId::Gnd)
        return "GND";
    return wxString::Format("%.3d", id);
}

// Union of net ids while the table is numbered: merging two nets keeps the
// smaller id, as if every numbered cell had been rewritten.
class NetUnion
{
public:
    explicit NetUnion(size_t size) : parent_(size)
    {
        for (size_t i = 0; i < size; ++i)
            parent_[i] = static_cast<int>(i);
    }
    int Find(int id)
    {
        if (id < 0 || static_cast<size_t>(id) >= parent_.size())
            return id;
        while (parent_[id] != id) {
            parent_[id] = parent_[parent_[id]];
            id = parent_[id];
        }
        return id;
    }
    void Merge(int a, int b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b || a < 0 || b < 0)
            return;
        if (a < b)
            parent_[b] = a;
        else
            parent_[a] = b;
    }

private:
    std::vector<int> parent_;
};

} // namespace

CRungNetToLDObject::CRungNetToLDObject()
{
    Reset();
}

CRungNetToLDObject::~CRungNetToLDObject()
{
    tableAllocated_ = true;
    Reset();
}

void CRungNetToLDObject::Reset()
{
    if (!tableAllocated_)
        return;
    ClearNetIDObjects();
    for (CLDObjectLink* link : m_LinkList) {
        delete link->m_pLDObject;
        delete link;
    }
    m_LinkList.clear();
    m_ppTable.clear();
    m_ppTable.shrink_to_fit();
    tableAllocated_ = false;
    m_pRung = nullptr;
    delete m_pLastLDRung;
    m_pLastLDRung = nullptr;
    shortCircuits_ = 0;
    reducing_ = false;
    failed_ = false;
}

CLDRung* CRungNetToLDObject::TakeLastRung()
{
    CLDRung* tree = m_pLastLDRung;
    m_pLastLDRung = nullptr;
    return tree;
}

void CRungNetToLDObject::Begin(CRung* rung, wxString* log)
{
    tableAllocated_ = true;
    Reset();
    m_pRung = rung;
    m_pLog = log;
    m_nStep = 1;
    m_nSubStep = 0;
}

CLDRung* CRungNetToLDObject::RungToLDRung(CRung* rung, wxString* log)
{
    if (!rung)
        return nullptr;
    Begin(rung, log);
    if (MakeLDRung()) {
        MakeLastLDObject();
        StepLine(">>Step%d :MakeLastLDObject()合并为一个RungSeg\r\n");
        if (m_pLog)
            PrintNetIDObjects(*m_pLog);
    }
    CLDRung* result = TakeLastRung();
    if (m_pLog && result) {
        StepLine(">>Step%d :m_pLastLDRung,结构分解\r\n");
        result->Print(*m_pLog, 0);
    }
    tableAllocated_ = true;
    Reset();
    return result;
}

void CRungNetToLDObject::StepLine(const char* format)
{
    if (!m_pLog)
        return;
    *m_pLog << wxString::Format(wxString::FromUTF8(format), m_nStep);
    ++m_nStep;
}

void CRungNetToLDObject::Log(const wxString& text)
{
    if (m_pLog)
        *m_pLog << text;
}

CElement* CRungNetToLDObject::RungElement() const
{
    return m_pRung ? m_pRung->GetElementAt(0, 0) : nullptr;
}

bool CRungNetToLDObject::MakeLDRung()
{
    return BuildNets() && AOCollapse();
}

bool CRungNetToLDObject::BuildNets()
{
    if (!m_pRung)
        return false;
    // 1. The table.
    m_nRows = m_pRung->GetRowCount();
    m_nCols = m_pRung->GetColumnCount();
    if (!CRung::IsSizeAllowed(m_nRows, m_nCols)) {
        // Net ids would collide with the rails' ids.
        g_CompileError(CompileMsgId::Unknown, RungElement());
        return false;
    }
    tableAllocated_ = true;
    m_ppTable.assign(static_cast<size_t>(m_nRows) * m_nCols, LDOBJECT_Connect());
    // 2. The elements.
    int r = 0;
    for (CRungRow* row = m_pRung->GetFirstRow(); row && r < m_nRows; row = m_pRung->NextRow(row), ++r)
        for (int c = 0; c < m_nCols; ++c) {
            LDOBJECT_Connect& cell = At(r, c);
            cell.m_nRow = static_cast<uint16_t>(r);
            cell.m_nCol = static_cast<uint16_t>(c);
            cell.m_pElement = row->GetAt(c);
        }
    for (const LDOBJECT_Connect& cell : m_ppTable)
        if (!cell.m_pElement) {
            // A row shorter than the grid: not a rung the editor makes.
            g_CompileError(CompileMsgId::Unknown, RungElement());
            return false;
        }
    // 3. The controller model has every instruction.
    const int model = LadderContext().CurPlcType();
    for (int c = 0; c < m_nCols; ++c)
        for (int rr = 0; rr < m_nRows; ++rr) {
            CElement* e = At(rr, c).m_pElement;
            if (!PlcModelLimits().InstEnabled(model, static_cast<uint32_t>(e->GetType()))) {
                g_CompileError(CompileMsgId::InstNotSupported, e);
                return false;
            }
        }
    // 4.-6. Nets and their ids on the elements.
    GetNetTable_x();
    if (m_pLog)
        PrintTable(*m_pLog);
    GetNetIDObjectList();
    if (m_pLog)
        PrintNetIds(*m_pLog);
    for (LDOBJECT_Connect& cell : m_ppTable) {
        cell.m_pElement->GetState().leftNet = cell.LeftNetID;
        cell.m_pElement->GetState().rightNet = cell.RightNetID;
    }
    // 7.
    StepLine(">>Step%d :MakeLDRung().生成网络表并GetNetIDObjectList()所有网络号存储到LIST表中\r\n");
    if (m_pLog)
        PrintGrid(*m_pLog);
    // 8. Nets, element objects and links, and the structure checks.
    for (int c = 0; c < m_nCols; ++c)
        for (int rr = 0; rr < m_nRows; ++rr) {
            const LDOBJECT_Connect& cell = At(rr, c);
            if (IsWireOrEmpty(TypeOf(cell)))
                continue;
            GetNetIDObject(cell.LeftNetID);
            GetNetIDObject(cell.RightNetID);
        }
    StepLine(">>Step%d :MakeLDRung().生成空的网络号列表\r\n");
    if (m_pLog)
        PrintNetIDObjects(*m_pLog);
    AddElements();
    bool ok = !CheckDangling();
    if (ok)
        set_distance();
    StepLine(">>Step%d : MakeLDRung()向空表中加入元件, 并且set_distance()\r\n");
    if (m_pLog)
        PrintNetIDObjects(*m_pLog);
    const int s = CountElements(ElemId::SCRE);
    const int l = CountElements(ElemId::LSCR);
    const int m = CountElements(ElemId::MCS);
    const int rc = CountElements(ElemId::MCR);
    int msg = 0;
    if (s > 1)
        msg = 60;
    else if (l > 1)
        msg = 61;
    else if (m > 1)
        msg = 62;
    else if (rc > 1)
        msg = 63;
    else if (m + rc > 1)
        msg = 64;
    else if (s + l > 1)
        msg = 65;
    else if (s + l + m + rc > 1)
        msg = m == 1 ? (s == 1 ? 66 : 67) : (s == 1 ? 68 : 69);
    if (msg) {
        g_CompileError(msg, RungElement());
        return false;
    }
    return ok;
}

bool CRungNetToLDObject::GetNetTable_x()
{
    NetUnion nets(static_cast<size_t>(std::max(m_nRows, 1)) << 8);
    // Pass 1: numbering, column by column.
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r) {
            LDOBJECT_Connect& cell = At(r, c);
            const int type = TypeOf(cell);
            const int id = NewId(r, c);
            bool fromAbove = false;
            if (c == 0) {
                cell.m_xWire_L = r == 0 ? LDOBJECT_Wire{0, 0} : At(r - 1, 0).m_xWire_L;
            } else if (r > 0 && (cell.m_pElement->GetFlags() & ElemLink::Up)) {
                cell.m_xWire_L = At(r - 1, c).m_xWire_L;
                fromAbove = true;
            } else {
                LDOBJECT_Connect& left = At(r, c - 1);
                if (left.m_xWire_R.xWireid != -1) {
                    cell.m_xWire_L = left.m_xWire_R;
                } else {
                    cell.m_xWire_L = LDOBJECT_Wire{id, id};
                    if (TypeOf(left) != ElemId::FREE)
                        left.m_xWire_R = cell.m_xWire_L;
                }
            }
            cell.m_xWire_R = type == ElemId::HLINE ? LDOBJECT_Wire{cell.m_xWire_L.xWireid, id} : LDOBJECT_Wire{};
            if (fromAbove) {
                LDOBJECT_Connect& left = At(r, c - 1);
                if (left.m_xWire_R.xWireid != -1) {
                    left.m_xWire_R.nxWireid = cell.m_xWire_L.nxWireid;
                    nets.Merge(left.m_xWire_R.xWireid, cell.m_xWire_L.xWireid);
                } else if (TypeOf(left) != ElemId::FREE) {
                    left.m_xWire_R = cell.m_xWire_L;
                }
            }
        }
    for (LDOBJECT_Connect& cell : m_ppTable) {
        cell.m_xWire_L.xWireid = nets.Find(cell.m_xWire_L.xWireid);
        cell.m_xWire_R.xWireid = nets.Find(cell.m_xWire_R.xWireid);
    }
    // Pass 2: the right rail, and loose cells.
    for (int c = 1; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r) {
            LDOBJECT_Connect& cell = At(r, c);
            if (cell.m_xWire_R.xWireid != -1)
                continue;
            const int type = TypeOf(cell);
            if (c == m_nCols - 1 && !ElemType_IsFreeOrBody(static_cast<uint32_t>(type)))
                cell.m_xWire_R.xWireid = NetId::Gnd;
            else if (cell.m_pElement->GetFlags() == 0)
                cell.m_xWire_L.xWireid = -1;
        }
    // Pass 3: a left side on a net that nothing drives is traced.
    std::set<int> driven = {0};
    for (const LDOBJECT_Connect& cell : m_ppTable)
        if (TypeOf(cell) != ElemId::HLINE && cell.m_xWire_R.xWireid != -1)
            driven.insert(cell.m_xWire_R.xWireid);
    for (const LDOBJECT_Connect& cell : m_ppTable)
        if (TypeOf(cell) != ElemId::HLINE && cell.m_xWire_L.xWireid != -1 && !driven.count(cell.m_xWire_L.xWireid))
            wxLogTrace(kTraceMask, "%s", wxString::FromUTF8("pObj->m_xWire_L.xWireid错误，悬空"));
    return true;
}

void CRungNetToLDObject::GetNetIDObjectList()
{
    for (LDOBJECT_Connect& cell : m_ppTable) {
        cell.LeftNetID = cell.m_xWire_L.xWireid;
        cell.RightNetID = cell.m_xWire_R.xWireid;
    }
}

void CRungNetToLDObject::PrintTable(wxString& text) const
{
    auto rows = [&](bool node) {
        for (int r = 0; r < m_nRows; ++r) {
            wxString line = wxString::Format(" %.2d   ", r);
            for (int c = 0; c < m_nCols; ++c) {
                const LDOBJECT_Connect& cell = Cell(r, c);
                const int left = node ? cell.m_xWire_L.nxWireid : cell.m_xWire_L.xWireid;
                const int right = node ? cell.m_xWire_R.nxWireid : cell.m_xWire_R.xWireid;
                line = wxString::Format("%s {%s,%s}", line, TableId(left), TableId(right));
            }
            text << line << "\r\n";
        }
    };
    text << "\r\nxWireid:\r\n";
    rows(false);
    text << "\r\nnxWireid:\r\n";
    rows(true);
}

void CRungNetToLDObject::PrintNetIds(wxString& text) const
{
    text << "PrintNetObjectId_x:\r\n";
    std::vector<int> ids;
    std::set<int> seen;
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            for (int id : {Cell(r, c).LeftNetID, Cell(r, c).RightNetID})
                if (id != -1 && seen.insert(id).second)
                    ids.push_back(id);
    for (int id : ids) {
        if (id == NetId::Vcc)
            text << "NetID: Vcc\r\n";
        else if (id == NetId::Gnd)
            text << "NetID: Gnd\r\n";
        else
            text << wxString::Format("NetID: %.2d.%.2d\r\n", (id >> 8) & 0xFF, id & 0xFF);
    }
}

void CRungNetToLDObject::PrintGrid(wxString& text) const
{
    for (int r = 0; r < m_nRows; ++r) {
        wxString line = wxString::Format(" %.2d   ", r);
        for (int c = 0; c < m_nCols; ++c) {
            const LDOBJECT_Connect& cell = Cell(r, c);
            const int type = TypeOf(cell);
            const bool blank = type == ElemId::HLINE || type == ElemId::FREE;
            line = wxString::Format("%s {%s,%s}", line, GridId(blank ? -1 : cell.LeftNetID),
                                    GridId(blank ? -1 : cell.RightNetID));
        }
        text << line << "\r\n";
    }
}

CNetIDObject* CRungNetToLDObject::FindNetIDObject(int id) const
{
    auto it = netIndex_.find(id);
    return it == netIndex_.end() ? nullptr : it->second;
}

CNetIDObject* CRungNetToLDObject::GetNetIDObject(int id)
{
    if (CNetIDObject* net = FindNetIDObject(id))
        return net;
    auto* net = new CNetIDObject(this, id);
    net->seq_ = netSeq_++;
    net->pos_ = m_NetIDObjectList.insert(m_NetIDObjectList.end(), net);
    netIndex_[id] = net;
    NetChanged(net);
    return net;
}

uint32_t CRungNetToLDObject::GetDistance(int id) const
{
    const CNetIDObject* net = FindNetIDObject(id);
    return net ? net->m_nDistance : 0;
}

void CRungNetToLDObject::ClearNetIDObjects()
{
    for (CNetIDObject* net : m_NetIDObjectList)
        delete net;
    m_NetIDObjectList.clear();
    netIndex_.clear();
    serialNets_.clear();
    parallelNets_.clear();
}

void CRungNetToLDObject::DeleteNet(CNetIDObject* net)
{
    serialNets_.erase(net->seq_);
    parallelNets_.erase(net->seq_);
    netIndex_.erase(net->NetID);
    m_NetIDObjectList.erase(net->pos_);
    delete net;
}

void CRungNetToLDObject::RemoveLink(CLDObjectLink* link)
{
    if (!link)
        return;
    if (link->IsShortCircuit())
        --shortCircuits_;
    m_LinkList.erase(link->pos_);
    delete link;
}

void CRungNetToLDObject::SetLinkRight(CLDObjectLink* link, int id)
{
    if (link->IsShortCircuit())
        --shortCircuits_;
    link->RightNetID = id;
    if (link->IsShortCircuit())
        ++shortCircuits_;
}

void CRungNetToLDObject::FailReduction()
{
    if (!failed_)
        g_CompileError(5, RungElement());
    failed_ = true;
}

void CRungNetToLDObject::NetChanged(CNetIDObject* net)
{
    if (!reducing_)
        return;
    if (net->HasOneInOneOut() && net->m_InputList.front() != net->m_OutputList.front())
        serialNets_[net->seq_] = net;
    else
        serialNets_.erase(net->seq_);
    parallelNets_[net->seq_] = net;
}

void CRungNetToLDObject::CollectWire(int column, LDOBJECT_Wire wire, std::vector<LDOBJECT_Connect*>& collection)
{
    // The walk of the recursive definition, with an explicit stack: a frame
    // looks at the rows of its column in order; a taken cell may first follow
    // its own wire to the right, then a wire that leads in from the left.
    struct Frame {
        int col;
        LDOBJECT_Wire wire;
        int row;
        int phase;
    };
    std::vector<Frame> stack;
    stack.push_back({column, wire, 0, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.col >= m_nCols || f.row >= m_nRows) {
            stack.pop_back();
            continue;
        }
        LDOBJECT_Connect& cell = At(f.row, f.col);
        if (f.phase == 0) {
            if (cell.m_bVisited || cell.m_xWire_L.xWireid != f.wire.xWireid ||
                cell.m_xWire_L.nxWireid != f.wire.nxWireid) {
                ++f.row;
                continue;
            }
            cell.m_bVisited = true;
            f.phase = 1;
            const int type = TypeOf(cell);
            if (type == ElemId::HLINE) {
                const Frame next{f.col + 1, cell.m_xWire_R, 0, 0};
                stack.push_back(next);
                continue;
            }
            if (!IsWireOrEmpty(type))
                collection.push_back(&cell);
        }
        if (f.phase == 1) {
            f.phase = 2;
            if (f.col > 1 && TypeOf(At(f.row, f.col - 1)) == ElemId::HLINE) {
                const Frame next{f.col - 1, At(f.row, f.col - 1).m_xWire_L, 0, 0};
                stack.push_back(next);
                continue;
            }
        }
        f.phase = 0;
        ++f.row;
    }
}

void CRungNetToLDObject::LinkCell(LDOBJECT_Connect& cell)
{
    CElement* e = cell.m_pElement;
    const int type = e->GetType();
    const uint32_t wiring = type >= ElemType_First ? ElemDesc_GetKind(type) : ElemWiring::Contact;
    const bool railToRail = cell.LeftNetID == NetId::Vcc && cell.RightNetID == NetId::Gnd;
    if (wiring == ElemWiring::RailToRail && !railToRail)
        g_CompileError(6, e);
    else if (wiring == ElemWiring::NeedsCondition && railToRail)
        g_CompileError(7, e);

    auto* object = new CLDEle;
    if (ElemType_IsMultiInput(type) || type == ElemId::PIN) {
        const CElementState& st = e->GetState();
        CElement* box = type == ElemId::PIN ? e->GetBoxOwner() : e;
        if (st.boxInputCount > 0 && st.boxInputIndex == st.boxInputCount - 1 && box)
            object->SetElement(box, cell.m_nRow, cell.m_nCol);
        else
            object->SetPlaceholder(ElemId::PIN, cell.m_nRow, cell.m_nCol);
    } else {
        object->SetElement(e, cell.m_nRow, cell.m_nCol);
    }
    AddLink(cell.LeftNetID, cell.RightNetID, object);
}

CLDObjectLink* CRungNetToLDObject::AddLink(int left, int right, CLDObject* object)
{
    auto* link = new CLDObjectLink(left, right, object);
    link->pos_ = m_LinkList.insert(m_LinkList.end(), link);
    if (link->IsShortCircuit())
        ++shortCircuits_;
    GetNetIDObject(left)->AddInput(link);
    GetNetIDObject(right)->AddOutput(link);
    return link;
}

bool CRungNetToLDObject::AddElements()
{
    // 1. Input rows of the multi-row boxes.
    for (LDOBJECT_Connect& cell : m_ppTable) {
        cell.m_pElement->GetState().boxInputCount = 0;
        cell.m_pElement->GetState().boxInputIndex = 0;
    }
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r) {
            CElement* box = At(r, c).m_pElement;
            if (!ElemType_IsMultiInput(box->GetType()))
                continue;
            const int n = static_cast<int>(ElemDesc_GetInputs(box->GetType()));
            box->SetBoxOwner(box);
            box->GetState().boxInputCount = n;
            box->GetState().boxInputIndex = 0;
            int k = 1;
            for (int rr = r + 1; rr < m_nRows && k <= n - 1; ++rr) {
                CElement* pin = At(rr, c).m_pElement;
                if (pin->GetType() != ElemId::PIN)
                    continue;
                pin->SetBoxOwner(box);
                pin->GetState().boxInputCount = n;
                pin->GetState().boxInputIndex = k++;
            }
        }
    // 2.
    for (LDOBJECT_Connect& cell : m_ppTable)
        cell.m_bVisited = false;
    // The first column in which each net is a cell's left side.
    std::unordered_map<int, int> firstColumn;
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r) {
            const int id = At(r, c).m_xWire_L.xWireid;
            if (id != -1)
                firstColumn.emplace(id, c);
        }
    // 3. The nets in list order, also those appended meanwhile.
    for (CNetIDObject* net : m_NetIDObjectList) {
        std::vector<LDOBJECT_Connect*> collection;
        auto col = firstColumn.find(net->NetID);
        if (col != firstColumn.end()) {
            const int c = col->second;
            for (int r = 0; r < m_nRows; ++r) {
                LDOBJECT_Connect& cell = At(r, c);
                if (cell.m_xWire_L.xWireid != net->NetID || cell.m_bVisited)
                    continue;
                cell.m_bVisited = true;
                const int type = TypeOf(cell);
                if (type == ElemId::HLINE)
                    CollectWire(c + 1, cell.m_xWire_R, collection);
                else if (!IsWireOrEmpty(type))
                    collection.push_back(&cell);
            }
        }
        for (LDOBJECT_Connect* cell : collection)
            LinkCell(*cell);
        if (net->NetID == NetId::Gnd)
            std::stable_sort(net->m_OutputList.begin(), net->m_OutputList.end(),
                             [](const CLDObjectLink* a, const CLDObjectLink* b) {
                                 return static_cast<const CLDEle*>(a->m_pLDObject)->GetRow() <
                                        static_cast<const CLDEle*>(b->m_pLDObject)->GetRow();
                             });
    }
    return true;
}

bool CRungNetToLDObject::CheckDangling()
{
    for (const CNetIDObject* net : m_NetIDObjectList)
        if ((net->NetID != NetId::Vcc && net->m_OutputList.empty()) ||
            (net->NetID != NetId::Gnd && net->m_InputList.empty())) {
            g_CompileError(9, RungElement());
            return true;
        }
    return false;
}

void CRungNetToLDObject::set_distance()
{
    CNetIDObject* vcc = FindNetIDObject(NetId::Vcc);
    if (!vcc)
        return;
    // The nets reachable from the rail, and whether their links form a loop.
    std::unordered_map<const CNetIDObject*, int> state; // 1 on the path, 2 done
    std::vector<CNetIDObject*> order;                   // finishing order
    bool loop = false;
    struct Frame {
        CNetIDObject* net;
        size_t next;
    };
    std::vector<Frame> stack{{vcc, 0}};
    state[vcc] = 1;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.net->m_InputList.size()) {
            CNetIDObject* to = FindNetIDObject(f.net->m_InputList[f.next++]->RightNetID);
            if (!to)
                continue;
            auto it = state.find(to);
            if (it == state.end()) {
                state[to] = 1;
                stack.push_back({to, 0});
            } else if (it->second == 1) {
                loop = true;
            }
            continue;
        }
        state[f.net] = 2;
        order.push_back(f.net);
        stack.pop_back();
    }
    if (!loop) {
        // Longest paths in a graph without loops, in topological order.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            for (const CLDObjectLink* link : (*it)->m_InputList)
                if (CNetIDObject* to = FindNetIDObject(link->RightNetID))
                    to->m_nDistance = std::max(to->m_nDistance, (*it)->m_nDistance + 1);
        return;
    }
    if (LongestPathsExact(vcc, kExactSearchBudget))
        return;
    for (CNetIDObject* net : m_NetIDObjectList) {
        net->m_nDistance = 0;
        net->m_bBusy = false;
    }
    LongestPathsDag(vcc);
}

bool CRungNetToLDObject::LongestPathsExact(CNetIDObject* vcc, uint64_t budget)
{
    // Every loop-free path from the rail, each net marked busy while on the path.
    struct Frame {
        CNetIDObject* net;
        uint32_t depth;
        size_t next;
    };
    std::vector<Frame> stack;
    uint64_t calls = 0;
    auto enter = [&](CNetIDObject* net, uint32_t depth) {
        ++calls;
        net->m_nDistance = std::max(net->m_nDistance, depth);
        net->m_bBusy = true;
        stack.push_back({net, depth, 0});
    };
    enter(vcc, 0);
    while (!stack.empty()) {
        if (calls > budget) {
            for (Frame& f : stack)
                f.net->m_bBusy = false;
            return false;
        }
        Frame& f = stack.back();
        if (f.next < f.net->m_InputList.size()) {
            CNetIDObject* to = FindNetIDObject(f.net->m_InputList[f.next++]->RightNetID);
            if (to && !to->m_bBusy)
                enter(to, f.depth + 1);
            continue;
        }
        f.net->m_bBusy = false;
        stack.pop_back();
    }
    return true;
}

void CRungNetToLDObject::LongestPathsDag(CNetIDObject* vcc)
{
    // Links that close a loop in a depth-first walk from the rail are left out.
    std::unordered_map<const CNetIDObject*, int> state;
    std::vector<CNetIDObject*> order;
    std::set<const CLDObjectLink*> back;
    struct Frame {
        CNetIDObject* net;
        size_t next;
    };
    std::vector<Frame> stack{{vcc, 0}};
    state[vcc] = 1;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.net->m_InputList.size()) {
            const CLDObjectLink* link = f.net->m_InputList[f.next++];
            CNetIDObject* to = FindNetIDObject(link->RightNetID);
            if (!to)
                continue;
            auto it = state.find(to);
            if (it == state.end()) {
                state[to] = 1;
                stack.push_back({to, 0});
            } else if (it->second == 1) {
                back.insert(link);
            }
            continue;
        }
        state[f.net] = 2;
        order.push_back(f.net);
        stack.pop_back();
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (const CLDObjectLink* link : (*it)->m_InputList)
            if (!back.count(link))
                if (CNetIDObject* to = FindNetIDObject(link->RightNetID))
                    to->m_nDistance = std::max(to->m_nDistance, (*it)->m_nDistance + 1);
}

int CRungNetToLDObject::CountElements(int elemType) const
{
    int count = 0;
    for (const CLDObjectLink* link : m_LinkList)
        if (link->m_pLDObject && link->m_pLDObject->GetClass() == CLDObject::ClassEle &&
            static_cast<const CLDEle*>(link->m_pLDObject)->GetElemId() == elemType)
            ++count;
    return count;
}

void CRungNetToLDObject::StartReduction()
{
    reducing_ = true;
    serialNets_.clear();
    parallelNets_.clear();
    for (CNetIDObject* net : m_NetIDObjectList)
        NetChanged(net);
}

bool CRungNetToLDObject::AOCollapse()
{
    StartReduction();
    if (m_pLog) {
        m_nSubStep = 0;
        *m_pLog << wxString::Format(wxString::FromUTF8(">>Step%d :MakeLDRung().AOCollapse()AND OR操作\r\n"), m_nStep);
    }
    auto subStep = [&](int pass, const char* line) {
        if (!m_pLog)
            return;
        *m_pLog << wxString::Format(wxString::FromUTF8(line), m_nStep, pass, m_nSubStep++);
        PrintNetIDObjects(*m_pLog);
    };
    int pass = 0;
    bool merged = false;
    do {
        m_nSubStep = 0;
        merged = false;
        if (AOOutPut()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOOutPut(),输出OR\r\n");
            merged = true;
        }
        if (failed_)
            return false;
        if (AOSerialAll()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOSerialAll(),AND操作\r\n");
            merged = true;
        }
        if (shortCircuits_ > 0) {
            g_CompileError(3, RungElement());
            return false;
        }
        if (AOOutPut()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOOutPut(),输出OR\r\n");
            merged = true;
        }
        if (failed_)
            return false;
        if (AOParallel()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOParallel(),OR操作\r\n");
            merged = true;
        }
        ++pass;
    } while (merged);
    StepLine(">>Step%d :MakeLDRung().sAOCollapse()串并操作的结果\r\n");
    if (m_pLog)
        PrintNetIDObjects(*m_pLog);
    if (m_LinkList.size() < 2)
        return true;
    g_CompileError(5, RungElement());
    return false;
}

bool CRungNetToLDObject::AOOutPut()
{
    CNetIDObject* gnd = FindNetIDObject(NetId::Gnd);
    if (!gnd)
        return false;
    bool result = false;
    CLDObjectLink* q = nullptr;
    CLDObjectLink* p = nullptr;
    while (gnd->FindOutputPair(q, p)) {
        if (q->LeftNetID == NetId::Vcc && p->RightNetID == NetId::Gnd)
            result = gnd->RungGroupMerge(q, p);
        else
            result = gnd->OutputBranchMerge(q, p);
        if (!result)
            break;
    }
    return result;
}

bool CRungNetToLDObject::AOSerial()
{
    if (serialNets_.empty())
        return false;
    CNetIDObject* net = serialNets_.begin()->second;
    net->SeriesMerge();
    DeleteNet(net);
    return true;
}

bool CRungNetToLDObject::AOSerialAll()
{
    bool any = false;
    while (AOSerial())
        any = true;
    return any;
}

bool CRungNetToLDObject::AOParallel()
{
    while (!parallelNets_.empty()) {
        CNetIDObject* net = parallelNets_.begin()->second;
        CLDObjectLink* q = nullptr;
        CLDObjectLink* p = nullptr;
        if (net->FindParallelPair(q, p) && net->ParallelMerge(q, p))
            return true;
        // No pair until the net's links change again.
        parallelNets_.erase(parallelNets_.begin());
    }
    return false;
}

void CRungNetToLDObject::MakeLastLDObject()
{
    reducing_ = false;
    CNetIDObject* vcc = FindNetIDObject(NetId::Vcc);
    CLDObject* group = nullptr;
    if (vcc)
        for (CLDObjectLink* link : vcc->m_InputList) {
            CLDObject* object = link->m_pLDObject;
            if (!object)
                continue;
            if (object->IsGroup()) {
                group = object;
            } else if (group) {
                link->m_pLDObject = nullptr;
                group->AddChild(object);
            } else {
                auto* seg = new CLDRungSeg(LDLogic::Out);
                seg->AddChild(object);
                link->m_pLDObject = seg;
                group = seg;
            }
        }
    delete m_pLastLDRung;
    m_pLastLDRung = new CLDRung;
    if (group)
        m_pLastLDRung->AdoptChildren(group);
}

void CRungNetToLDObject::PrintNetIDObjects(wxString& text) const
{
    auto linkLines = [&](const std::vector<CLDObjectLink*>& links) {
        for (const CLDObjectLink* link : links) {
            text << wxString::Format("\tLeftNetID:%s D:%.3d   RightNetID:%s D:%.3d\r\n", DumpId(link->LeftNetID),
                                     static_cast<int>(GetDistance(link->LeftNetID)), DumpId(link->RightNetID),
                                     static_cast<int>(GetDistance(link->RightNetID)));
            if (link->m_pLDObject)
                link->m_pLDObject->Print(text, 1);
        }
    };
    for (const CNetIDObject* net : m_NetIDObjectList) {
        text << wxString::Format("NetID:%s distance:%.3d \r\n", DumpId(net->NetID), static_cast<int>(net->m_nDistance));
        text << wxString::Format("\tInputCount%.2d   OutputCount%.2d\r\n", static_cast<int>(net->m_InputList.size()),
                                 static_cast<int>(net->m_OutputList.size()));
        text << "\tInput:\r\n";
        linkLines(net->m_InputList);
        text << "\tOutput:\r\n";
        linkLines(net->m_OutputList);
    }
}

CLDRung* Rung2LDObj(CRung* rung, wxString* log)
{
    static CRungNetToLDObject analyser;
    return analyser.RungToLDRung(rung, log);
}
