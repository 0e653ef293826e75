// Random series-parallel conditions laid out as rungs: the analyser's tree,
// evaluated by the meaning of its objects, must switch every coil exactly as
// the condition it was drawn from, for every input combination.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ladder/compiler/RungNetToLDObject.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;

// A condition: a contact on input `var` (normally open or closed), or a series
// or parallel of parts.
struct Expr {
    enum Kind { Contact, Series, Parallel } kind = Contact;
    int var = 0;
    bool closed = false;
    std::vector<Expr> parts;

    // Bit `var` of `inputs` is the state of the contact's operand, and `closed` inverts it. With
    // inputs 5 (binary 101) and var 2 the bit is 1, so an open contact conducts (1 != 0) and a
    // closed one does not (1 != 1). An empty series would be true and an empty parallel false, but
    // Generator::Make gives every group at least two parts.
    bool Eval(unsigned inputs) const
    {
        switch (kind) {
        case Contact: return (((inputs >> var) & 1) != 0) != closed;
        case Series:
            for (const Expr& p : parts)
                if (!p.Eval(inputs))
                    return false;
            return true;
        case Parallel:
            for (const Expr& p : parts)
                if (p.Eval(inputs))
                    return true;
            return false;
        }
        return false;
    }
};

class Generator
{
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Draws a condition of at most `depth` nested groups. `vars` is the next free input and runs
    // on through the recursion, so each contact gets an input of its own. Callers must pass vars <
    // maxVars; the result then leaves vars at or below maxVars.
    Expr Make(int depth, int& vars, int maxVars)
    {
        Expr e;
        // With only one input left a group could not get two parts, so a contact is forced there.
        if (depth == 0 || vars >= maxVars - 1 || Chance(0.35)) {
            e.var = vars++;
            e.closed = Chance(0.3);
            return e;
        }
        e.kind = Chance(0.5) ? Expr::Series : Expr::Parallel;
        const int n = 2 + static_cast<int>(rng_() % 2);
        for (int i = 0; i < n && vars < maxVars; ++i)
            e.parts.push_back(Make(depth - 1, vars, maxVars));
        // The first part can use up the inputs that were left, which ends the loop after one part.
        // With vars 5 and maxVars 7, a first part of two contacts leaves nothing for a second. The
        // group is then replaced by that part.
        if (e.parts.size() == 1)
            return e.parts[0];
        return e;
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // Gives 0 to n - 1; n must be positive, since the remainder by zero is undefined.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

private:
    std::mt19937 rng_;
};

struct GridCell {
    std::string body = ".";
    // Links at the cell's left edge: 1 joins it to the row below, 2 to the row above, 3 to both.
    // Rows uses the value as an index into "0v^+", so it must stay within 0 to 3.
    int flags = 0;
};

class Grid
{
public:
    // Grows the grid to hold the cell, and new cells start as ".". The reference holds only until
    // a later call has to grow the grid again.
    GridCell& At(int r, int c)
    {
        if (r >= static_cast<int>(cells_.size()))
            cells_.resize(r + 1);
        auto& row = cells_[r];
        if (c >= static_cast<int>(row.size()))
            row.resize(c + 1);
        return row[c];
    }
    // Text rows of a rectangle of `cols` columns.
    std::vector<std::string> Rows(int cols)
    {
        std::vector<std::string> out;
        for (size_t r = 0; r < cells_.size(); ++r) {
            std::string line;
            for (int c = 0; c < cols; ++c) {
                const GridCell& cell = At(static_cast<int>(r), c);
                if (c)
                    line += ' ';
                // Column 0 starts at the rail and has no link mark, so flags that Join sets there
                // do not reach the text.
                if (c > 0)
                    line += "0v^+"[cell.flags];
                line += cell.body;
            }
            out.push_back(line);
        }
        return out;
    }

private:
    std::vector<std::vector<GridCell>> cells_;
};

struct Size {
    int w, h;
};

// Place relies on these sizes to lay parts side by side without overlap, so the two must change
// together. A contact in parallel with a series of two contacts measures max(1, 2) + 1 = 3 columns
// and 1 + 1 = 2 rows.
Size Measure(const Expr& e)
{
    if (e.kind == Expr::Contact)
        return {1, 1};
    Size s{0, 0};
    for (const Expr& p : e.parts) {
        const Size ps = Measure(p);
        if (e.kind == Expr::Series) {
            s.w += ps.w;
            s.h = std::max(s.h, ps.h);
        } else {
            s.w = std::max(s.w, ps.w);
            s.h += ps.h;
        }
    }
    if (e.kind == Expr::Parallel)
        s.w += 1; // the column whose left edge joins the branches
    return s;
}

std::string OracleOperand(int var)
{
    return "I" + std::to_string(var / 8) + "." + std::to_string(var % 8);
}

// Joins rows r0..r1 at the left edge of column c.
void Join(Grid& g, int c, int r0, int r1)
{
    // Rows 0 to 2 get the flags 1, 3 and 2, drawn as v, + and ^. The flags are or-ed in, so a
    // nested group that joins at the same edge keeps its links. A single row gets none.
    for (int r = r0; r <= r1; ++r)
        g.At(r, c).flags |= (r > r0 ? 2 : 0) | (r < r1 ? 1 : 0);
}

// Draws the condition with its top left corner at (r0, c0); the wire enters and leaves on row r0.
// Two contacts in parallel at (0, 0) become "||:I0.0 v-" above "||:I0.1 ^.", the join being the
// left edge of column 1.
void Place(const Expr& e, int r0, int c0, Grid& g)
{
    if (e.kind == Expr::Contact) {
        g.At(r0, c0).body = std::string(e.closed ? "|/|:" : "||:") + OracleOperand(e.var);
        return;
    }
    if (e.kind == Expr::Series) {
        int c = c0;
        for (const Expr& p : e.parts) {
            Place(p, r0, c, g);
            c += Measure(p).w;
        }
        return;
    }
    const Size s = Measure(e);
    // The join has a column to itself, so that a group that follows in series opens its branches
    // at the next edge. On a shared edge the two sets of branches would be wired together.
    const int join = c0 + s.w - 1;
    int r = r0, last = r0;
    for (const Expr& p : e.parts) {
        const Size ps = Measure(p);
        Place(p, r, c0, g);
        // A branch shorter than the widest one is wired through to the join column.
        for (int c = c0 + ps.w; c < join; ++c)
            g.At(r, c).body = "-";
        // The joins end at the first row of the last branch, because that row carries its wire.
        // After the loop `r` is already past the branch.
        last = r;
        r += ps.h;
    }
    g.At(r0, join).body = "-";
    Join(g, c0, r0, last);
    Join(g, join, r0, last);
}

// A rung: an optional common condition, then one or more coils, each behind
// an optional condition of its own.
struct RungPlan {
    bool hasCommon = false;
    Expr common;
    // Runs parallel to `branches`, one entry for each coil. Where it is false, the entry in
    // `branches` is a default Expr that must not be drawn or evaluated.
    std::vector<bool> hasBranch;
    std::vector<Expr> branches;
    int vars = 0;

