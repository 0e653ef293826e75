// An oracle for the rung compiler that shares no code with it: random
// series-parallel boolean expressions, their layout as rung grids, a power-flow
// reading of such a grid, and a stack interpreter of the instruction list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

// An expression: a contact on input `var` (negated for "|/|"), or a series
// (And) or parallel (Or) of at least two parts.
struct Expr {
    enum Kind { Leaf, And, Or } kind = Leaf;
    int var = 0;
    bool negated = false;
    std::vector<Expr> parts;

    bool Eval(uint32_t inputs) const
    {
        switch (kind) {
        case Leaf: return (((inputs >> var) & 1) != 0) != negated;
        case And:
            return std::all_of(parts.begin(), parts.end(), [&](const Expr& p) { return p.Eval(inputs); });
        case Or:
            return std::any_of(parts.begin(), parts.end(), [&](const Expr& p) { return p.Eval(inputs); });
        }
        return false;
    }
    int Width() const
    {
        int w = 0;
        for (const Expr& p : parts)
            w = kind == And ? w + p.Width() : std::max(w, p.Width());
        return kind == Leaf ? 1 : w;
    }
    int Height() const
    {
        int h = 0;
        for (const Expr& p : parts)
            h = kind == Or ? h + p.Height() : std::max(h, p.Height());
        return kind == Leaf ? 1 : h;
    }
    std::string Text() const
    {
        if (kind == Leaf)
            return (negated ? "!" : "") + std::string(1, static_cast<char>('a' + var));
        std::string s = "(";
        for (size_t i = 0; i < parts.size(); ++i)
            s += (i ? (kind == And ? " & " : " | ") : "") + parts[i].Text();
        return s + ")";
    }
};

// A random expression with up to `leaves` contacts on `vars` inputs, nested at
// most `depth` levels.
inline Expr RandomExpr(std::mt19937& rng, int leaves, int vars, int depth, Expr::Kind parentKind = Expr::Leaf)
{
    std::uniform_int_distribution<int> var(0, vars - 1);
    if (leaves <= 1 || depth <= 0) {
        Expr e;
        e.var = var(rng);
        e.negated = (rng() & 3) == 0;
        return e;
    }
    Expr e;
    // Alternate series and parallel; a part of the same kind would only be a
    // longer list of the parent.
    e.kind = parentKind == Expr::And ? Expr::Or
             : parentKind == Expr::Or ? Expr::And
             : (rng() & 1) ? Expr::And
                           : Expr::Or;
    const int parts = std::uniform_int_distribution<int>(2, std::min(leaves, 3))(rng);
    int left = leaves;
    for (int i = 0; i < parts; ++i) {
        const int rest = parts - i - 1;
        const int take = i == parts - 1 ? left : std::uniform_int_distribution<int>(1, left - rest)(rng);
        e.parts.push_back(RandomExpr(rng, take, vars, depth - 1, e.kind));
        left -= take;
    }
    return e;
}

// One cell of a laid-out grid.
struct Cell {
    enum Type { Free, HLine, Contact, ContactNot, Coil } type = Free;
    int var = 0;  // input of a contact, output of a coil
    int flags = 0; // vertical links at the left edge: 1 down, 2 up
};

// A rung as cells; the last column holds the coils.
struct Grid {
    std::vector<std::vector<Cell>> cells;
    int Rows() const { return static_cast<int>(cells.size()); }
    int Cols() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
};

// What one coil of a network must be: output `out` = common AND own.
struct OutputSpec {
    int out;
    const Expr* common; // may be null (for a rung of its own)
    const Expr* own;    // may be null (the coil hangs on the common part)
    bool Eval(uint32_t inputs) const
    {
        return (!common || common->Eval(inputs)) && (!own || own->Eval(inputs));
    }
};

class Layout
{
public:
    Layout(int rows, int cols) { grid.cells.assign(rows, std::vector<Cell>(cols)); }

