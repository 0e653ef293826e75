/*
 * Turns the cell grid of a ladder rung into an electrical net graph and reduces that graph to a
 * tree of logic objects. Cells first get net ids for their left and right sides; each element then
 * becomes a link from its left net to its right net, and the structure checks run on those links.
 * The reduction merges links in series, in parallel and at the right rail until nothing merges,
 * and fewer than two links must remain. That result is repacked as a CLDRung, which the caller
 * owns. Links, nets and the two candidate maps are shared state, so they must be changed through
 * the helpers that keep them in step.
 */
#include "ladder/compiler/RungNetToLDObject.h"

#include <algorithm>
#include <set>

#include <wx/log.h>

#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace {

// Calls of the exact longest-path search on a rung whose nets form a loop,
// before the bounded search takes over.
constexpr uint64_t kExactSearchBudget = 2000000;

// Trace mask of the analyser's diagnostics (wxLog::AddTraceMask shows them).
const char* const kTraceMask = "kavel-rung";

// Packs the cell position into one number, for example row 2, column 3 gives 0x0203 = 515. The
// column must fit in 8 bits, or ids of different cells would coincide.
int NewId(int row, int col)
{
    return (row << 8) | col;
}

// BODY counts as no element here, so such a cell gets no net object and no link of its own.
bool IsWireOrEmpty(int type)
{
    return type == ElemId::HLINE || type == ElemId::FREE || type == ElemId::BODY;
}

// A cell without an element reads as FREE, so callers can test the type without a null check.
int TypeOf(const LDOBJECT_Connect& cell)
{
    return cell.m_pElement ? cell.m_pElement->GetType() : ElemId::FREE;
}

// Shows an id as row and column, so 515 prints as 02.03. The blank for -1 has the same five
// characters, which keeps the table columns aligned.
wxString TableId(int id)
{
    return id == -1 ? wxString("     ") : wxString::Format("%.2d.%.2d", (id >> 8) & 0xFF, id & 0xFF);
}

// Unlike TableId, prints the packed id as one decimal number, so row 2, column 3 appears as 515.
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
    // Each id starts as its own root, meaning that no nets are joined yet.
    explicit NetUnion(size_t size) : parent_(size)
    {
        for (size_t i = 0; i < size; ++i)
            parent_[i] = static_cast<int>(i);
    }
    int Find(int id)
    {
        // Ids outside the table, such as the -1 of an unconnected side, come back unchanged, so
        // callers can pass wire ids without filtering them.
        if (id < 0 || static_cast<size_t>(id) >= parent_.size())
            return id;
        while (parent_[id] != id) {
            // Points the id at its grandparent on the way up, which shortens the chain for later
            // lookups without changing the root.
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
        // The smaller root wins, so a net joined to net 0 of the left rail becomes net 0
        // regardless of the argument order.
        if (a < b)
            parent_[b] = a;
        else
            parent_[a] = b;
    }

private:
    std::vector<int> parent_;
};

} // namespace

// Keeps a pointer to the compiler for error reports and the model index, so the compiler must
// outlive this object.
CRungNetToLDObject::CRungNetToLDObject(LDCopileUtilites& compiler) : m_pCompiler(&compiler)
{
    Reset();
}

CRungNetToLDObject::~CRungNetToLDObject()
{
    // Reset returns early while this flag is false; setting it forces the release of whatever is
    // still held, including a tree nobody took.
    m_bTableAllocated = true;
    Reset();
}

// Frees nets, links, the objects on the links and an untaken tree. An object must therefore hang
// on one link at most, and must be detached from its link once something else owns it.
void CRungNetToLDObject::Reset()
{
    if (!m_bTableAllocated)
        return;
    ClearNetIDObjects();
    for (CLDObjectLink* link : m_LinkList) {
        delete link->m_pLDObject;
        delete link;
    }
    m_LinkList.clear();
    m_ppTable.clear();
    m_ppTable.shrink_to_fit();
    m_bTableAllocated = false;
    m_pRung = nullptr;
    delete m_pLastLDRung;
    m_pLastLDRung = nullptr;
    m_nShortCircuits = 0;
    m_bReducing = false;
    m_bFailed = false;
}

