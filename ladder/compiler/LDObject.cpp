/*
 * Keeps the object tree of a rung: who owns which child, how output branches are chained, and how
 * the tree is dumped as text. A parent owns its children and deletes them; moving goes through
 * DetachFirst, which clears the parent link before another object takes the child. AddOutputBranch
 * rewrites the logic of neighbouring branches as new ones arrive, and GroupLeadingBlock reshapes a
 * branch beforehand so that its parallel parts end up inside one series block. The emitter later
 * reads that logic to place the stack instructions.
 */
#include "ladder/compiler/LDObject.h"

#include <algorithm>
#include <cstdint>

#include <wx/file.h>

#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"

namespace {

wxString Tabs(int indent)
{
    return wxString('\t', indent > 0 ? indent : 0);
}

bool IsSeg(const CLDObject* o)
{
    return o->GetClass() == CLDObject::ClassSeg;
}

bool IsOutputLeaf(const CLDObject* o)
{
    return o->GetClass() == CLDObject::ClassEle && static_cast<const CLDEle*>(o)->IsOutputElement();
}

} // namespace

wxString LDObject_Id(const void* object)
{
    // Only the low 32 bits are kept to hold the dump at eight digits, so on a 64-bit build two
    // objects can print the same id.
    return wxString::Format("%.8X", static_cast<unsigned>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object))));
}

CLDObject::~CLDObject()
{
    // Inside a destructor the virtual call resolves to this class's own version; an override in a
    // derived class would not run here.
    DeleteChildren();
}

void CLDObject::DeleteChildren()
{
    // The list is swapped out first, so this object already has no children while they are being
    // deleted.
    std::vector<CLDObject*> children;
    children.swap(children_);
    for (CLDObject* child : children)
        delete child;
}

// Ignores null. It does not take the child out of a former parent's list, so the child must be
// detached first; otherwise two parents would delete it.
void CLDObject::AddChild(CLDObject* child)
{
    if (!child)
        return;
    child->parent_ = this;
    children_.push_back(child);
}

void CLDObject::AdoptChildren(CLDObject* other)
{
    if (!other || other == this)
        return;
    // Detaching empties `other` before anything is added here, so no child is in two lists.
    // `other` itself stays with its owner.
    std::vector<CLDObject*> moved = other->DetachFirst(other->children_.size());
    children_.reserve(children_.size() + moved.size());
    for (CLDObject* child : moved)
        AddChild(child);
}

// A count beyond the list is cut to its size. Ownership of the returned objects passes to the
// caller, who must attach or delete them.
std::vector<CLDObject*> CLDObject::DetachFirst(size_t count)
{
    count = std::min(count, children_.size());
    std::vector<CLDObject*> out(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(count));
    children_.erase(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(count));
    for (CLDObject* child : out)
        child->parent_ = nullptr;
    return out;
}

void CLDObject::InsertFirst(CLDObject* child)
{
    child->parent_ = this;
    children_.insert(children_.begin(), child);
}

void CLDObject::Print(wxString& text, int indent) const
{
    PrintChildren(text, indent);
}

void CLDObject::PrintChildren(wxString& text, int indent) const
{
    for (const CLDObject* child : children_)
        child->Print(text, indent);
}

void CLDObject::PrintToFile(wxFile& file, int indent) const
{
    wxString text;
    Print(text, indent);
    file.Write(text, wxConvUTF8);
}

// One child that is neither a segment nor an output leaf makes the whole result 0, wherever it
// stands. Coils and series or parallel segments are passed over without counting: OUT segment,
// coil, MPS segment gives 1 with onlyOut and 2 without.
int CLDObject::CountOutputSegs(bool onlyOut) const
{
    int count = 0;
    for (const CLDObject* child : children_) {
        if (IsSeg(child)) {
            const int logic = child->GetLogic();
            if (onlyOut ? logic == LDLogic::Out : LDLogic::IsOutput(logic))
                ++count;
        } else if (!IsOutputLeaf(child)) {
            return 0;
        }
    }
    return count;
}

bool CLDObject::OutputsAreRailOnly() const
{
    // Only the leading output leaves are judged: the first child of another sort ends the scan
    // with true, and an empty list gives true as well.
    for (const CLDObject* child : children_) {
        if (!IsOutputLeaf(child))
            return true;
        if (!static_cast<const CLDEle*>(child)->IsRailOnly())
            return false;
    }
    return true;
}

bool CLDObject::AllChildrenAreElements() const
{
    return std::all_of(children_.begin(), children_.end(),
                       [](const CLDObject* c) { return c->GetClass() == ClassEle; });
}

bool CLDObject::AllChildrenAreOutputs() const
{
    // Also true for an empty list, as all_of is.
    return std::all_of(children_.begin(), children_.end(), IsOutputLeaf);
}

bool CLDObject::CanAddOutputBranch() const
{
    // These two conditions mirror the two cases of AddOutputBranch and must be changed together
    // with them.
    if (CountOutputSegs(true) > 0)
        return true;
    return std::any_of(children_.begin(), children_.end(),
                       [](const CLDObject* c) { return IsSeg(c) && c->GetLogic() == LDLogic::Mpp; });
}