    // Places `e` with its top left cell at (r0, c0); returns the rows of its
    // first-column cells (inputs) in `in` and of its last-column cells (outputs) in `out`.
    void Place(const Expr& e, int r0, int c0, std::set<int>& in, std::set<int>& out)
    {
        in.clear();
        out.clear();
        if (e.kind == Expr::Leaf) {
            Cell& c = grid.cells[r0][c0];
            c.type = e.negated ? Cell::ContactNot : Cell::Contact;
            c.var = e.var;
            in.insert(r0);
            out.insert(r0);
            return;
        }
        if (e.kind == Expr::And) {
            int c = c0;
            std::set<int> prevOut;
            for (size_t i = 0; i < e.parts.size(); ++i) {
                std::set<int> pin, pout;
                Place(e.parts[i], r0, c, pin, pout);
                if (i == 0)
                    in = pin;
                else
                    Link(c, Union(prevOut, pin));
                c += e.parts[i].Width();
                prevOut = pout;
            }
            out = prevOut;
            return;
        }
        const int w = e.Width();
        int r = r0;
        for (const Expr& p : e.parts) {
            std::set<int> pin, pout;
            Place(p, r, c0, pin, pout);
            const int pw = p.Width();
            if (pw < w) {
                Link(c0 + pw, pout);
                for (int c = c0 + pw; c < c0 + w; ++c)
                    grid.cells[r][c].type = Cell::HLine;
                pout = {r};
            }
            in.insert(pin.begin(), pin.end());
            out.insert(pout.begin(), pout.end());
            r += p.Height();
        }
    }

    // A vertical wire at the left edge of column c joining every row of `rows`.
    void Link(int c, const std::set<int>& rows)
    {
        if (c == 0 || rows.size() < 2)
            return;
        const int lo = *rows.begin(), hi = *rows.rbegin();
        for (int r = lo; r < hi; ++r) {
            grid.cells[r][c].flags |= 1;
            grid.cells[r + 1][c].flags |= 2;
        }
    }

    static std::set<int> Union(const std::set<int>& a, const std::set<int>& b)
    {
        std::set<int> u = a;
        u.insert(b.begin(), b.end());
        return u;
    }

    Grid grid;
};

// A network: a common part feeding one or more branches, each an optional
// expression and a coil (coil outputs first, first, ... in branch order).
struct Network {
    Expr common;
    std::vector<std::unique_ptr<Expr>> own; // null: the coil hangs on the common part
    std::vector<int> outs;
    // Further rungs of the same network fed from the rail, one coil each.
    std::vector<Expr> separate;
    std::vector<int> separateOuts;

    std::vector<OutputSpec> Outputs() const
    {
        std::vector<OutputSpec> specs;
        for (size_t i = 0; i < outs.size(); ++i)
            specs.push_back({outs[i], &common, own[i].get()});
        for (size_t i = 0; i < separate.size(); ++i)
            specs.push_back({separateOuts[i], nullptr, &separate[i]});
        return specs;
    }

    Grid Lay() const
    {
        const int w0 = common.Width();
        int wb = 0, hb = 0;
        for (const auto& e : own) {
            wb = std::max(wb, e ? e->Width() : 0);
            hb += e ? e->Height() : 1;
        }
        int ws = 0, hs = 0;
        for (const Expr& e : separate) {
            ws = std::max(ws, e.Width());
            hs += e.Height();
        }
        const int coilCol = std::max(w0 + wb, ws);
        const int rowsMain = std::max(common.Height(), hb);
        Layout lay(rowsMain + hs, coilCol + 1);

        std::set<int> in, commonOut;
        lay.Place(common, 0, 0, in, commonOut);
        std::set<int> atSplit = commonOut;
        int r = 0;
        for (size_t i = 0; i < own.size(); ++i) {
            std::set<int> bin, bout;
            int bw = 0;
            if (own[i]) {
                lay.Place(*own[i], r, w0, bin, bout);
                bw = own[i]->Width();
            } else {
                bin = {r};
                bout = {r};
            }
            if (own[i] && bw < coilCol - w0)
                lay.Link(w0 + bw, bout);
            if (bw < coilCol - w0 || !own[i]) {
                for (int c = w0 + bw; c < coilCol; ++c)
                    lay.grid.cells[r][c].type = Cell::HLine;
                bout = {r};
            }
            if (!own[i] && w0 == coilCol)
                bin = {r}; // the coil itself stands at the split
            atSplit.insert(bin.begin(), bin.end());
            lay.Link(coilCol, Layout::Union(bout, {r}));
            Cell& coil = lay.grid.cells[r][coilCol];
            coil.type = Cell::Coil;
            coil.var = outs[i];
            r += own[i] ? own[i]->Height() : 1;
        }
        lay.Link(w0, atSplit);

        r = rowsMain;
        for (size_t i = 0; i < separate.size(); ++i) {
            std::set<int> sin, sout;
            lay.Place(separate[i], r, 0, sin, sout);
            const int sw = separate[i].Width();
            if (sw < coilCol) {
                lay.Link(sw, sout);
                for (int c = sw; c < coilCol; ++c)
                    lay.grid.cells[r][c].type = Cell::HLine;
                sout = {r};
            }
            lay.Link(coilCol, Layout::Union(sout, {r}));
            Cell& coil = lay.grid.cells[r][coilCol];
            coil.type = Cell::Coil;
            coil.var = separateOuts[i];
            r += separate[i].Height();
        }
        return lay.grid;
    }
};