// Hands ownership to the caller. Clearing the member keeps the next Reset from deleting the
// returned tree.
CLDRung* CRungNetToLDObject::TakeLastRung()
{
    CLDRung* tree = m_pLastLDRung;
    m_pLastLDRung = nullptr;
    return tree;
}

void CRungNetToLDObject::Begin(CRung* rung, wxString* log)
{
    m_bTableAllocated = true;
    // Reset clears m_pRung, so the new rung can be stored only after it.
    Reset();
    m_pRung = rung;
    m_pLog = log;
    m_nStep = 1;
    m_nSubStep = 0;
}

// Returns a tree the caller must delete, or null when the rung is null or a check or the reduction
// fails. The log may be null and does not affect the result.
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
    // The tree has to be taken before the Reset below, which would delete it.
    CLDRung* result = TakeLastRung();
    if (m_pLog && result) {
        StepLine(">>Step%d :m_pLastLDRung,结构分解\r\n");
        result->Print(*m_pLog, 0);
    }
    m_bTableAllocated = true;
    Reset();
    return result;
}

// The format must hold exactly one integer placeholder, for the step number. The number advances
// only when there is a log.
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

// The top left element serves as the place for errors that concern the whole rung and not a single
// cell.
CElement* CRungNetToLDObject::RungElement() const
{
    return m_pRung ? m_pRung->GetElementAt(0, 0) : nullptr;
}

// The reduction runs only on a graph that passed the checks in BuildNets.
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
    // Checked before the allocation, because ids and table size are both derived from these two
    // numbers.
    if (!CheckGridSize(m_nRows, m_nCols))
        return false;
    m_bTableAllocated = true;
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
    // The steps below dereference m_pElement directly, so a gap in the grid has to end the
    // analysis here.
    for (const LDOBJECT_Connect& cell : m_ppTable)
        if (!cell.m_pElement) {
            // A row shorter than the grid: not a rung the editor makes.
            Report(CompileMsgId::Unknown, RungElement());
            return false;
        }
    // 3. The controller model has every instruction.
    const int model = static_cast<int>(m_pCompiler->modelIndex);
    // Stops at the first unsupported instruction in column order, so one in column 1 is reported
    // before one in column 2, whatever their rows.
    for (int c = 0; c < m_nCols; ++c)
        for (int rr = 0; rr < m_nRows; ++rr) {
            CElement* e = At(rr, c).m_pElement;
            if (!PlcModelLimits().InstEnabled(model, static_cast<uint32_t>(e->GetType()))) {
                Report(CompileMsgId::InstNotSupported, e);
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
    // The ids are also stored in the elements themselves, whose state outlives this table.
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
            // Creating the nets column by column fixes their order in the list, which AddElements
            // later follows. Wires are skipped, so a net touched by wires alone gets no object.
            GetNetIDObject(cell.LeftNetID);
            GetNetIDObject(cell.RightNetID);
        }
    StepLine(">>Step%d :MakeLDRung().生成空的网络号列表\r\n");
    if (m_pLog)
        PrintNetIDObjects(*m_pLog);
    AddElements();
    // A dangling net suppresses the distances but not the instruction checks below, so one rung
    // can report both kinds of error.
    bool ok = !CheckDangling();
    if (ok)
        set_distance();
    StepLine(">>Step%d : MakeLDRung()向空表中加入元件, 并且set_distance()\r\n");
    if (m_pLog)
        PrintNetIDObjects(*m_pLog);
    // Counted before the reduction, while each link still carries a single element.
    const int s = CountElements(ElemId::SCRE);
    const int l = CountElements(ElemId::LSCR);
    const int m = CountElements(ElemId::MCS);
    const int rc = CountElements(ElemId::MCR);
    int msg = 0;
    // The first matching case wins. At the last one each count is at most 1, as are m + rc and s +
    // l, so a sum above 1 means exactly one of each pair. With m = 1 and s = 1 the message is
    // McsAndScreInRung.
    if (s > 1)
        msg = CompileMsgId::ManyScreInRung;
    else if (l > 1)
        msg = CompileMsgId::ManyLscrInRung;
    else if (m > 1)
        msg = CompileMsgId::ManyMcsInRung;
    else if (rc > 1)
        msg = CompileMsgId::ManyMcrInRung;
    else if (m + rc > 1)
        msg = CompileMsgId::McsAndMcrInRung;
    else if (s + l > 1)
        msg = CompileMsgId::LscrAndScreInRung;
    else if (s + l + m + rc > 1)
        msg = m == 1 ? (s == 1 ? CompileMsgId::McsAndScreInRung : CompileMsgId::McsAndLscrInRung)
                     : (s == 1 ? CompileMsgId::McrAndScreInRung : CompileMsgId::McrAndLscrInRung);
    if (msg) {
        Report(msg, RungElement());
        return false;
    }
    return ok;
}

