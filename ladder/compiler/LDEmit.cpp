/*
 * Walks a rung's object tree depth first and turns its leaves into instruction lines, steps and
 * target records, with stack instructions around output branches and blocks. Emit dispatches on
 * the object class, Segment and Children choose the form the next object is emitted in, and
 * Element runs the checks before it writes anything. A nonzero result ends the walk. The emitter
 * holds no state of its own: the LD, MPS, FOR, SCR and MCS nesting lives in the compiler object
 * and the labels in its table, so objects must be emitted in program order.
 */
#include "ladder/compiler/LDEmit.h"

#include <cstdint>
#include <vector>

#include <wx/intl.h>

#include "ladder/compiler/IlRecord.h"
#include "ladder/compiler/LabelTable.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/compiler/LDObject.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/project/BlockType.h"
#include "ladder/model/rungs/CompileMsg.h"

namespace {

// The emitter names the compile messages unqualified; the directive stays in here.
namespace ld_emit {

using namespace CompileMsgId;

struct Emitter {
    LDCopileUtilites& c;
    CLabelTable& labels;

    // Reports the message and gives back the nonzero result that ends the walk, so a check can
    // fail in one return statement. Stack errors pass a null element because no single grid
    // element stands behind a stack instruction.
    int Fail(int msg, CElement* element)
    {
        c.CompileError(msg, element);
        return Compile_Failed;
    }

    void AppendLine(const wxString& line)
    {
        // The line list and the step counter are optional: when either pointer is null, that
        // output is skipped and emission goes on.
        if (c.ilLines)
            c.ilLines->Add(line);
    }
    void Step()
    {
        if (c.stepCounter)
            ++*c.stepCounter;
    }

    // Emits up to `count` children and stops at the first failure. Only the first child takes
    // `form`; later ones are in series with it and take AND. With form LD and the contacts A and B
    // this gives LD A, AND B.
    int Children(const CLDObject& o, int form, size_t count = SIZE_MAX)
    {
        bool first = true;
        for (const CLDObject* child : o.GetChildren()) {
            if (count-- == 0)
                break;
            // A nested rung starts its logic afresh wherever it stands in the list, so it gets
            // First and not the form of its position.
            const int f = child->GetClass() == CLDObject::ClassRung ? LDForm::First : first ? form : LDForm::And;
            first = false;
            if (const int r = Emit(*child, f))
                return r;
        }
        return 0;
    }

    int Emit(const CLDObject& o, int form)
    {
        switch (o.GetClass()) {
        case CLDObject::ClassEle: return Element(static_cast<const CLDEle&>(o), form);
        case CLDObject::ClassSeg: return Segment(o, form);
        default: return Children(o, form);
        }
    }

    // Writes the line and the record but does not count the step. Callers call Step first, so a
    // branch that fails its depth check has been counted but leaves no line.
    int StackLine(int kind, int elemId)
    {
        AppendLine(IlText_StackLine(elemId));
        IlRec_EmitStack(c, kind, elemId);
        return 0;
    }