// Power flow of a grid for one input assignment, read as wires: the left edge of
// every cell is a node, column 0 is the rail, a cell joins its left node to the
// next one when it conducts, and an up link joins a node to the one above.
// Returns output -> powered for every coil.
inline std::map<int, bool> PowerFlow(const Grid& g, uint32_t inputs)
{
    const int rows = g.Rows(), cols = g.Cols();
    std::vector<int> parent(rows * (cols + 1));
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = static_cast<int>(i);
    auto find = [&](int x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    auto join = [&](int a, int b) { parent[find(a)] = find(b); };
    auto node = [&](int r, int c) { return r * (cols + 1) + c; };
    for (int r = 1; r < rows; ++r)
        join(node(r, 0), node(0, 0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Cell& cell = g.cells[r][c];
            bool conducts = cell.type == Cell::HLine;
            if (cell.type == Cell::Contact || cell.type == Cell::ContactNot)
                conducts = (((inputs >> cell.var) & 1) != 0) != (cell.type == Cell::ContactNot);
            if (conducts)
                join(node(r, c), node(r, c + 1));
            if (c > 0 && r > 0 && (cell.flags & 2))
                join(node(r, c), node(r - 1, c));
        }
    std::map<int, bool> out;
    for (int r = 0; r < rows; ++r)
        if (g.cells[r][cols - 1].type == Cell::Coil)
            out[g.cells[r][cols - 1].var] = find(node(r, cols - 1)) == find(node(0, 0));
    return out;
}

// Runs instruction-list lines ("LD        I0.0" ...) on a logic stack: LD and
// LDN push, AND/ANDN/OR/ORN combine with the top, ANDB/ORB combine the top two,
// MPS pushes a copy of the top, MPR (MRD) reads the value below, MPP pops, OUT
// writes the top. Inputs are I0.0 .. (bit k = I(k/8).(k%8)), outputs Q0.0 ...
// Load refuses an instruction it does not know; Run refuses a stack fault.
class StackMachine
{
public:
    bool Load(const std::vector<std::string>& lines, std::string& why)
    {
        ops_.clear();
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::string name, operand;
            in >> name >> operand;
            if (name.empty() || name == "NetWork")
                continue;
            Op op;
            op.text = line;
            static const std::map<std::string, Code> codes = {
                {"LD", Ld},     {"LDN", Ldn},   {"AND", And},   {"ANDN", Andn}, {"OR", Or},   {"ORN", Orn},
                {"ANDB", Andb}, {"ORB", Orb},   {"MPS", Mps},   {"MPR", Mpr},   {"MRD", Mpr}, {"MPP", Mpp},
                {"OUT", Out},
            };
            auto c = codes.find(name);
            if (c == codes.end()) {
                why = "unknown instruction " + line;
                return false;
            }
            op.code = c->second;
            if (op.code <= Orn && !Bit(operand, 'I', op.bit)) {
                why = "bad input in " + line;
                return false;
            }
            if (op.code == Out && !Bit(operand, 'Q', op.bit)) {
                why = "bad output in " + line;
                return false;
            }
            ops_.push_back(op);
        }
        return true;
    }

    bool Run(uint32_t inputs, std::map<int, bool>& outputs, std::string& why) const
    {
        std::vector<bool> st;
        for (const Op& op : ops_) {
            const size_t need = op.code == Ld || op.code == Ldn ? 0
                                : op.code == Andb || op.code == Orb || op.code == Mpr || op.code == Mpp ? 2
                                                                                                        : 1;
            if (st.size() < need) {
                why = "stack underflow at " + op.text;
                return false;
            }
            const bool v = op.code <= Orn && ((((inputs >> op.bit) & 1) != 0) != (op.code == Ldn || op.code == Andn ||
                                                                               op.code == Orn));
            switch (op.code) {
            case Ld:
            case Ldn: st.push_back(v); break;
            case And:
            case Andn: st.back() = st.back() && v; break;
            case Or:
            case Orn: st.back() = st.back() || v; break;
            case Andb:
            case Orb: {
                const bool a = st.back();
                st.pop_back();
                st.back() = op.code == Andb ? (st.back() && a) : (st.back() || a);
                break;
            }
            case Mps: st.push_back(st.back()); break;
            case Mpr: st.back() = st[st.size() - 2]; break;
            case Mpp: st.pop_back(); break;
            case Out: outputs[op.bit] = st.back(); break;
            }
        }
        return true;
    }

    bool Run(const std::vector<std::string>& lines, uint32_t inputs, std::map<int, bool>& outputs, std::string& why)
    {
        return Load(lines, why) && Run(inputs, outputs, why);
    }

    // "I1.3" -> 11.
    static bool Bit(const std::string& text, char area, int& bit)
    {
        int byte = 0, b = 0;
        char a = 0, dot = 0;
        std::istringstream in(text);
        if (!(in >> a >> byte >> dot >> b) || a != area || dot != '.' || b < 0 || b > 7)
            return false;
        bit = byte * 8 + b;
        return true;
    }

private:
    enum Code { Ld, Ldn, And, Andn, Or, Orn, Andb, Orb, Mps, Mpr, Mpp, Out };
    struct Op {
        Code code = Ld;
        int bit = 0;
        std::string text;
    };
    std::vector<Op> ops_;
};

inline std::string OperandOf(char area, int bit)
{
    return std::string(1, area) + std::to_string(bit / 8) + "." + std::to_string(bit % 8);
}

} // namespace oracle