// Passes the error to the compiler and does not stop anything; the calling step has to return
// failure itself.
void CRungNetToLDObject::Report(int code, CElement* element)
{
    m_pCompiler->CompileError(code, element);
}

bool CRungNetToLDObject::CheckGridSize(int rows, int columns)
{
    if (CRung::IsSizeAllowed(rows, columns))
        return true;
    // Net ids would collide with the rails' ids.
    m_pCompiler->CompileErrorText(CompileMsgId::Unknown, RungElement(),
                                  wxString::Format("Rung %d has %d rows and %d columns: a rung has at most %d rows "
                                                   "and %d columns.",
                                                   m_pRung ? m_pRung->GetNumber() : 0, rows, columns, CRung::MaxRows,
                                                   CRung::MaxColumns));
    return false;
}

// Gives each wire side a net id, xWireid, and a node id, nxWireid. The net id is shared by
// everything electrically joined, while the node id tells apart the junctions along one net, which
// CollectWire needs to follow wires.
bool CRungNetToLDObject::GetNetTable_x()
{
    // Row r uses the ids from r * 256 upward, so rows * 256 entries cover each id that NewId can
    // produce here.
    NetUnion nets(static_cast<size_t>(std::max(m_nRows, 1)) << 8);
    // Pass 1: numbering, column by column.
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r) {
            LDOBJECT_Connect& cell = At(r, c);
            const int type = TypeOf(cell);
            const int id = NewId(r, c);
            bool fromAbove = false;
            if (c == 0) {
                // All rows of the first column start on net 0, the left rail.
                cell.m_xWire_L = r == 0 ? LDOBJECT_Wire{0, 0} : At(r - 1, 0).m_xWire_L;
            } else if (r > 0 && (cell.m_pElement->GetFlags() & ElemLink::Up)) {
                // A cell linked upward shares the junction of the cell above. With contacts at
                // (0,0) and (1,0) and a link up at (1,1), both contacts end on net 1 and so stand
                // in parallel.
                cell.m_xWire_L = At(r - 1, c).m_xWire_L;
                fromAbove = true;
            } else {
                LDOBJECT_Connect& left = At(r, c - 1);
                if (left.m_xWire_R.xWireid != -1) {
                    // The left neighbour already has a right side when it is a wire, so its net
                    // simply continues into this cell.
                    cell.m_xWire_L = left.m_xWire_R;
                } else {
                    // An element on the left ends the previous net, so a new one begins here and
                    // is written back as that element's right side. A FREE neighbour gets nothing
                    // and stays unconnected.
                    cell.m_xWire_L = LDOBJECT_Wire{id, id};
                    if (TypeOf(left) != ElemId::FREE)
                        left.m_xWire_R = cell.m_xWire_L;
                }
            }
            // A wire carries its net through but opens a new node at its right end. An element's
            // right side stays unset until the next column fills it in.
            cell.m_xWire_R = type == ElemId::HLINE ? LDOBJECT_Wire{cell.m_xWire_L.xWireid, id} : LDOBJECT_Wire{};
            if (fromAbove) {
                // The cell took its wire from above, so the wire arriving from the left must be
                // joined to it. If (1,0) is a wire on net 0 and the junction above is net 1, the
                // wire's node becomes 1 and the merge turns net 1 into net 0.
                LDOBJECT_Connect& left = At(r, c - 1);
                if (left.m_xWire_R.xWireid != -1) {
                    left.m_xWire_R.nxWireid = cell.m_xWire_L.nxWireid;
                    nets.Merge(left.m_xWire_R.xWireid, cell.m_xWire_L.xWireid);
                } else if (TypeOf(left) != ElemId::FREE) {
                    left.m_xWire_R = cell.m_xWire_L;
                }
            }
        }
    // Merges were recorded only in the union, so cells still hold their first ids and must be
    // mapped to the surviving ones.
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
            // An element still open on the right in the last column ends at the right rail.
            // Elsewhere a cell open on the right and without link flags is loose, so its left side
            // is detached too.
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