    // Handles two sorts of segment. With the output bit set, it writes the stack instruction of
    // the branch and then the branch's children; otherwise it is a series or parallel block that
    // may need ANDB or ORB at its end.
    int Segment(const CLDObject& seg, int form)
    {
        const int logic = seg.GetLogic();
        // The four output kinds share the bit 0x2000, while And (1) and Or (2) lack it and fall
        // through to the block handling below.
        if (logic & LDLogic::Out) {
            switch (logic) {
            case LDLogic::Out: break;
            case LDLogic::Mps:
                Step();
                if (const int msg = c.MPS_Push())
                    return Fail(msg, nullptr);
                StackLine(IlKind::Mps, ElemId::MPS);
                break;
            case LDLogic::Mpr:
                Step();
                if (c.MPS_Depth() == 0)
                    return Fail(MprWithoutMps, nullptr);
                StackLine(IlKind::Mpr, ElemId::MPR);
                break;
            case LDLogic::Mpp:
                Step();
                if (c.MPS_Depth() == 0)
                    return Fail(MpsPopZero, nullptr);
                c.MPS_Pop();
                // The popped branch result no longer needs its own LD level. The test comes after
                // MPS_Pop, so it compares with the depth that remains.
                if (c.LD_Depth() > c.MPS_Depth())
                    c.LD_Lower(1);
                StackLine(IlKind::Mpp, ElemId::MPP);
                break;
            default: Step(); return Fail(UnknownSegmentLogic, nullptr);
            }
            return BranchChildren(seg);
        }

        const std::vector<CLDObject*>& children = seg.GetChildren();
        size_t n = children.size();
        // Outputs at the end of a series block that follows other logic act on
        // the combined result: the block is closed before them. (The reduction
        // leaves a coil inside such a block when the contact before it was
        // merged with it first.)
        size_t tail = n;
        // Example in AND form: for the children A, B, coil, tail stops at 2 and the result is LD
        // A, AND B, ANDB, coil. For A, coil, tail stops at 1 and a plain AND A needs no ANDB.
        // `tail > 1` keeps at least one child in the block.
        if (form != LDForm::First && logic == LDLogic::And)
            while (tail > 1 && IsOutputPart(*children[tail - 1]))
                --tail;
        if (tail < n)
            n = tail;
        // A block of several children opens its own LD level and is closed later. A single child
        // needs no block and joins the preceding logic directly, so an OR segment holding only A
        // gives OR A, whereas one holding A and B gives LD A, AND B, ORB.
        const int childForm = n > 1 ? LDForm::Ld : logic == LDLogic::Or ? LDForm::Or : LDForm::And;
        int result = Children(seg, childForm, n);
        if (result == 0 && tail < children.size() && n > 1)
            result = CloseBlock(logic, result);
        if (result == 0)
            for (size_t i = tail; i < children.size() && result == 0; ++i)
                result = Emit(*children[i], LDForm::And);
        // No closing here when it was already done before the trailing outputs, when the segment
        // starts the rung and has nothing before it to combine with, or when no LD level was
        // opened.
        if (tail < children.size() || form == LDForm::First || n <= 1)
            return result;
        return CloseBlock(logic, result);
    }

    // The children of an output branch, in series with the branch's condition.
    // A parallel part among them belongs to what precedes it in the branch
    // only: the children up to the last OR part are one series block, closed
    // with ANDB before the rest (the analyser groups stack branches so, but
    // not a single branch made by a series merge).
    int BranchChildren(const CLDObject& seg)
    {
        const std::vector<CLDObject*>& children = seg.GetChildren();
        size_t lastOr = 0;
        // Starts at 1 because an OR part in first place has nothing before it in the branch to be
        // grouped with. For A, OR(B, C), D, lastOr is 1 and the output is LD A, LD B, AND C, ORB,
        // ANDB, and then D in AND form.
        for (size_t i = 1; i < children.size(); ++i)
            if (children[i]->GetClass() == CLDObject::ClassSeg && children[i]->GetLogic() == LDLogic::Or)
                lastOr = i;
        size_t from = 0;
        if (lastOr > 0) {
            if (const int r = Children(seg, LDForm::Ld, lastOr + 1))
                return r;
            if (const int r = CloseBlock(LDLogic::And, 0))
                return r;
            from = lastOr + 1;
        }
        for (size_t i = from; i < children.size(); ++i)
            if (const int r = Emit(*children[i], LDForm::And))
                return r;
        return 0;
    }

    // A leaf counts by its element type, a segment by the output bit of its logic. A nested rung
    // is not an output part.
    static bool IsOutputPart(const CLDObject& o)
    {
        if (o.GetClass() == CLDObject::ClassEle)
            return ElemType_IsOutput(static_cast<uint32_t>(static_cast<const CLDEle&>(o).GetElemId()));
        return o.GetClass() == CLDObject::ClassSeg && (o.GetLogic() & LDLogic::Out) != 0;
    }

    // ANDB or ORB closing a block; `result` is what its children gave.
    int CloseBlock(int logic, int result)
    {
        int kind, elemId;
        if (logic == LDLogic::And) {
            kind = IlKind::Andb;
            elemId = ElemId::ANDB;
        } else if (logic == LDLogic::Or) {
            kind = IlKind::Orb;
            elemId = ElemId::ORB;
        } else {
            return Fail(UnknownSegmentLogic, nullptr);
        }
        // ANDB and ORB merge the newest LD level into the one below, so a closing without an open
        // level is an error.
        if (c.LD_Depth() == 0)
            return Fail(LdPopZero, nullptr);
        c.LD_Lower(1);
        AppendLine(IlText_StackLine(elemId));
        Step();
        // When the children failed, the line and the step are still added but the target gets no
        // record, and the children's result is passed back.
        if (result == 0)
            IlRec_EmitStack(c, kind, elemId);
        return result;
    }