namespace oracle {

// A random network on `vars` inputs: a common part of up to six contacts, one to
// three branches (most with contacts of their own), sometimes a separate rung.
inline Network RandomNetwork(std::mt19937& rng, int vars)
{
    Network n;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    n.common = RandomExpr(rng, pick(1, 6), vars, 4);
    const int branches = pick(0, 3) == 0 ? pick(2, 3) : 1;
    int out = 0;
    for (int i = 0; i < branches; ++i) {
        if (branches > 1 && pick(0, 9) < 7)
            n.own.push_back(std::make_unique<Expr>(RandomExpr(rng, pick(1, 3), vars, 2)));
        else if (branches == 1 && pick(0, 2) == 0)
            n.own.push_back(std::make_unique<Expr>(RandomExpr(rng, pick(1, 3), vars, 2)));
        else
            n.own.push_back(nullptr);
        n.outs.push_back(out++);
    }
    if (pick(0, 4) == 0) {
        n.separate.push_back(RandomExpr(rng, pick(1, 4), vars, 3));
        n.separateOuts.push_back(out++);
    }
    return n;
}

inline std::string Describe(const Network& n)
{
    std::string s = n.common.Text() + " -> [";
    for (size_t i = 0; i < n.own.size(); ++i)
        s += (i ? ", " : "") + (n.own[i] ? n.own[i]->Text() : std::string("-")) + " Q" + std::to_string(n.outs[i]);
    s += "]";
    for (size_t i = 0; i < n.separate.size(); ++i)
        s += "; " + n.separate[i].Text() + " Q" + std::to_string(n.separateOuts[i]);
    return s;
}

inline std::string Picture(const Grid& g)
{
    std::string s;
    for (const auto& row : g.cells) {
        for (const Cell& c : row) {
            s += "|v^|"[c.flags & 3];
            s += "_-KCO"[c.type];
            s += c.type == Cell::Free || c.type == Cell::HLine ? ' ' : static_cast<char>('0' + c.var);
        }
        s += "\n";
    }
    return s;
}

} // namespace oracle
