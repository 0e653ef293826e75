// An independent reader of byte-code and word-code images, written from the
// layouts and instruction tables alone (it shares no code with the targets):
// it checks the header fields and both sums, walks every block from its entry
// to its END by the instruction shapes, checks that every position written into
// the code lands on an instruction, and runs the bit-logic instructions over a
// byte memory.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace imagereader {

using Bytes = std::vector<uint8_t>;

enum class Code { Byte, Word };

enum class Shape {
    End,     // the block's end
    Bit,     // bit address (2)
    Index,   // edge index (2)
    Plain,   // nothing
    Compare, // two operands, condition byte
    Block,   // operands (count given)
    Counted, // length byte, then that many bytes less one
    For,     // three operands, placeholder: the position after the NEX
    Nex,     // loop start: the FOR
    Jmp,     // placeholder: the label's position
    Lscr,    // step bit, placeholder: the SCRE
    Scrt,    // step bit, target bit
    Call,    // one byte
    Timer,   // number byte, one operand
    Sc,      // address (2), mask (1)
};

// What the reader knows of an opcode: its mnemonic, shape and operand count.
struct Op {
    std::string name;
    Shape shape;
    int operands = 0;
};

// The instruction subset the tests compile, with the ids the instruction
// tables give them.
inline const std::map<int, Op>& Ops(Code code)
{
    static const std::map<int, Op> byteOps = {
        {0, {"END", Shape::End}},        {1, {"LD", Shape::Bit}},         {2, {"LDN", Shape::Bit}},
        {3, {"AND", Shape::Bit}},        {4, {"ANDN", Shape::Bit}},       {5, {"OR", Shape::Bit}},
        {6, {"ORN", Shape::Bit}},        {7, {"OUT", Shape::Bit}},        {8, {"MPS", Shape::Plain}},
        {9, {"MPR", Shape::Plain}},      {10, {"MPP", Shape::Plain}},     {11, {"MCR", Shape::Plain}},
        {12, {"MCS", Shape::Plain}},     {13, {"SET", Shape::Bit}},       {14, {"RST", Shape::Bit}},
        {15, {"INV", Shape::Plain}},     {16, {"ANDB", Shape::Plain}},    {17, {"ORB", Shape::Plain}},
        {18, {"SC", Shape::Sc}},         {19, {"LDP", Shape::Bit}},       {20, {"ANDP", Shape::Bit}},
        {21, {"ORP", Shape::Bit}},       {25, {"LSCR", Shape::Lscr}},     {26, {"SCRT", Shape::Scrt}},
        {27, {"SCRE", Shape::Plain}},    {31, {"CMP_I16_LD", Shape::Compare, 2}},
        {32, {"CMP_I16_AND", Shape::Compare, 2}},                         {33, {"CMP_I16_OR", Shape::Compare, 2}},
        {46, {"CALL", Shape::Call}},     {47, {"TON", Shape::Timer, 1}},  {71, {"ADD_I", Shape::Block, 3}},
        {72, {"ADD_DI", Shape::Counted}}, {122, {"CN_RETI", Shape::Plain}}, {125, {"FOR", Shape::For, 3}},
        {126, {"NEX", Shape::Nex}},      {127, {"JMP", Shape::Jmp}},      {128, {"CN_RET", Shape::Plain}},
        {129, {"CN_END", Shape::Plain}}, {153, {"PLS_P", Shape::Index}},
    };
    static const std::map<int, Op> wordOps = [] {
        std::map<int, Op> m = {
            {0, {"END", Shape::End}},        {1, {"LD", Shape::Bit}},          {2, {"LDN", Shape::Bit}},
            {3, {"AND", Shape::Bit}},        {4, {"ANDN", Shape::Bit}},        {5, {"OR", Shape::Bit}},
            {6, {"ORN", Shape::Bit}},        {10, {"MPS", Shape::Plain}},      {11, {"MPR", Shape::Plain}},
            {12, {"MPP", Shape::Plain}},     {13, {"MCR", Shape::Plain}},      {14, {"MCS_MCS", Shape::Plain}},
            {15, {"MCS", Shape::Plain}},     {22, {"INV", Shape::Plain}},      {23, {"ANDB", Shape::Plain}},
            {24, {"ORB", Shape::Plain}},     {25, {"SC_MCS", Shape::Sc}},      {26, {"SC", Shape::Sc}},
            {27, {"LDP", Shape::Bit}},       {28, {"ANDP", Shape::Bit}},       {29, {"ORP", Shape::Bit}},
            {33, {"LSCR", Shape::Lscr}},     {34, {"SCRT", Shape::Scrt}},      {35, {"SCRE", Shape::Plain}},
            {39, {"CMP_I16_LD", Shape::Compare, 2}},                          {40, {"CMP_I16_AND", Shape::Compare, 2}},
            {41, {"CMP_I16_OR", Shape::Compare, 2}},                          {300, {"CN_RETI", Shape::Plain}},
            {310, {"NEX", Shape::Nex}},      {314, {"CN_RET", Shape::Plain}}, {315, {"CN_END", Shape::Plain}},
            {371, {"PLS_P", Shape::Index}},
        };
        // Output instructions in three forms: OUT, SET, RST plain, +1 "_MCS",
        // +2 "_SCRT"; the others "_MCS" -2, "_SCRT" -1.
        for (const auto& [id, op] : std::map<int, Op>{{7, {"OUT", Shape::Bit}}, {16, {"SET", Shape::Bit}},
                                                       {19, {"RST", Shape::Bit}}}) {
            m[id] = op;
            m[id + 1] = {op.name + "_MCS", op.shape, op.operands};
            m[id + 2] = {op.name + "_SCRT", op.shape, op.operands};
        }
        for (const auto& [id, op] : std::map<int, Op>{{74, {"CALL", Shape::Call}},
                                                       {77, {"TON", Shape::Timer, 1}},
                                                       {149, {"ADD_I", Shape::Block, 3}},
                                                       {152, {"ADD_DI", Shape::Counted}},
                                                       {309, {"FOR", Shape::For, 3}},
                                                       {313, {"JMP", Shape::Jmp}}}) {
            m[id] = op;
            m[id - 2] = {op.name + "_MCS", op.shape, op.operands};
            m[id - 1] = {op.name + "_SCRT", op.shape, op.operands};
        }
        return m;
    }();
    return code == Code::Byte ? byteOps : wordOps;
}

