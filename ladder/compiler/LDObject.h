// The LD object tree of one rung: leaves for the elements, segments for series
// blocks, parallel blocks and output branches, and a root per rung. The rung
// analyser builds it, the emitter walks it and the block compiler prints it.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class CElement;
class wxFile;

// How an object joins the logic before it.
namespace LDLogic {
enum : int {
    Plain = 0,   // plain element
    And = 1,     // series block
    Or = 2,      // parallel block
    Out = 0x2000, // output, or an output branch without a stack instruction
    Mps = 0x2001, // first of several output branches
    Mpr = 0x2002, // middle output branch
    Mpp = 0x2003, // last output branch
};
inline bool IsOutput(int logic) { return (logic & Out) != 0; }
} // namespace LDLogic

class CLDObject
{
public:
    enum Class { ClassEle = 0, ClassSeg = 1, ClassRung = 2 };

    virtual ~CLDObject();
    CLDObject(const CLDObject&) = delete;
    CLDObject& operator=(const CLDObject&) = delete;

    // Deletes every child.
    virtual void DeleteChildren();
    // Appends a child (owned from now on) and makes this its parent.
    virtual void AddChild(CLDObject* child);
    // Moves all children of `other`, in order, to the end of this list.
    virtual void AdoptChildren(CLDObject* other);
    // Appends the dump lines of the object, each starting with `indent` tabs.
    virtual void Print(wxString& text, int indent) const;
    // The same lines written to an open file (UTF-8).
    virtual void PrintToFile(wxFile& file, int indent) const;
    // Segments: groups the children up to the last OR segment into one AND
    // segment at the front.
    virtual void GroupLeadingBlock() {}

    int GetLogic() const { return logic_; }
    void SetLogic(int logic) { logic_ = logic; }
    int GetClass() const { return class_; }
    bool IsGroup() const { return class_ != ClassEle; }
    CLDObject* GetParent() const { return parent_; }
    const std::vector<CLDObject*>& GetChildren() const { return children_; }
    int GetChildCount() const { return static_cast<int>(children_.size()); }

    // Appends an output branch; it and the branch before it get their MPS, MPR,
    // MPP or OUT logic. False, and the branch stays with the caller, when this
    // object has no output branch to follow.
    bool AddOutputBranch(CLDObject* branch);
    // Whether AddOutputBranch would attach a branch (changes nothing).
    bool CanAddOutputBranch() const;
    // Output segments among the children before the first plain child: exactly
    // OUT ones (onlyOut) or any with the output bit; 0 when a plain element or a
    // rung comes first.
    int CountOutputSegs(bool onlyOut) const;
    bool OutputsAreRailOnly() const;
    bool AllChildrenAreElements() const;
    bool AllChildrenAreOutputs() const;
    void PrintTo(wxString& text) const { Print(text, 0); }

protected:
    explicit CLDObject(int objClass) : class_(objClass) {}
    void PrintChildren(wxString& text, int indent) const;
    // Takes the first `count` children out of the list (their parent is cleared).
    std::vector<CLDObject*> DetachFirst(size_t count);
    void InsertFirst(CLDObject* child);

private:
    int logic_ = LDLogic::Plain;
    int class_;
    CLDObject* parent_ = nullptr;
    std::vector<CLDObject*> children_;
};

// A leaf: one element of the grid, not owned.
class CLDEle : public CLDObject
{
public:
    CLDEle() : CLDObject(ClassEle) {}

    // Position, type and element; an output gets logic OUT.
    void SetElement(CElement* element, int row, int column);
    // A placeholder at a cell (the upper input rows of a multi-row box).
    void SetPlaceholder(int elemId, int row, int column);
    // The element must stand directly between the rails (NEXT, SCRE, MCR, LBL, LSCR).
    bool IsRailOnly() const;
    bool IsOutputElement() const;

    void Print(wxString& text, int indent) const override;

    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    int GetElemId() const { return elemId_; }
    CElement* GetElement() const { return element_; }
    // The dump name: "PIN", "BODY", the first operand text or the element name.
    wxString GetName() const;

private:
    int column_ = 0;
    int row_ = 0;
    int elemId_ = 0;
    CElement* element_ = nullptr;
};

class CLDRungSeg : public CLDObject
{
public:
    CLDRungSeg() : CLDObject(ClassSeg) {}
    explicit CLDRungSeg(int logic) : CLDObject(ClassSeg) { SetLogic(logic); }

    void Print(wxString& text, int indent) const override;
    void GroupLeadingBlock() override;
};

// The root of a rung, and inside the analyser a group of outputs fed from the rail.
class CLDRung : public CLDObject
{
public:
    CLDRung() : CLDObject(ClassRung) {}

    void Print(wxString& text, int indent) const override;
};

// "%.8X" of an object's identity, as the dumps print it.
wxString LDObject_Id(const void* object);