bool CLDObject::AddOutputBranch(CLDObject* branch)
{
    if (!branch)
        return false;
    // Done before it is known whether the branch fits, so a refused branch goes back to the caller
    // already regrouped.
    branch->GroupLeadingBlock();
    // A plain OUT branch becomes the start of a stack group: OUT plus a new branch turns into MPS,
    // MPP.
    if (CountOutputSegs(true) > 0) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            if (IsSeg(*it) && LDLogic::IsOutput((*it)->GetLogic())) {
                (*it)->SetLogic(LDLogic::Mps);
                branch->SetLogic(LDLogic::Mpp);
                AddChild(branch);
                return true;
            }
        return false;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (IsSeg(*it) && (*it)->GetLogic() == LDLogic::Mpp) {
            // A last branch of outputs alone adds no condition, so the result after its MPP still
            // holds for the new branch, which needs no stack instruction. Otherwise the old last
            // branch must only read the stack and the new one pops it: MPS, MPP becomes MPS, MPR,
            // MPP.
            if ((*it)->AllChildrenAreOutputs()) {
                branch->SetLogic(LDLogic::Out);
            } else {
                (*it)->SetLogic(LDLogic::Mpr);
                branch->SetLogic(LDLogic::Mpp);
            }
            AddChild(branch);
            return true;
        }
    return false;
}

void CLDEle::SetElement(CElement* element, int row, int column)
{
    row_ = row;
    column_ = column;
    element_ = element;
    // A null element is allowed and makes the cell FREE.
    elemId_ = element ? element->GetType() : ElemId::FREE;
    SetLogic(ElemType_IsOutput(static_cast<uint32_t>(elemId_)) ? LDLogic::Out : LDLogic::Plain);
}

void CLDEle::SetPlaceholder(int elemId, int row, int column)
{
    row_ = row;
    column_ = column;
    // Without an element, the emitter passes over the leaf only if its id is PIN; any other id
    // fails there as Unknown.
    element_ = nullptr;
    elemId_ = elemId;
    SetLogic(LDLogic::Out);
}

bool CLDEle::IsRailOnly() const
{
    return ElemDesc_GetKind(elemId_) == ElemWiring::RailToRail;
}

bool CLDEle::IsOutputElement() const
{
    // Goes by the element type and not by the logic, so a placeholder can have OUT logic and still
    // answer false.
    return ElemType_IsOutput(static_cast<uint32_t>(elemId_));
}

wxString CLDEle::GetName() const
{
    // Placeholders are named first because they have no element to take an operand text from.
    if (elemId_ == ElemId::PIN)
        return "PIN";
    if (elemId_ == ElemId::BODY)
        return "BODY";
    if (element_ && element_->GetParamCount() > 0)
        return element_->GetParam(0)->GetText();
    return wxString::FromUTF8(ElemType_NameOf(elemId_));
}

void CLDEle::Print(wxString& text, int indent) const
{
    text << Tabs(indent)
         << wxString::Format("CLDEle:%-10s   at(%.2d,%.2d)  logic:%.4X Parant:", GetName(), row_, column_,
                             static_cast<unsigned>(GetLogic()))
         << LDObject_Id(GetParent()) << "\r\n";
}

void CLDRungSeg::Print(wxString& text, int indent) const
{
    const char* name = nullptr;
    switch (GetLogic()) {
    case LDLogic::And: name = "AND"; break;
    case LDLogic::Or: name = "OR "; break;
    case LDLogic::Out: name = "OUT"; break;
    case LDLogic::Mps: name = "MPS"; break;
    case LDLogic::Mpr: name = "MPR"; break;
    case LDLogic::Mpp: name = "MPP"; break;
    // Any other logic, such as Plain, leaves the name null and is dumped as UNKNOWN.
    default: break;
    }
    text << Tabs(indent);
    if (name)
        text << wxString::Format("CLDRungSeg: %s cnt:%-2d Parant: ", name, GetChildCount()) << LDObject_Id(GetParent())
             << "  this:" << LDObject_Id(this) << "\r\n";
    else
        text << "CLDRungSeg: UNKNOWN   this->: " << LDObject_Id(this) << "  Parant:" << LDObject_Id(GetParent())
             << "\r\n";
    PrintChildren(text, indent + 1);
}

// With A, OR, B, OR, C the last OR is at index 3, so the result is AND(A, OR, B, OR), C. A second
// call changes nothing, since no OR segment is left at this level.
void CLDRungSeg::GroupLeadingBlock()
{
    const auto& children = GetChildren();
    size_t last = children.size();
    for (size_t i = children.size(); i-- > 0;)
        if (IsSeg(children[i]) && children[i]->GetLogic() == LDLogic::Or) {
            last = i;
            break;
        }
    // The list size serves as the mark for no OR segment found.
    if (last == children.size())
        return;
    auto* block = new CLDRungSeg(LDLogic::And);
    for (CLDObject* child : DetachFirst(last + 1))
        block->AddChild(child);
    InsertFirst(block);
}

void CLDRung::Print(wxString& text, int indent) const
{
    text << Tabs(indent) << wxString::Format("CLDRung COUNT: %d    this: ", GetChildCount()) << LDObject_Id(this)
         << "  Parant:" << LDObject_Id(GetParent()) << "\r\n";
    PrintChildren(text, indent + 1);
}