struct Instruction {
    int at = 0;
    int length = 0;
    std::string name;
    Shape shape = Shape::Plain;
    int bit = 0;                // bit address of a bit instruction
    int target = -1;            // a position written into the code
    std::vector<int> operands;  // operand addresses of a block
};

struct Image {
    Code code = Code::Byte;
    Bytes bytes;
    std::vector<std::string> errors;
    // Byte code: header fields by offset; word code: P, E, C, A.
    std::map<int, int> fields;
    int codeStart = 0;
    // Entry of every interrupt and subroutine block, 0 when unused.
    std::vector<int> intEntries, sbrEntries;
    // Instructions by position, of every block walked.
    std::map<int, Instruction> instructions;

    bool Ok() const { return errors.empty(); }
    std::string Errors() const
    {
        std::string s;
        for (const std::string& e : errors)
            s += e + "\n";
        return s;
    }
    int U16(size_t at) const { return at + 1 < bytes.size() ? bytes[at] | (bytes[at + 1] << 8) : -1; }
    uint32_t U32(size_t at) const
    {
        return at + 3 < bytes.size() ? static_cast<uint32_t>(U16(at)) | (static_cast<uint32_t>(U16(at + 2)) << 16)
                                     : 0xFFFFFFFFu;
    }
    void Error(const std::string& e) { errors.push_back(e); }

