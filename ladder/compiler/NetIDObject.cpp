/*
 * Folds the nets of a rung into one object tree by merging two links at a time. The find methods
 * pick adjacent links that may merge; a merge method then combines both links' objects into the
 * first link, q, and takes the second one out of the nets and the owner. The second link's object
 * pointer is cleared before its objects move, so they belong to the tree alone. List order
 * matters, because only neighbours are paired and q's objects come before the other's. Changed
 * tells the owner when a net's lists or fed distances may have changed.
 */
#include "ladder/compiler/NetIDObject.h"

#include <algorithm>

#include "ladder/compiler/LDObjectLink.h"
#include "ladder/compiler/RungNetToLDObject.h"

namespace {

// Removes the first occurrence and keeps the order of the rest; a link that is not in the list is
// no error.
void Erase(std::vector<CLDObjectLink*>& list, CLDObjectLink* link)
{
    auto it = std::find(list.begin(), list.end(), link);
    if (it != list.end())
        list.erase(it);
}

// A CLDRung that takes over the children of `x`, which is deleted.
CLDObject* WrapInRung(CLDObject* x)
{
    auto* rung = new CLDRung;
    // The children must leave x before it is deleted. Afterwards the caller may only use the
    // returned rung.
    rung->AdoptChildren(x);
    delete x;
    return rung;
}

} // namespace

// A net without an owner is tolerated here, but the distance searches and the merges need one.
void CNetIDObject::Changed()
{
    if (m_pOwner)
        m_pOwner->NetChanged(this);
}

void CNetIDObject::AddInput(CLDObjectLink* link)
{
    m_InputList.push_back(link);
    Changed();
}

void CNetIDObject::AddOutput(CLDObjectLink* link)
{
    m_OutputList.push_back(link);
    Changed();
}

void CNetIDObject::RemoveInput(CLDObjectLink* link)
{
    Erase(m_InputList, link);
    Changed();
}

void CNetIDObject::RemoveOutput(CLDObjectLink* link)
{
    Erase(m_OutputList, link);
    Changed();
}

// Keeping the position preserves which links are neighbours, and FindOutputPair goes by that. If
// the old link is not in the list, nothing changes and nothing is reported.
void CNetIDObject::ReplaceOutput(CLDObjectLink* oldLink, CLDObjectLink* newLink)
{
    auto it = std::find(m_OutputList.begin(), m_OutputList.end(), oldLink);
    if (it == m_OutputList.end())
        return;
    *it = newLink;
    Changed();
}

uint32_t CNetIDObject::MaxFedDistance() const
{
    uint32_t best = 0;
    for (const CLDObjectLink* link : m_InputList)
        if (const CNetIDObject* net = m_pOwner->FindNetIDObject(link->RightNetID))
            best = std::max(best, net->m_nDistance);
    return best;
}

uint32_t CNetIDObject::MinFedDistance() const
{
    // Starting from the maximum gives 0 for a net that feeds nothing. With fed distances 2 and 5
    // the search starts at 5 and ends at 2.
    uint32_t best = MaxFedDistance();
    for (const CLDObjectLink* link : m_InputList)
        if (const CNetIDObject* net = m_pOwner->FindNetIDObject(link->RightNetID))
            best = std::min(best, net->m_nDistance);
    return best;
}

bool CNetIDObject::FindOutputPair(CLDObjectLink*& q, CLDObjectLink*& p) const
{
    for (size_t i = 0; i + 1 < m_OutputList.size(); ++i) {
        CLDObjectLink* a = m_OutputList[i];
        CLDObjectLink* b = m_OutputList[i + 1];
        if (a->LeftNetID != b->LeftNetID || !a->m_pLDObject || !b->m_pLDObject)
            continue;
        const CNetIDObject* feeder = m_pOwner->FindNetIDObject(a->LeftNetID);
        if (!feeder)
            continue;
        // Equal minimum and maximum mean that the nets this feeder feeds all lie at one distance.
        // With distances 3 and 5 the pair is taken only when the first object holds nothing but
        // outputs and the second is a single output.
        if (feeder->MinFedDistance() == feeder->MaxFedDistance() ||
            (a->m_pLDObject->AllChildrenAreOutputs() && b->IsLeafOutput())) {
            q = a;
            p = b;
            return true;
        }
    }
    return false;
}