    // Snapshot of the innermost open MCS, FOR and SCR regions. The label table compares such
    // snapshots to keep a jump and its label in the same regions.
    LabelScope Scope() const { return {c.MCS_Top(), c.FOR_Top(), c.SCR_Element()}; }

    static int FirstValue(const CElement& e)
    {
        const CElementParam* p = e.GetParamCount() > 0 ? e.GetParam(0) : nullptr;
        // An element without parameters, or with a null first one, counts as label number 0.
        return p ? static_cast<int>(p->GetValue()) : 0;
    }

    // The section rules of a step-ladder or interrupt instruction, in order.
    int Outside(CElement* e, bool forLoop, bool scr, bool mcs)
    {
        if (forLoop && c.FOR_Layer() != 0)
            return Fail(NotInFor, e);
        if (scr && c.SCR_State() != 0)
            return Fail(NotInScr, e);
        if (mcs && c.MCS_Layer() != 0)
            return Fail(NotInMcs, e);
        return 0;
    }

    bool MainBlock() const { return c.blockKind == BlockType::Main || c.blockKind == BlockType::MainAlike; }

    // Placement rules by element id; ids not listed have none. This is more than a test: FOR,
    // NEXT, LSCR, SCRE and MCR change the nesting state and JMP and LBL enter labels, so it must
    // run exactly once per element and in program order.
    int Checks(CElement* e, int id, int form)
    {
        switch (id) {
        case ElemId::NOT:
            if (form != LDForm::And)
                return Fail(MisplacedEdgeOrNot, e);
            return 0;
        case ElemId::EDGE_P:
            if (form != LDForm::And)
                return Fail(MisplacedEdgeOrNot, e);
            if (!c.EuBelowLimit())
                return Fail(TooManyEu, e);
            return 0;
        case ElemId::EDGE_N:
            if (form != LDForm::And)
                return Fail(MisplacedEdgeOrNot, e);
            if (!c.EdBelowLimit())
                return Fail(TooManyEd, e);
            return 0;
        case ElemId::FOR:
            // FOR_Push returns the message number itself, whereas FOR_Pop below only tells success
            // from failure and the message is chosen here.
            if (const int msg = c.FOR_Push(e))
                return Fail(msg, e);
            return 0;
        case ElemId::NEXT:
            if (c.FOR_Pop() != 0)
                return Fail(ForPopZero, e);
            return 0;
        case ElemId::JMP:
            if (const int msg = labels.Label_UseNo(FirstValue(*e), Scope()))
                return Fail(msg, e);
            return 0;
        case ElemId::LBL:
            if (const int msg = labels.Label_DefineNo(FirstValue(*e), Scope()))
                return Fail(msg, e);
            return 0;
        case ElemId::LSCR:
        case ElemId::SCRE:
        case ElemId::SCRT:
            if (!MainBlock())
                return Fail(OnlyInMainBlock, e);
            if (c.FOR_Layer() != 0)
                return Fail(NotInFor, e);
            if (c.MCS_Layer() != 0)
                return Fail(NotInMcs, e);
            // LSCR opens a section and so needs none open; SCRE and SCRT need one. SCRT leaves it
            // open, and only SCRE closes it.
            if (id == ElemId::LSCR) {
                if (c.SCR_State() != 0)
                    return Fail(NestedLscr, e);
                c.SCR_Push(e);
            } else {
                if (c.SCR_State() == 0)
                    return Fail(MissingLscr, e);
                if (id == ElemId::SCRE)
                    c.SCR_Pop();
            }
            return 0;
        case ElemId::SC:
        case ElemId::MCS: return Outside(e, true, true, false);
        case ElemId::MCR:
            // The region checks come before the pop, so an MCR refused inside a FOR loop or an SCR
            // section leaves the MCS nesting as it was.
            if (const int r = Outside(e, true, true, false))
                return r;
            if (c.MCS_Layer() <= 0)
                return Fail(McrWithoutMcs, e);
            c.MCS_Pop();
            return 0;
        case ElemId::SETI:
        case ElemId::RSTI:
            if (c.blockKind != BlockType::Interrupt)
                return Fail(OnlyInInterrupt, e);
            return Outside(e, true, true, true);
        case ElemId::RET:
            if (c.blockKind != BlockType::Subroutine)
                return Fail(OnlyInSubroutine, e);
            return Outside(e, true, true, true);
        case ElemId::END:
        case ElemId::SYSRD:
        case ElemId::SYSWR:
            if (c.blockKind == BlockType::Interrupt)
                return Fail(NotInInterrupt, e);
            return Outside(e, true, true, true);
        case ElemId::ENI:
        case ElemId::DISI:
            if (c.blockKind != BlockType::Interrupt)
                return Fail(OnlyInInterrupt, e);
            return 0;
        case ElemId::CALL: {
            const int model = static_cast<int>(c.modelIndex);
            // The limit depends on the PLC model and on where the call stands: interrupt blocks
            // have their own number of layers. Only a limit of 0 is refused here; the depth of
            // actual call chains is not looked at.
            const int layers =
                c.blockKind == BlockType::Interrupt ? PlcModule_IntCallLayers(model) : PlcModule_SubCallLayers(model);
            if (layers == 0)
                return Fail(NoCallLayers, e);
            return 0;
        }
        default: return 0;
        }
    }