    // The instructions of the block that starts at `from`, up to its END.
    void Walk(int from, const std::string& block)
    {
        int at = from;
        const std::map<int, Op>& ops = Ops(code);
        const int opBytes = code == Code::Byte ? 1 : 2;
        while (true) {
            if (at + opBytes > static_cast<int>(bytes.size())) {
                Error(block + ": runs past the image at " + std::to_string(at));
                return;
            }
            const int id = code == Code::Byte ? bytes[at] : U16(at);
            const auto op = ops.find(id);
            if (op == ops.end()) {
                Error(block + ": unknown opcode " + std::to_string(id) + " at " + std::to_string(at));
                return;
            }
            Instruction in;
            in.at = at;
            in.name = op->second.name;
            in.shape = op->second.shape;
            int p = at + opBytes;
            auto operand = [&](int& address) {
                const int enc = bytes[p++];
                // Areas, pointers and address-of forms have 2 bytes; the
                // instructions here take word constants (2 bytes).
                (void)enc;
                address = U16(p);
                p += 2;
            };
            switch (in.shape) {
            case Shape::End:
            case Shape::Plain: break;
            case Shape::Bit:
            case Shape::Index: in.bit = U16(p), p += 2; break;
            case Shape::Compare:
            case Shape::Block:
                for (int i = 0; i < op->second.operands; ++i) {
                    int a = 0;
                    operand(a);
                    in.operands.push_back(a);
                }
                p += in.shape == Shape::Compare ? 1 : 0;
                break;
            case Shape::Counted: p += bytes[p]; break;
            case Shape::For:
                for (int i = 0; i < 3; ++i) {
                    int a = 0;
                    operand(a);
                    in.operands.push_back(a);
                }
                in.target = U16(p), p += 2;
                break;
            case Shape::Nex:
            case Shape::Jmp: in.target = U16(p), p += 2; break;
            case Shape::Lscr: in.bit = U16(p), in.target = U16(p + 2), p += 4; break;
            case Shape::Scrt: in.bit = U16(p + 2), p += 4; break;
            case Shape::Call: p += 1; break;
            case Shape::Timer: {
                p += 1;
                int a = 0;
                operand(a);
                break;
            }
            case Shape::Sc: p += 3; break;
            }
            in.length = p - at;
            instructions[at] = in;
            at = p;
            if (in.shape == Shape::End)
                return;
        }
    }

    // Every position written into the code is an instruction of the image.
    void CheckTargets()
    {
        for (const auto& [at, in] : instructions) {
            if (in.target < 0)
                continue;
            const bool onInstruction = instructions.count(in.target) != 0;
            if (!onInstruction)
                Error(in.name + " at " + std::to_string(at) + " points to " + std::to_string(in.target) +
                      ", no instruction");
            else if (in.shape == Shape::Nex && instructions.at(in.target).name.rfind("FOR", 0) != 0)
                Error("NEX at " + std::to_string(at) + " does not go back to a FOR");
            else if (in.shape == Shape::Lscr && instructions.at(in.target).name != "SCRE")
                Error("LSCR at " + std::to_string(at) + " does not point to its SCRE");
        }
    }
};

// A byte-code image: 32-byte header, RAM offset block, entry tables, code, the
// sections and the sums; `source` is the source image it must end with.
inline Image ReadByteCode(const Bytes& bytes, const Bytes& source)
{
    Image img;
    img.code = Code::Byte;
    img.bytes = bytes;
    if (bytes.size() < 32 || bytes.size() % 2) {
        img.Error("image of " + std::to_string(bytes.size()) + " bytes");
        return img;
    }
    for (int f = 4; f <= 30; f += 2)
        img.fields[f] = img.U16(f);
    if (bytes[0] != 0 || bytes[1] != 3 || bytes[3] != 0)
        img.Error("bytes 0, 1, 3 are not 0, 3, 0");
    const int flags = bytes[2];
    if (!(flags & 1) || !(flags & 8))
        img.Error("flags without the RAM offset block or DevPm");
    if (img.fields[18] != 32)
        img.Error("field 18 is not 32");
    if (img.fields[22] != static_cast<int>(bytes.size()))
        img.Error("field 22 is not the length");
    uint32_t sum = 0;
    for (size_t i = 32; i + 1 < bytes.size(); i += 2)
        sum += bytes[i] | (bytes[i + 1] << 8);
    if (static_cast<int>(sum & 0xFFFF) != img.fields[28])
        img.Error("code sum");
    uint32_t headerSum = 0;
    for (int i = 0; i < 30; ++i)
        headerSum += bytes[i];
    if (static_cast<int>(headerSum & 0xFFFF) != img.fields[30])
        img.Error("header sum");
    const int codeEnd = img.fields[10];
    if (img.U16(codeEnd) != 0x55AA)
        img.Error("no AA 55 at the code end");
    auto tag = [&](int at, const char* name) {
        if (std::string(reinterpret_cast<const char*>(bytes.data()) + at, std::string(name).size() + 1) !=
            std::string(name, std::string(name).size() + 1))
            img.Error(std::string("no ") + name + " section at " + std::to_string(at));
    };
    tag(img.fields[12], "Const");
    tag(img.fields[20], "DevPm");
    const int devLength = img.U16(img.fields[20] + 6);
    if (img.fields[16] != img.fields[20] + 8 + devLength + (devLength % 2))
        img.Error("field 16 is not the end of the DevPm section");
    if (flags & 0x10) {
        const Bytes tail(bytes.begin() + img.fields[16], bytes.begin() + img.fields[16] + source.size());
        if (tail != source)
            img.Error("the source section is not the source image");
    }
    img.codeStart = img.fields[8];
    for (int at = img.fields[4]; at < img.fields[6]; at += 2)
        img.intEntries.push_back(img.U16(at));
    for (int at = img.fields[6]; at < img.fields[8]; at += 2)
        img.sbrEntries.push_back(img.U16(at));
    img.Walk(img.codeStart, "main");
    for (size_t i = 0; i < img.intEntries.size(); ++i)
        img.Walk(img.intEntries[i], "interrupt " + std::to_string(i));
    for (size_t i = 0; i < img.sbrEntries.size(); ++i)
        img.Walk(img.sbrEntries[i], "subroutine " + std::to_string(i));
    img.CheckTargets();
    return img;
}