bool CNetIDObject::FindParallelPair(CLDObjectLink*& q, CLDObjectLink*& p) const
{
    if (m_InputList.size() < 2)
        return false;
    // Inputs with output logic at the head of the list are passed over; later ones are not
    // filtered.
    size_t start = 0;
    while (start < m_InputList.size() && m_InputList[start]->HasOutputLogic())
        ++start;
    if (start + 1 >= m_InputList.size())
        return false;
    // The minimum runs over all inputs, the skipped ones included, so a pair ending at distance 4
    // has to wait while another input ends at 3.
    const uint32_t nearest = MinFedDistance();
    for (size_t i = start; i + 1 < m_InputList.size(); ++i) {
        CLDObjectLink* a = m_InputList[i];
        CLDObjectLink* b = m_InputList[i + 1];
        if (a->RightNetID != b->RightNetID)
            continue;
        const CNetIDObject* target = m_pOwner->FindNetIDObject(a->RightNetID);
        if (target && target->m_nDistance <= nearest) {
            q = a;
            p = b;
            return true;
        }
    }
    return false;
}

bool CNetIDObject::SeriesMerge()
{
    if (!HasOneInOneOut())
        return false;
    CLDObjectLink* q = m_OutputList.front();
    CLDObjectLink* s = m_InputList.front();
    // A link that leaves and enters this same net would otherwise be merged with itself.
    if (q == s || !q->m_pLDObject || !s->m_pLDObject)
        return false;
    CLDObject* P = q->m_pLDObject;
    CLDObject* Q = s->m_pLDObject;
    s->m_pLDObject = nullptr;
    // P's objects come before Q's in each case below. A group Q made only of elements is dissolved
    // into the surrounding group, while another group is nested and its logic decides between Out
    // and And.
    if (!P->IsGroup() && !Q->IsGroup()) {
        auto* a = new CLDRungSeg;
        a->AddChild(P);
        a->AddChild(Q);
        q->m_pLDObject = a;
    } else if (!P->IsGroup()) {
        auto* a = new CLDRungSeg;
        a->AddChild(P);
        q->m_pLDObject = a;
        if (Q->AllChildrenAreElements()) {
            a->AdoptChildren(Q);
            delete Q;
        } else if (LDLogic::IsOutput(Q->GetLogic())) {
            a->SetLogic(LDLogic::Out);
            a->AddChild(Q);
        } else {
            Q->SetLogic(LDLogic::And);
            a->AddChild(Q);
        }
    } else if (!Q->IsGroup()) {
        P->AddChild(Q);
        if (LDLogic::IsOutput(Q->GetLogic())) {
            // When q starts at the rail, P keeps the logic it has.
            if (q->LeftNetID != NetId::Vcc)
                P->SetLogic(LDLogic::Out);
        } else {
            P->SetLogic(LDLogic::And);
        }
    } else if (Q->AllChildrenAreElements()) {
        // Read now, because Q is already deleted when P's logic is set.
        const bool output = LDLogic::IsOutput(Q->GetLogic());
        P->AdoptChildren(Q);
        delete Q;
        if (output)
            P->SetLogic(LDLogic::Out);
    } else {
        if (LDLogic::IsOutput(Q->GetLogic()))
            P->SetLogic(LDLogic::Out);
        else
            Q->SetLogic(LDLogic::And);
        P->AddChild(Q);
    }
    // q now runs from its own left net to the net where s ended, and takes the place of s in that
    // net's output list.
    const int right = s->RightNetID;
    m_pOwner->SetLinkRight(q, right);
    m_pOwner->GetNetIDObject(right)->ReplaceOutput(s, q);
    // Erased without a report to the owner, unlike RemoveInput, since the caller deletes this net
    // after the merge.
    Erase(m_InputList, s);
    m_pOwner->RemoveLink(s);
    // The feeder's lists are the same as before, but q now ends at another net, so the feeder's
    // fed distances may differ.
    if (CNetIDObject* feeder = m_pOwner->FindNetIDObject(q->LeftNetID))
        feeder->Changed();
    return true;
}

bool CNetIDObject::ParallelMerge(CLDObjectLink* q, CLDObjectLink* p)
{
    if (!q || !p || !q->m_pLDObject || !p->m_pLDObject)
        return false;
    CLDObject* P = q->m_pLDObject;
    CLDObject* Q = p->m_pLDObject;
    p->m_pLDObject = nullptr;
    // Q goes behind P as an Or part. Two single objects give a segment holding P and an Or segment
    // with Q; a P that is already a group just gets the Or part appended.
    if (!P->IsGroup()) {
        auto* a = new CLDRungSeg;
        a->AddChild(P);
        if (!Q->IsGroup()) {
            auto* b = new CLDRungSeg(LDLogic::Or);
            b->AddChild(Q);
            a->AddChild(b);
        } else {
            Q->SetLogic(LDLogic::Or);
            a->AddChild(Q);
        }
        q->m_pLDObject = a;
    } else if (!Q->IsGroup()) {
        auto* b = new CLDRungSeg(LDLogic::Or);
        b->AddChild(Q);
        P->AddChild(b);
    } else {
        Q->SetLogic(LDLogic::Or);
        P->AddChild(Q);
    }
    // Both nets drop p before the owner removes it, and p's net id is still read in between.
    RemoveInput(p);
    if (CNetIDObject* target = m_pOwner->FindNetIDObject(p->RightNetID))
        target->RemoveOutput(p);
    m_pOwner->RemoveLink(p);
    return true;
}