    // Puts the common condition at the rail, the branches below each other to its right, and all
    // coils in one column. Common and branches use separate columns, so their rows may overlap
    // freely.
    std::vector<std::string> Layout() const
    {
        Grid g;
        const Size cs = hasCommon ? Measure(common) : Size{0, 0};
        if (hasCommon)
            Place(common, 0, 0, g);
        int widest = 0;
        for (size_t i = 0; i < branches.size(); ++i)
            if (hasBranch[i])
                widest = std::max(widest, Measure(branches[i]).w);
        const int start = cs.w;
        // Keeps a wire column in front of the coil when there is no condition at all.
        if (start == 0 && widest == 0)
            widest = 1;
        const int coil = start + widest;
        int r = 0, last = 0;
        for (size_t i = 0; i < branches.size(); ++i) {
            int w = 0, h = 1;
            if (hasBranch[i]) {
                Place(branches[i], r, start, g);
                w = Measure(branches[i]).w;
                h = Measure(branches[i]).h;
            }
            for (int c = start + w; c < coil; ++c)
                g.At(r, c).body = "-";
            g.At(r, coil).body = "OUT:Q" + std::to_string(i / 8) + "." + std::to_string(i % 8);
            // As in Place, the join runs down to the first row of the last branch and not to its
            // last row.
            last = r;
            r += h;
        }
        // Without a common condition every branch starts at the rail, so there is nothing to join.
        if (hasCommon && branches.size() > 1)
            Join(g, start, 0, last);
        g.At(std::max(cs.h, r) - 1, coil); // the grid covers every row
        return g.Rows(coil + 1);
    }

    bool Expected(size_t branch, unsigned inputs) const
    {
        return (!hasCommon || common.Eval(inputs)) && (!hasBranch[branch] || branches[branch].Eval(inputs));
    }
};

// The meaning of a tree: children in series, OR segments in parallel with what
// precedes them, output branches on the pushed result.
class TreeEval
{
public:
    // Keeps a reference to `vars`, which must outlive the evaluator. Outputs and stack carry over
    // between calls, so the test makes a new evaluator for each input combination.
    TreeEval(unsigned inputs, const std::map<const CElement*, int>& vars) : inputs_(inputs), vars_(vars) {}

    std::map<const CElement*, bool> outputs;

    void Rung(const CLDObject& root) { Chain(root.GetChildren()); }

private:
    // Evaluates the children from left to right with acc as the running result. The first child
    // replaces the initial true, so that a leading OR segment is not swallowed by it. An empty
    // chain is true.
    bool Chain(const std::vector<CLDObject*>& children)
    {
        bool acc = true;
        for (size_t i = 0; i < children.size(); ++i)
            Run(*children[i], acc, i == 0);
        return acc;
    }

