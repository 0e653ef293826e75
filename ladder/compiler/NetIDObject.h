// One electrical net of a rung while the analyser folds it: the links it feeds
// (inputs) and the links that drive it (outputs), its distance from the left
// rail, and the series, parallel and output merges made on it.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

class CLDObjectLink;
class CRungNetToLDObject;

class CNetIDObject
{
public:
    CNetIDObject(CRungNetToLDObject* owner, int id) : NetID(id), m_pOwner(owner) {}
    // Drops the list entries; the links stay.
    virtual ~CNetIDObject() = default;
    CNetIDObject(const CNetIDObject&) = delete;
    CNetIDObject& operator=(const CNetIDObject&) = delete;

    void AddInput(CLDObjectLink* link);
    void AddOutput(CLDObjectLink* link);
    void RemoveInput(CLDObjectLink* link);
    void RemoveOutput(CLDObjectLink* link);
    // The new link takes the old one's place in the output list.
    void ReplaceOutput(CLDObjectLink* oldLink, CLDObjectLink* newLink);
    bool HasOneInOneOut() const { return m_InputList.size() == 1 && m_OutputList.size() == 1; }

    // Largest and smallest distance of the nets this net feeds (0 when none).
    uint32_t MaxFedDistance() const;
    uint32_t MinFedDistance() const;

    // On the Gnd net: two neighbouring outputs fed from the same net that can merge.
    bool FindOutputPair(CLDObjectLink*& q, CLDObjectLink*& p) const;
    // Two neighbouring inputs that end in the same, nearest net.
    bool FindParallelPair(CLDObjectLink*& q, CLDObjectLink*& p) const;
    // Folds the only driver and the only fed link into one (the caller deletes the net).
    bool SeriesMerge();
    bool ParallelMerge(CLDObjectLink* q, CLDObjectLink* p);
    // On the Gnd net: outputs fed from one net (not the rail) become branches.
    bool OutputBranchMerge(CLDObjectLink* q, CLDObjectLink* p);
    // On the Gnd net: outputs fed from the rail become rung groups.
    bool RungGroupMerge(CLDObjectLink* q, CLDObjectLink* p);

    int NetID;
    std::vector<CLDObjectLink*> m_InputList;  // links this net feeds
    std::vector<CLDObjectLink*> m_OutputList; // links that drive this net
    CRungNetToLDObject* m_pOwner;
    uint32_t m_nDistance = 0;
    bool m_bBusy = false;

private:
    friend class CRungNetToLDObject;
    void Changed();
    uint64_t m_nSeq = 0;
    std::list<CNetIDObject*>::iterator m_Pos;
};