// Copies the final net ids into the cell fields used for linking. The node ids stay in the wire
// records, where CollectWire reads them.
void CRungNetToLDObject::GetNetIDObjectList()
{
    for (LDOBJECT_Connect& cell : m_ppTable) {
        cell.LeftNetID = cell.m_xWire_L.xWireid;
        cell.RightNetID = cell.m_xWire_R.xWireid;
    }
}

// Prints the grid twice, first with net ids and then with node ids, so that junctions inside one
// net can be told apart.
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
    // Lists each id once, in the order of its first appearance when reading column by column.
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
            // Wires and free cells are printed blank, which leaves the ids of the remaining cells
            // standing out.
            const bool blank = type == ElemId::HLINE || type == ElemId::FREE;
            line = wxString::Format("%s {%s,%s}", line, GridId(blank ? -1 : cell.LeftNetID),
                                    GridId(blank ? -1 : cell.RightNetID));
        }
        text << line << "\r\n";
    }
}

CNetIDObject* CRungNetToLDObject::FindNetIDObject(int id) const
{
    auto it = m_NetIndex.find(id);
    return it == m_NetIndex.end() ? nullptr : it->second;
}

// Returns the existing net or appends a new one. The list position is stored in the net so that
// DeleteNet can erase it without a search, and m_nSeq is its key in the candidate maps.
CNetIDObject* CRungNetToLDObject::GetNetIDObject(int id)
{
    if (CNetIDObject* net = FindNetIDObject(id))
        return net;
    auto* net = new CNetIDObject(this, id);
    net->m_nSeq = m_nNetSeq++;
    net->m_Pos = m_NetIDObjectList.insert(m_NetIDObjectList.end(), net);
    m_NetIndex[id] = net;
    NetChanged(net);
    return net;
}

// An unknown net gives 0, the same value as the left rail.
uint32_t CRungNetToLDObject::GetDistance(int id) const
{
    const CNetIDObject* net = FindNetIDObject(id);
    return net ? net->m_nDistance : 0;
}

// The index and both candidate maps point to the same net objects, so they are emptied together
// with the list.
void CRungNetToLDObject::ClearNetIDObjects()
{
    for (CNetIDObject* net : m_NetIDObjectList)
        delete net;
    m_NetIDObjectList.clear();
    m_NetIndex.clear();
    m_SerialNets.clear();
    m_ParallelNets.clear();
}

// The map entries go first because their keys are read from the net. Links are not touched, so
// none may still refer to the net through its lists.
void CRungNetToLDObject::DeleteNet(CNetIDObject* net)
{
    m_SerialNets.erase(net->m_nSeq);
    m_ParallelNets.erase(net->m_nSeq);
    m_NetIndex.erase(net->NetID);
    m_NetIDObjectList.erase(net->m_Pos);
    delete net;
}

// Corrects the short circuit count while the link's ends can still be read. The nets' input and
// output lists are not updated here, so the caller must have taken the link out of them.
void CRungNetToLDObject::RemoveLink(CLDObjectLink* link)
{
    if (!link)
        return;
    if (link->IsShortCircuit())
        --m_nShortCircuits;
    m_LinkList.erase(link->m_Pos);
    delete link;
}

// A new right end can create or remove a short circuit, so the link is counted out before the
// change and in again after it. Moving it between the nets' lists is left to the caller.
void CRungNetToLDObject::SetLinkRight(CLDObjectLink* link, int id)
{
    if (link->IsShortCircuit())
        --m_nShortCircuits;
    link->RightNetID = id;
    if (link->IsShortCircuit())
        ++m_nShortCircuits;
}

// Reports on the first call only, so one rung does not repeat the message. AOCollapse reads the
// flag after its output merges and gives up.
void CRungNetToLDObject::FailReduction()
{
    if (!m_bFailed)
        Report(CompileMsgId::ReversePowerFlow, RungElement());
    m_bFailed = true;
}