    // Returns its result through `acc` because the gtest ASSERT macros need a function that
    // returns void.
    void Run(const CLDObject& o, bool& acc, bool first)
    {
        if (o.GetClass() == CLDObject::ClassEle) {
            const auto& leaf = static_cast<const CLDEle&>(o);
            const CElement* e = leaf.GetElement();
            if (!e)
                return;
            // A coil records the running result and leaves it unchanged, so that a coil after it
            // sees the same value.
            if (leaf.IsOutputElement()) {
                outputs[e] = acc;
                return;
            }
            auto var = vars_.find(e);
            // A contact missing from the map reads as an input that is off.
            const bool on = var != vars_.end() && ((inputs_ >> var->second) & 1) != 0;
            const bool v = e->GetType() == ElemId::CONTACT_NOT ? !on : on;
            acc = first ? v : acc && v;
            return;
        }
        if (o.GetClass() == CLDObject::ClassRung) {
            acc = Chain(o.GetChildren());
            return;
        }
        const int logic = o.GetLogic();
        if (LDLogic::IsOutput(logic)) {
            if (logic == LDLogic::Mps)
                stack_.push_back(acc);
            // Mps pushes the result at the branch point, Mpr reads it back and Mpp reads and
            // removes it. The children of a branch change acc, so the next branch has to start
            // again from the stack. For three coils that is one push, one read and one pop.
            if (logic == LDLogic::Mpr || logic == LDLogic::Mpp) {
                ASSERT_FALSE(stack_.empty());
                acc = stack_.back();
                if (logic == LDLogic::Mpp)
                    stack_.pop_back();
            }
            for (const CLDObject* child : o.GetChildren())
                Run(*child, acc, false);
            return;
        }
        const bool v = Chain(o.GetChildren());
        // The segment is evaluated on its own first, then combined with all that precedes it in
        // the chain.
        acc = first ? v : logic == LDLogic::Or ? (acc || v) : (acc && v);
    }

    unsigned inputs_;
    const std::map<const CElement*, int>& vars_;
    std::vector<bool> stack_;
};

RungPlan MakePlan(Generator& gen)
{
    RungPlan plan;
    // Eight inputs limit a round to 256 combinations.
    const int maxVars = 8;
    plan.hasCommon = gen.Chance(0.8);
    // One input is held back, so that at least one branch can still have a contact of its own.
    if (plan.hasCommon)
        plan.common = gen.Make(3, plan.vars, maxVars - 1);
    const int coils = 1 + gen.Below(3);
    for (int i = 0; i < coils; ++i) {
        // A coil straight on the rail is refused (it needs a condition).
        if (!plan.hasCommon && plan.vars >= maxVars)
            break;
        // A coil without a common condition must have its own. Once the inputs are used up,
        // further coils hang directly on the common condition.
        const bool own = plan.vars < maxVars && (!plan.hasCommon || gen.Chance(0.6));
        plan.hasBranch.push_back(own);
        plan.branches.push_back(own ? gen.Make(2, plan.vars, maxVars) : Expr());
    }
    return plan;
}

std::string Describe(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& r : rows)
        text += "  " + r + "\n";
    return text;
}

} // namespace

TEST(RungOracle, TreesSwitchTheCoilsAsTheirConditions)
{
    // The fixed seed makes a failing round repeatable; a draw added or removed anywhere in the
    // generator changes the rungs that follow.
    Generator gen(20240611);
    for (int round = 0; round < 300; ++round) {
        const RungPlan plan = MakePlan(gen);
        const std::vector<std::string> rows = plan.Layout();
        SCOPED_TRACE(Describe(rows));
        CompilerEnv env;
        CRung* rung = env.Rung(rows);
        std::unique_ptr<CLDRung> tree(Rung2LDObj(env.Compiler(), rung, nullptr));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(env.Codes(), std::vector<int>{});

        std::map<const CElement*, int> vars;
        std::vector<const CElement*> coils;
        // Layout puts each coil on a lower row than the one before, so this row by row scan
        // collects them in branch order and coils[i] belongs to branches[i].
        for (int r = 0; r < rung->GetRowCount(); ++r)
            for (int c = 0; c < rung->GetColumnCount(); ++c) {
                const CElement* e = rung->GetElementAt(r, c);
                wxString text;
                if (ElemType_IsContact(e->GetType()) && e->GetParamText(0, text)) {
                    long byte = 0, bit = 0;
                    // The reverse of OracleOperand: "I0.5" gives byte 0 and bit 5, so input 0 * 8
                    // + 5 = 5.
                    text.Mid(1).BeforeFirst('.').ToLong(&byte);
                    text.AfterFirst('.').ToLong(&bit);
                    vars[e] = static_cast<int>(byte * 8 + bit);
                } else if (e->GetType() == ElemId::OUT) {
                    coils.push_back(e);
                }
            }
        ASSERT_EQ(coils.size(), plan.branches.size());
        for (unsigned inputs = 0; inputs < (1u << plan.vars); ++inputs) {
            TreeEval eval(inputs, vars);
            eval.Rung(*tree);
            for (size_t i = 0; i < coils.size(); ++i) {
                // Checked before the value, because operator[] would add a missing coil as false
                // and it would pass as switched off.
                ASSERT_EQ(eval.outputs.count(coils[i]), 1u) << "coil " << i;
                ASSERT_EQ(eval.outputs[coils[i]], plan.Expected(i, inputs)) << "coil " << i << " inputs " << inputs;
            }
        }
    }
}
