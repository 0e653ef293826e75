// The rung analyser: numbers the electrical nets of a rung's grid, turns the
// element cells into objects linked between nets, checks the rung's structure
// and folds the links by series, parallel and output merges into the rung's
// LD object tree.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "ladder/compiler/LDObject.h"
#include "ladder/compiler/LDObjectLink.h"
#include "ladder/compiler/NetIDObject.h"

class CElement;
class CRung;
class LDCopileUtilites;

struct LDOBJECT_Wire {
    int xWireid = -1;  // net id
    int nxWireid = -1; // node id
};

// One cell of the net table.
struct LDOBJECT_Connect {
    int LeftNetID = -1;
    int RightNetID = -1;
    bool m_bVisited = false;
    LDOBJECT_Wire m_xWire_L;
    LDOBJECT_Wire m_xWire_R;
    uint16_t m_nRow = 0;
    uint16_t m_nCol = 0;
    CElement* m_pElement = nullptr;
};

class CRungNetToLDObject
{
public:
    // Reports its messages through `compiler` and checks the instructions
    // against the compiler's controller model.
    explicit CRungNetToLDObject(LDCopileUtilites& compiler);
    virtual ~CRungNetToLDObject();
    CRungNetToLDObject(const CRungNetToLDObject&) = delete;
    CRungNetToLDObject& operator=(const CRungNetToLDObject&) = delete;

    // Analyses one rung: its tree (the caller owns it), or null for a null rung
    // or after a structural error, which has been reported. Every element gets
    // its left and right net id. With a log the step log is appended to it.
    CLDRung* RungToLDRung(CRung* rung, wxString* log);

    // Stages, public for the tests; a run calls them in order.
    // Everything up to the reduction: BuildNets, then AOCollapse.
    bool MakeLDRung();
    // The net table, the ids on the elements, the nets and links and the
    // structure checks; false when an error stops the analysis.
    bool BuildNets();
    // A grid larger than a rung may be is refused with a message naming the limits.
    bool CheckGridSize(int rows, int columns);
    bool GetNetTable_x();
    void GetNetIDObjectList();
    bool AddElements();
    bool CheckDangling();
    void set_distance();
    int CountElements(int elemType) const;
    bool AOCollapse();
    bool AOOutPut();
    bool AOSerialAll();
    bool AOSerial();
    bool AOParallel();
    void MakeLastLDObject();
    // Frees everything of a run.
    void Reset();

    // Nets.
    CNetIDObject* GetNetIDObject(int id);
    CNetIDObject* FindNetIDObject(int id) const;
    uint32_t GetDistance(int id) const;
    void ClearNetIDObjects();
    // A new link (owning `object`) fed by net `left` and driving net `right`.
    CLDObjectLink* AddLink(int left, int right, CLDObject* object);
    // Removes the link from the link list and deletes it (not its object).
    void RemoveLink(CLDObjectLink* link);
    void SetLinkRight(CLDObjectLink* link, int id);
    // A merge that cannot attach an output branch fails the reduction (message 5).
    void FailReduction();

    // Dumps.
    void PrintNetIDObjects(wxString& text) const;
    void PrintTable(wxString& text) const;
    void PrintNetIds(wxString& text) const;
    void PrintGrid(wxString& text) const;

    // State of a run, for the tests.
    const LDOBJECT_Connect& Cell(int row, int col) const { return m_ppTable[static_cast<size_t>(row) * m_nCols + col]; }
    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    const std::list<CNetIDObject*>& Nets() const { return m_NetIDObjectList; }
    const std::list<CLDObjectLink*>& Links() const { return m_LinkList; }
    CLDRung* LastRung() const { return m_pLastLDRung; }
    // Takes the built tree out of the analyser.
    CLDRung* TakeLastRung();
    void Begin(CRung* rung, wxString* log);

private:
    friend class CNetIDObject;

    LDOBJECT_Connect& At(int row, int col) { return m_ppTable[static_cast<size_t>(row) * m_nCols + col]; }
    void StepLine(const char* format);
    void Log(const wxString& text);
    CElement* RungElement() const;
    void CollectWire(int column, LDOBJECT_Wire wire, std::vector<LDOBJECT_Connect*>& collection);
    void LinkCell(LDOBJECT_Connect& cell);
    bool LongestPathsExact(CNetIDObject* vcc, uint64_t budget);
    void LongestPathsDag(CNetIDObject* vcc);
    void NetChanged(CNetIDObject* net);
    void DeleteNet(CNetIDObject* net);
    void StartReduction();

    void Report(int code, CElement* element);

    LDCopileUtilites* m_pCompiler;
    CRung* m_pRung = nullptr;
    std::list<CNetIDObject*> m_NetIDObjectList;
    std::list<CLDObjectLink*> m_LinkList;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<LDOBJECT_Connect> m_ppTable;
    bool m_bTableAllocated = false;
    wxString* m_pLog = nullptr;
    int m_nStep = 1;
    int m_nSubStep = 0;
    CLDRung* m_pLastLDRung = nullptr;

    std::unordered_map<int, CNetIDObject*> m_NetIndex;
    uint64_t m_nNetSeq = 0;
    int m_nShortCircuits = 0;
    bool m_bReducing = false;
    bool m_bFailed = false;
    // Nets with one input and one output, and nets that may have a parallel
    // pair, by list position.
    std::map<uint64_t, CNetIDObject*> m_SerialNets;
    std::map<uint64_t, CNetIDObject*> m_ParallelNets;
};

// Analyses one rung with a fresh analyser that reports through `compiler`.
CLDRung* Rung2LDObj(LDCopileUtilites& compiler, CRung* rung, wxString* log);