// Must be called whenever a net's links change during the reduction, or AOSerial and AOParallel
// would work from stale candidates. Before the reduction it does nothing, as the lists are still
// being filled.
void CRungNetToLDObject::NetChanged(CNetIDObject* net)
{
    if (!m_bReducing)
        return;
    // A net can be merged away in series when one link enters and another leaves it. If both are
    // the same link, it is a loop on the net and there is nothing to join.
    if (net->HasOneInOneOut() && net->m_InputList.front() != net->m_OutputList.front())
        m_SerialNets[net->m_nSeq] = net;
    else
        m_SerialNets.erase(net->m_nSeq);
    // Entered without a test; AOParallel looks for a pair later and drops the net if there is
    // none.
    m_ParallelNets[net->m_nSeq] = net;
}

// Gathers the elements whose left side hangs on the given wire, starting in the given column.
// Cells are marked visited, which ends the walk and keeps an element from being collected twice.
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
        // This reference may become invalid when a frame is pushed, so the branches that push
        // build the new frame first and then go straight to the next round.
        Frame& f = stack.back();
        if (f.col >= m_nCols || f.row >= m_nRows) {
            stack.pop_back();
            continue;
        }
        LDOBJECT_Connect& cell = At(f.row, f.col);
        if (f.phase == 0) {
            // Net and node must both match: one net can have several junctions in a column, and
            // those not joined at this point are reached by following their own wires.
            if (cell.m_bVisited || cell.m_xWire_L.xWireid != f.wire.xWireid ||
                cell.m_xWire_L.nxWireid != f.wire.nxWireid) {
                ++f.row;
                continue;
            }
            cell.m_bVisited = true;
            f.phase = 1;
            const int type = TypeOf(cell);
            if (type == ElemId::HLINE) {
                // A wire is not collected; the walk goes on at its right end. On return the frame
                // is in phase 1 and checks the left side of the same cell.
                const Frame next{f.col + 1, cell.m_xWire_R, 0, 0};
                stack.push_back(next);
                continue;
            }
            if (!IsWireOrEmpty(type))
                collection.push_back(&cell);
        }
        if (f.phase == 1) {
            f.phase = 2;
            // A wire leading in from the left may start at a junction with further branches, so
            // the column before is searched as well. Phase 2 is set first, so this happens once
            // per cell.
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

// Checks whether the element may stand between its two nets, then creates its link. The wiring
// errors do not stop the link, so the later checks still see the complete graph.
void CRungNetToLDObject::LinkCell(LDOBJECT_Connect& cell)
{
    CElement* e = cell.m_pElement;
    const int type = e->GetType();
    // Types below ElemType_First are treated as contacts instead of being looked up by
    // ElemDesc_GetKind.
    const uint32_t wiring = type >= ElemType_First ? ElemDesc_GetKind(type) : ElemWiring::Contact;
    const bool railToRail = cell.LeftNetID == NetId::Vcc && cell.RightNetID == NetId::Gnd;
    if (wiring == ElemWiring::RailToRail && !railToRail)
        Report(CompileMsgId::DirectOutHasCondition, e);
    else if (wiring == ElemWiring::NeedsCondition && railToRail)
        Report(CompileMsgId::OutputWithoutCondition, e);

    auto* object = new CLDEle;
    if (ElemType_IsMultiInput(type) || type == ElemId::PIN) {
        const CElementState& st = e->GetState();
        CElement* box = type == ElemId::PIN ? e->GetBoxOwner() : e;
        // A box with several inputs occupies one link per input row, and only the last row carries
        // the box itself. With three inputs, rows 0 and 1 become PIN placeholders and row 2 the
        // box. A pin without a box has count 0 and stays a placeholder.
        if (st.boxInputCount > 0 && st.boxInputIndex == st.boxInputCount - 1 && box)
            object->SetElement(box, cell.m_nRow, cell.m_nCol);
        else
            object->SetPlaceholder(ElemId::PIN, cell.m_nRow, cell.m_nCol);
    } else {
        object->SetElement(e, cell.m_nRow, cell.m_nCol);
    }
    AddLink(cell.LeftNetID, cell.RightNetID, object);
}

// A net's m_InputList holds the links that start at it and m_OutputList those that end at it, so
// the link is entered once on each side. Missing nets are created on the way.
CLDObjectLink* CRungNetToLDObject::AddLink(int left, int right, CLDObject* object)
{
    auto* link = new CLDObjectLink(left, right, object);
    link->m_Pos = m_LinkList.insert(m_LinkList.end(), link);
    if (link->IsShortCircuit())
        ++m_nShortCircuits;
    GetNetIDObject(left)->AddInput(link);
    GetNetIDObject(right)->AddOutput(link);
    return link;
}

bool CRungNetToLDObject::AddElements()
{
    // 1. Input rows of the multi-row boxes.
    for (LDOBJECT_Connect& cell : m_ppTable) {
        // These values live in the elements, so results of an earlier analysis have to be cleared
        // before pins are assigned.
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
            // Takes the next PIN cells below the box in the same column, skipping other cells. For
            // n = 3 the box has index 0 and the first two pins get 1 and 2; any further pin is
            // left alone.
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
            // emplace keeps the first entry for an id, and columns are visited from left to right,
            // so the leftmost column remains.
            if (id != -1)
                firstColumn.emplace(id, c);
        }
    // 3. The nets in list order, also those appended meanwhile.
    for (CNetIDObject* net : m_NetIDObjectList) {
        std::vector<LDOBJECT_Connect*> collection;
        auto col = firstColumn.find(net->NetID);
        if (col != firstColumn.end()) {
            const int c = col->second;
            // Only the net's leftmost column is scanned directly; its elements further right are
            // found by following the wires from there.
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
        // Links arrive in the order of their left nets, so those gathered at the right rail so far
        // are put in order of their rows. The casts hold because at this stage LinkCell has given
        // each link a CLDEle.
        if (net->NetID == NetId::Gnd)
            std::stable_sort(net->m_OutputList.begin(), net->m_OutputList.end(),
                             [](const CLDObjectLink* a, const CLDObjectLink* b) {
                                 return static_cast<const CLDEle*>(a->m_pLDObject)->GetRow() <
                                        static_cast<const CLDEle*>(b->m_pLDObject)->GetRow();
                             });
    }
    return true;
}

// Every net except the left rail needs a link that ends at it, and every net except the right rail
// one that starts at it. The first violation is reported and true means an error.
bool CRungNetToLDObject::CheckDangling()
{
    for (const CNetIDObject* net : m_NetIDObjectList)
        if ((net->NetID != NetId::Vcc && net->m_OutputList.empty()) ||
            (net->NetID != NetId::Gnd && net->m_InputList.empty())) {
            Report(CompileMsgId::UnpoweredInput, RungElement());
            return true;
        }
    return false;
}

// Sets each net's distance to the number of links on the longest path from the left rail. If net 2
// is reached directly from 0 and also through net 1, its distance is 2. Nets that cannot be
// reached keep their value.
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
            // The position is advanced before a push can invalidate the frame reference.
            CNetIDObject* to = FindNetIDObject(f.net->m_InputList[f.next++]->RightNetID);
            if (!to)
                continue;
            auto it = state.find(to);
            if (it == state.end()) {
                state[to] = 1;
                stack.push_back({to, 0});
            } else if (it->second == 1) {
                // Meeting a net that is still on the current path means the links form a loop. A
                // net already finished is just a second way to the same place.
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
    // The abandoned search leaves partial maxima behind, which would otherwise mix with the
    // distances of the fallback.
    for (CNetIDObject* net : m_NetIDObjectList) {
        net->m_nDistance = 0;
        net->m_bBusy = false;
    }
    LongestPathsDag(vcc);
}

// Tries the paths one by one, so the work can grow exponentially with the number of branches.
// Returns false once more than budget nets have been entered; the distances are then incomplete.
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
            // Only nets on the current path are busy, so clearing those on the stack clears them
            // all.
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
        // Released on the way back, so that other paths may run through the same net.
        f.net->m_bBusy = false;
        stack.pop_back();
    }
    return true;
}