bool CNetIDObject::OutputBranchMerge(CLDObjectLink* q, CLDObjectLink* p)
{
    if (!q || !p || !q->m_pLDObject || !p->m_pLDObject)
        return false;
    CLDObject* P = q->m_pLDObject;
    CLDObject* Q = p->m_pLDObject;
    // True for a mixed P that already has output segments: the new branch then joins those instead
    // of starting another Mps and Mpp pair.
    const bool appendBranch = P->IsGroup() && !P->AllChildrenAreOutputs() && P->CountOutputSegs(false) != 0;
    // Tested before any object moves, so that a refusal leaves both links with their objects.
    if (appendBranch && !P->CanAddOutputBranch()) {
        // The branch would have nowhere to go and its outputs would be lost.
        m_pOwner->FailReduction();
        return false;
    }
    p->m_pLDObject = nullptr;
    if (!P->IsGroup()) {
        auto* a = new CLDRungSeg(LDLogic::Out);
        a->AddChild(P);
        if (Q->IsGroup()) {
            Q->GroupLeadingBlock();
            Q->SetLogic(LDLogic::Out);
        }
        a->AddChild(Q);
        q->m_pLDObject = a;
    } else if (P->AllChildrenAreOutputs()) {
        if (Q->IsGroup()) {
            Q->GroupLeadingBlock();
            Q->SetLogic(LDLogic::Out);
        }
        P->AddChild(Q);
    } else {
        CLDObject* branch = Q;
        // A single object is wrapped, so that both ways below work on a segment.
        if (!Q->IsGroup()) {
            branch = new CLDRungSeg(LDLogic::Out);
            branch->AddChild(Q);
        }
        if (appendBranch) {
            P->AddOutputBranch(branch);
        } else {
            // First branch of a mixed P: P becomes the Mps part and the branch the Mpp part of a
            // new Out segment, which replaces P on q.
            auto* c = new CLDRungSeg(LDLogic::Out);
            q->m_pLDObject = c;
            P->SetLogic(LDLogic::Mps);
            P->GroupLeadingBlock();
            c->AddChild(P);
            branch->SetLogic(LDLogic::Mpp);
            branch->GroupLeadingBlock();
            c->AddChild(branch);
        }
    }
    // The reverse of ParallelMerge: p ends at this net, so it leaves the output list here and the
    // input list of its feeder.
    RemoveOutput(p);
    if (CNetIDObject* feeder = m_pOwner->FindNetIDObject(p->LeftNetID))
        feeder->RemoveInput(p);
    m_pOwner->RemoveLink(p);
    return true;
}

bool CNetIDObject::RungGroupMerge(CLDObjectLink* q, CLDObjectLink* p)
{
    if (!q || !p || !q->m_pLDObject || !p->m_pLDObject)
        return false;
    CLDObject* P = q->m_pLDObject;
    CLDObject* Q = p->m_pLDObject;
    p->m_pLDObject = nullptr;
    // Both classes are read up front because WrapInRung deletes the object it is given, and classP
    // is still needed after that.
    const int classP = P->GetClass();
    const int classQ = Q->GetClass();
    if (classP == CLDObject::ClassRung) {
        if (classQ == CLDObject::ClassRung) {
            P->AdoptChildren(Q);
            delete Q;
        } else {
            P->AddChild(classQ == CLDObject::ClassSeg ? WrapInRung(Q) : Q);
        }
    } else {
        // P is a segment or a single object, so both parts go under a new rung. A segment P with a
        // single Q gives a rung that holds P's children in their own rung, then Q in an Out
        // segment. Two single objects are added directly.
        auto* r = new CLDRung;
        q->m_pLDObject = r;
        r->AddChild(classP == CLDObject::ClassSeg ? WrapInRung(P) : P);
        if (classQ == CLDObject::ClassSeg) {
            r->AddChild(WrapInRung(Q));
        } else if (classQ == CLDObject::ClassRung) {
            r->AdoptChildren(Q);
            delete Q;
        } else if (classP == CLDObject::ClassSeg) {
            auto* s = new CLDRungSeg(LDLogic::Out);
            s->AddChild(Q);
            r->AddChild(s);
        } else {
            r->AddChild(Q);
        }
    }
    RemoveOutput(p);
    // Only the rail drops p from its inputs, so p has to be a link fed from Vcc.
    if (CNetIDObject* vcc = m_pOwner->FindNetIDObject(NetId::Vcc))
        vcc->RemoveInput(p);
    m_pOwner->RemoveLink(p);
    return true;
}