// A word-code image of a model with `ints` interrupt and `sbrs` subroutine
// entries; `paramHead` is the parameter head it must carry.
inline Image ReadWordCode(const Bytes& bytes, int ints, int sbrs, const Bytes& paramHead)
{
    Image img;
    img.code = Code::Word;
    img.bytes = bytes;
    const int h = 2 * (ints + sbrs);
    if (bytes.size() < static_cast<size_t>(h + 22) || bytes.size() % 2) {
        img.Error("image of " + std::to_string(bytes.size()) + " bytes");
        return img;
    }
    const int p = static_cast<int>(img.U32(h)), e = static_cast<int>(img.U32(h + 4)),
              c = static_cast<int>(img.U32(h + 8)), a = img.U16(h + 14);
    img.fields = {{0, p}, {4, e}, {8, c}, {14, a}};
    if (e != static_cast<int>(bytes.size()))
        img.Error("E is not the length");
    if (img.U16(h + 12) != 0xAA00)
        img.Error("no 0xAA00 in the header");
    if (img.U16(p) != 0x55AA)
        img.Error("no AA 55 at P");
    for (int i = 2; i < 10; ++i)
        if (bytes[p + i] != 0xFF)
            img.Error("no FF bytes after the mark");
    if (std::string(reinterpret_cast<const char*>(bytes.data()) + p + 10, 8) != std::string("PPARAM\0\0", 8))
        img.Error("no PPARAM");
    const int n = img.U16(p + 18);
    if (Bytes(bytes.begin() + p + 20, bytes.begin() + p + 20 + n) != paramHead)
        img.Error("the parameter section is not the head");
    if (c != p + 20 + n + (n % 2))
        img.Error("C does not follow the parameter section");
    uint32_t sum = 0;
    for (int j = 0; j < (e - 20) / 2; ++j)
        if (j < h / 2 || j >= h / 2 + 10)
            sum += img.U16(2 * j);
    if (static_cast<int>(sum & 0xFFFF) != img.U16(h + 16))
        img.Error("code sum");
    uint32_t headerSum = 0;
    for (int i = 0; i < 18; i += 2)
        headerSum += img.U16(h + i);
    if (static_cast<int>(headerSum & 0xFFFF) != img.U16(h + 18))
        img.Error("header sum");
    img.codeStart = h + 20;
    for (int i = 0; i < ints; ++i)
        img.intEntries.push_back(img.U16(2 * i));
    for (int i = 0; i < sbrs; ++i)
        img.sbrEntries.push_back(img.U16(2 * ints + 2 * i));
    img.Walk(img.codeStart, "main");
    for (int i = 0; i < ints; ++i)
        if (img.intEntries[i])
            img.Walk(img.intEntries[i], "interrupt " + std::to_string(i));
    for (int i = 0; i < sbrs; ++i)
        if (img.sbrEntries[i])
            img.Walk(img.sbrEntries[i], "subroutine " + std::to_string(i));
    img.CheckTargets();
    return img;
}