// Gives an approximation for rungs with loops: which links are left out depends on the order of
// the walk, so a distance can be shorter than the true longest path.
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

// The class is tested before the cast because links may also hold composite objects or none.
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
    // Must be set first, since NetChanged ignores calls while it is false.
    m_bReducing = true;
    m_SerialNets.clear();
    m_ParallelNets.clear();
    for (CNetIDObject* net : m_NetIDObjectList)
        NetChanged(net);
}

// Repeats the merges until a whole pass changes nothing. Take A from net 0 to 1, B and C both from
// 1 to 2, and a coil from 2 to the right rail: the first pass joins B and C in parallel, after
// which nets 1 and 2 each have one link in and one out, and series merging leaves a single link.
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
        // A failed output merge also makes AOOutPut return false, so the flag is needed to tell it
        // from having nothing to merge.
        if (m_bFailed)
            return false;
        if (AOSerialAll()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOSerialAll(),AND操作\r\n");
            merged = true;
        }
        // Merging can leave a link that counts as a short circuit, so the rung is rejected before
        // such a link takes part in further merges.
        if (m_nShortCircuits > 0) {
            Report(CompileMsgId::ShortCircuit, RungElement());
            return false;
        }
        // Series merging shortens the branches to the right rail, which can form new pairs there,
        // so these are merged before the parallel step.
        if (AOOutPut()) {
            subStep(pass, ">>Step%d.%d=>%d:AOCollapse().AOOutPut(),输出OR\r\n");
            merged = true;
        }
        if (m_bFailed)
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
    // One link means the rung became a single expression, and none means it had no elements. With
    // more, the nets are not a plain series and parallel structure, and the rung is refused.
    if (m_LinkList.size() < 2)
        return true;
    Report(CompileMsgId::ReversePowerFlow, RungElement());
    return false;
}