    // Emits one leaf in a fixed order: placement checks, operand checks, LD level accounting, then
    // line, step and record. A failure before the line is added leaves no trace of the element in
    // the output.
    int Element(const CLDEle& leaf, int form)
    {
        if (form == LDForm::First)
            form = LDForm::Ld;
        const int id = leaf.GetElemId();
        // A PIN placeholder only marks an input cell and has no element, so this test must come
        // before the null check, which would report it as Unknown.
        if (id == ElemId::PIN)
            return 0;
        CElement* e = leaf.GetElement();
        if (!e)
            return Fail(Unknown, nullptr);

        if (const int r = Checks(e, id, form))
            return r;

        for (int i = 0; i < e->GetParamCount(); ++i)
            if (e->GetParam(i)->IsInvalid())
                return Fail(BadOperand, e);

        const uint32_t uid = static_cast<uint32_t>(id);
        if (ElemType_IsContact(uid)) {
            // Only a contact in LD form opens a new level; in AND or OR form it works on the
            // current one.
            if (form == LDForm::Ld && c.LD_Push() != 0)
                return Fail(LdPushOver, e);
        } else if (ElemType_IsCoil(uid) || ElemType_IsBox(uid)) {
            // Levels held by MPS must survive the output, so only those above the MPS depth count
            // as its inputs. With MPS depth 1 and a two-input box, an LD depth of 4 is refused,
            // while 3 passes and two levels are given up.
            const int inputs = ElemType_IsCoil(uid) ? 1 : static_cast<int>(ElemDesc_GetInputs(id));
            if (c.LD_Depth() > c.MPS_Depth() + inputs)
                return Fail(LdPushOver, e);
            if (c.LD_Depth() > c.MPS_Depth())
                c.LD_Lower(inputs);
        }
        AppendLine(IlText_ElementLine(form, e));
        Step();

        // The record kind follows the form, but AND is used only for contacts; anything else in
        // series is Other.
        int kind = form == LDForm::Ld ? IlKind::Ld : form == LDForm::Or ? IlKind::Or
                   : ElemType_IsContact(uid)                           ? IlKind::And
                                                                       : IlKind::Other;
        // An output can stand first in a rung and then has form LD, yet it loads nothing, so its
        // record is Other in any form.
        if (ElemType_IsOutput(uid))
            kind = IlKind::Other;
        int result = IlRec_EmitElement(c, kind, id, e);

        // The MCS region opens only after its own record is out, so the instruction itself still
        // lies outside it. If the nesting limit is hit, the line and record already exist but the
        // result is a failure.
        if (id == ElemId::MCS && c.MCS_Push(e) != 0)
            result = Fail(McsPushOver, e);
        return result;
    }
};

} // namespace ld_emit

} // namespace

int LD_Emit(const CLDObject& object, int form, LDCopileUtilites& compiler)
{
    ld_emit::Emitter em{compiler, compiler.Labels()};
    return em.Emit(object, form);
}

int CLDRung_Compile(const CLDRung& rung, int& stepCounter, wxArrayString& lines, LDCopileUtilites& compiler)
{
    // The compiler keeps these pointers after the return, so both objects must outlive its further
    // use or be replaced by the next call. The lines are emptied, but the step counter is not
    // reset and counts on from the caller's value.
    compiler.stepCounter = &stepCounter;
    compiler.ilLines = &lines;
    if (!lines.empty())
        lines.Clear();
    return LD_Emit(rung, LDForm::First, compiler);
}