// Runs the main block's bit logic over `memory` (bit address b is bit b % 8 of
// byte b / 8): LD/LDN push, AND/ANDN/OR/ORN combine with the top, ANDB/ORB
// combine the top two, MPS pushes a copy, MPR reads the value below, MPP pops,
// INV inverts, OUT/SET/RST write, JMP jumps when the top is set, END stops.
// False, with the reason, for another instruction or a stack fault.
class Runner
{
public:
    explicit Runner(const Image& img) : img_(img), at_(img.bytes.size() + 1, -1)
    {
        for (const auto& [pos, in] : img.instructions) {
            Step s;
            s.in = &in;
            const std::string name = in.name.substr(0, in.name.find('_'));
            static const std::map<std::string, Verb> verbs = {
                {"END", End},  {"LD", Ld},   {"LDN", Ldn},   {"AND", And}, {"ANDN", Andn}, {"OR", Or},
                {"ORN", Orn},  {"ANDB", Andb}, {"ORB", Orb}, {"MPS", Mps}, {"MPR", Mpr},   {"MPP", Mpp},
                {"INV", Inv},  {"OUT", Out}, {"SET", Set},   {"RST", Rst}, {"JMP", Jmp}};
            const auto v = verbs.find(name);
            s.verb = v == verbs.end() ? Other : v->second;
            at_[pos] = static_cast<int>(steps_.size());
            steps_.push_back(s);
        }
    }

    bool Run(Bytes& memory, std::string& why) const
    {
        auto get = [&](int b) { return ((memory[b / 8] >> (b % 8)) & 1) != 0; };
        auto put = [&](int b, bool v) {
            memory[b / 8] =
                static_cast<uint8_t>(v ? memory[b / 8] | (1 << (b % 8)) : memory[b / 8] & ~(1 << (b % 8)));
        };
        std::vector<bool> st;
        int at = img_.codeStart;
        for (int count = 0; count < 10000000; ++count) {
            const int k = at >= 0 && at < static_cast<int>(at_.size()) ? at_[at] : -1;
            if (k < 0) {
                why = "no instruction at " + std::to_string(at);
                return false;
            }
            const Step& s = steps_[k];
            const Instruction& in = *s.in;
            const size_t need = s.verb == Ld || s.verb == Ldn || s.verb == End ? 0
                                : s.verb == Andb || s.verb == Orb || s.verb == Mpr ? 2
                                                                                   : 1;
            if (st.size() < need) {
                why = "stack underflow at " + in.name;
                return false;
            }
            switch (s.verb) {
            case End: return true;
            case Ld:
            case Ldn: st.push_back(get(in.bit) != (s.verb == Ldn)); break;
            case And:
            case Andn: st.back() = st.back() && (get(in.bit) != (s.verb == Andn)); break;
            case Or:
            case Orn: st.back() = st.back() || (get(in.bit) != (s.verb == Orn)); break;
            case Andb:
            case Orb: {
                const bool v = st.back();
                st.pop_back();
                st.back() = s.verb == Andb ? (st.back() && v) : (st.back() || v);
                break;
            }
            case Mps: st.push_back(st.back()); break;
            case Mpr: st.back() = st[st.size() - 2]; break;
            case Mpp: st.pop_back(); break;
            case Inv: st.back() = !st.back(); break;
            case Out: put(in.bit, st.back()); break;
            case Set:
            case Rst:
                if (st.back())
                    put(in.bit, s.verb == Set);
                break;
            case Jmp:
                if (st.back()) {
                    at = in.target;
                    continue;
                }
                break;
            case Other: why = "not a bit-logic instruction: " + in.name; return false;
            }
            at += in.length;
        }
        why = "no END";
        return false;
    }

private:
    enum Verb { End, Ld, Ldn, And, Andn, Or, Orn, Andb, Orb, Mps, Mpr, Mpp, Inv, Out, Set, Rst, Jmp, Other };
    struct Step {
        const Instruction* in = nullptr;
        Verb verb = Other;
    };
    const Image& img_;
    std::vector<int> at_;
    std::vector<Step> steps_;
};

inline bool Run(const Image& img, Bytes& memory, std::string& why)
{
    return Runner(img).Run(memory, why);
}

} // namespace imagereader