// Merges pairs of links at the right rail until no pair is found or a merge fails. The result is
// that of the last merge, so false can also follow earlier successful ones.
bool CRungNetToLDObject::AOOutPut()
{
    CNetIDObject* gnd = FindNetIDObject(NetId::Gnd);
    if (!gnd)
        return false;
    bool result = false;
    CLDObjectLink* q = nullptr;
    CLDObjectLink* p = nullptr;
    while (gnd->FindOutputPair(q, p)) {
        // Complete branches from rail to rail are grouped as separate parts of the rung; other
        // pairs are handled as output branches.
        if (q->LeftNetID == NetId::Vcc && p->RightNetID == NetId::Gnd)
            result = gnd->RungGroupMerge(q, p);
        else
            result = gnd->OutputBranchMerge(q, p);
        if (!result)
            break;
    }
    return result;
}

// Removes one net by joining its two links. The net may be deleted only after SeriesMerge has used
// its lists, and DeleteNet also takes it off the candidates, which lets AOSerialAll come to an
// end.
bool CRungNetToLDObject::AOSerial()
{
    if (m_SerialNets.empty())
        return false;
    CNetIDObject* net = m_SerialNets.begin()->second;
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

// Stops after one merge so that AOCollapse can try the series and output merges again first. The
// merged net stays a candidate, as it may have another pair.
bool CRungNetToLDObject::AOParallel()
{
    while (!m_ParallelNets.empty()) {
        CNetIDObject* net = m_ParallelNets.begin()->second;
        CLDObjectLink* q = nullptr;
        CLDObjectLink* p = nullptr;
        if (net->FindParallelPair(q, p) && net->ParallelMerge(q, p))
            return true;
        // No pair until the net's links change again.
        m_ParallelNets.erase(m_ParallelNets.begin());
    }
    return false;
}

// Wraps what the reduction left at the left rail into a CLDRung. Without any object there, the
// result is an empty CLDRung and not null.
void CRungNetToLDObject::MakeLastLDObject()
{
    // The structure is final, so NetChanged no longer needs to collect candidates.
    m_bReducing = false;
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
                // The group takes the object over, so the link must let go of it or Reset would
                // delete it a second time.
                link->m_pLDObject = nullptr;
                group->AddChild(object);
            } else {
                // A single object that is no group is wrapped in an output segment, so that the
                // final step can treat both cases alike. The segment replaces it on the link and
                // is freed by Reset.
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

// A link appears twice in the dump, under Input of its left net and under Output of its right net,
// which makes a mismatch between the two lists visible.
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

// Uses a fresh analyser for the one rung. The tree outlives it because RungToLDRung has already
// given up ownership, so the caller deletes it; null means that the analysis failed.
CLDRung* Rung2LDObj(LDCopileUtilites& compiler, CRung* rung, wxString* log)
{
    CRungNetToLDObject analyser(compiler);
    return analyser.RungToLDRung(rung, log);
}
