// 8051 code in the tests: assembling with sdas8051 and sdld (package sdcc),
// Intel HEX reading, and runs of compiled images in the s51 simulator
// (package sdcc-ucsim) with a scan harness and logging service stubs.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ladder/codegen/ByteBuf.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/IntelHexWriter.h"
#include "ladder/codegen/Mcs51Target.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/host/Host.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/doc/DocTestEnv.h"

namespace mcs51test {

using Memory = std::map<uint32_t, uint8_t>;

inline std::string Hex4(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%04X", v);
    return b;
}

// Intel HEX text into `mem` (data records with their extended linear
// addresses); false on a malformed line or a checksum that does not add up.
inline bool ParseHex(const std::string& text, Memory& mem, std::string* why = nullptr)
{
    std::istringstream in(text);
    uint32_t upper = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] != ':')
            continue;
        std::vector<uint8_t> b;
        for (size_t i = 1; i + 1 < line.size(); i += 2)
            b.push_back(static_cast<uint8_t>(std::stoul(line.substr(i, 2), nullptr, 16)));
        uint8_t sum = 0;
        for (uint8_t x : b)
            sum = static_cast<uint8_t>(sum + x);
        if (b.size() < 5 || b.size() != b[0] + 5u || sum != 0) {
            if (why)
                *why = "bad record " + line;
            return false;
        }
        const uint32_t addr = (b[1] << 8) | b[2];
        if (b[3] == 0)
            for (size_t i = 0; i < b[0]; ++i)
                mem[upper + addr + static_cast<uint32_t>(i)] = b[4 + i];
        else if (b[3] == 4)
            upper = static_cast<uint32_t>((b[4] << 8) | b[5]) << 16;
    }
    return true;
}

// Assembles an absolute program (sdas8051 syntax, `.org` lines allowed) into an
// Intel HEX file.
inline bool AssembleFile(const std::string& source, const std::string& hexPath, std::string& why)
{
    testutil::TempDir dir;
    const std::string asmPath = dir.file("prog.asm");
    if (!testutil::WriteFile(asmPath, "\t.area CODE (ABS)\n" + source + "\n")) {
        why = "cannot write the source";
        return false;
    }
    std::string out;
    if (testutil::Run("cd " + testutil::ShellQuote(dir.path()) + " && sdas8051 -los prog.asm 2>&1", &out) != 0) {
        why = "sdas8051: " + out;
        return false;
    }
    if (testutil::Run("cd " + testutil::ShellQuote(dir.path()) + " && sdld -i prog.ihx prog.rel 2>&1", &out) != 0) {
        why = "sdld: " + out;
        return false;
    }
    std::string hex;
    if (!testutil::ReadFile(dir.file("prog.ihx"), hex) || !testutil::WriteFile(hexPath, hex)) {
        why = "no linked file";
        return false;
    }
    return true;
}

// The bytes of `body` assembled from address `origin`.
inline bool Assemble(const std::string& body, uint32_t origin, std::string& bytes, std::string& why)
{
    bytes.clear();
    if (body.find_first_not_of(" \t\n") == std::string::npos)
        return true; // nothing to assemble
    testutil::TempDir dir;
    const std::string hexPath = dir.file("out.ihx");
    if (!AssembleFile("\t.org " + Hex4(origin) + "\n" + body, hexPath, why))
        return false;
    std::string hex;
    Memory mem;
    if (!testutil::ReadFile(hexPath, hex) || !ParseHex(hex, mem, &why))
        return false;
    for (uint32_t a = origin; mem.count(a); ++a)
        bytes += static_cast<char>(mem[a]);
    if (mem.size() != bytes.size()) {
        why = "the assembled bytes are not one run from the origin";
        return false;
    }
    return true;
}

inline std::string Str(const ByteBuf& b)
{
    return std::string(b.begin(), b.end());
}

// ---- Records handed to the target one at a time ---------------------------

// An operand written as text: "I0.3", "Q0.5", "M1.2", "S0.1", "IB0", "VB4",
// "VW10", "VD20", "T3", "C3", or a constant "#8:5", "#16:300", "#32:100000".
struct Operand {
    int type = 0;
    uint32_t value = 0;
};

inline Operand Op(const std::string& text)
{
    static const std::pair<const char*, int> words[] = {{"IB", 9}, {"QB", 10}, {"MB", 11}, {"VB", 14},
                                                        {"VW", 21}, {"VD", 32}};
    static const std::pair<const char*, int> bits[] = {{"I", 0}, {"Q", 1}, {"M", 2}, {"S", 4}, {"T", 7}, {"C", 8}};
    Operand o;
    if (text[0] == '#') {
        const size_t colon = text.find(':');
        const int width = std::stoi(text.substr(1, colon - 1));
        o.type = width == 8 ? 49 : width == 16 ? 50 : 51;
        o.value = static_cast<uint32_t>(std::stoul(text.substr(colon + 1), nullptr, 0));
        return o;
    }
    for (auto [name, type] : words)
        if (text.rfind(name, 0) == 0) {
            o.type = type;
            o.value = static_cast<uint32_t>(std::stoul(text.substr(2)));
            return o;
        }
    for (auto [name, type] : bits)
        if (text.rfind(name, 0) == 0) {
            o.type = type;
            const size_t dot = text.find('.');
            o.value = dot == std::string::npos ? static_cast<uint32_t>(std::stoul(text.substr(1)))
                                               : static_cast<uint32_t>(std::stoul(text.substr(1, dot - 1)) * 8 +
                                                                       std::stoul(text.substr(dot + 1)));
            return o;
        }
    ADD_FAILURE() << "no operand " << text;
    return o;
}

// Instruction records handed to the 8051 target as the compiler's emitter
// hands them, in a compile session of their own; the image starts empty with
// the model's base.
class Bench
{
public:
    explicit Bench(int model) : model_(model)
    {
        IlInsRec& r = Rec();
        r.modelIndex = static_cast<uint32_t>(model);
        r.posBase = PlcModule_RomBase(model);
        r.patchWidth = PlcModule_DptrLen(model);
        r.blockKind = 1;
        r.blockNo = 0;
    }
    IlInsRec& Rec() { return session_.compiler.Record(); }
    LDCopileUtilites& Compiler() { return session_.compiler; }
    ByteBuf& Image() { return session_.images.prgImage; }
    int Model() const { return model_; }

    // One record; the nesting state changes as the emitter changes it.
    bool Emit(int kind, const char* name, const std::vector<std::string>& operands = {}, int mcs = 0, int scr = 0)
    {
        IlInsRec& r = Rec();
        const int id = ElemType_FromName(name);
        if (id == ElemId::FOR)
            session_.compiler.FOR_Push(nullptr);
        if (id == ElemId::NEXT)
            session_.compiler.FOR_Pop();
        r.kind = kind;
        r.elemId = id;
        r.mcsLayer = mcs;
        r.scrState = scr;
        r.opCount = static_cast<uint32_t>(operands.size());
        for (size_t i = 0; i < operands.size(); ++i) {
            const Operand o = Op(operands[i]);
            r.opType[i] = static_cast<uint32_t>(o.type);
            r.opValue[i] = o.value;
        }
        return CodeGen_Mcs51Target().record(&r);
    }
    bool Ins(const char* name, const std::vector<std::string>& operands = {}, int mcs = 0, int scr = 0)
    {
        return Emit(IlKind::Other, name, operands, mcs, scr);
    }

    // The operand's byte address and edge images, its ACC bit.
    uint32_t Addr(const std::string& text) const
    {
        const Operand o = Op(text);
        return o.type >= 49 ? o.value : static_cast<uint32_t>(PlcModule_OperandAddr(model_, o.type, o.value));
    }
    uint32_t Edge1(const std::string& text) const
    {
        const Operand o = Op(text);
        return static_cast<uint32_t>(PlcModule_BitCopyAddr1(model_, o.type, o.value));
    }
    uint32_t Edge2(const std::string& text) const
    {
        const Operand o = Op(text);
        return static_cast<uint32_t>(PlcModule_BitCopyAddr2(model_, o.type, o.value));
    }

    // Assembler text with "{X}" replaced by the address of operand X, "{X+1}"
    // by the next one, "{X.b}" by its ACC bit, "{X.e}" and "{X.q}" by its
    // first and second edge image.
    std::string Fill(const std::string& text) const
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') {
                out += text[i];
                continue;
            }
            const size_t end = text.find('}', i);
            std::string key = text.substr(i + 1, end - i - 1);
            i = end;
            char suffix = 0;
            int plus = 0;
            if (key.size() > 2 && key[key.size() - 2] == '.' && std::isalpha(static_cast<unsigned char>(key.back()))) {
                suffix = key.back();
                key.resize(key.size() - 2);
            } else if (key.size() > 2 && key[key.size() - 2] == '+') {
                plus = key.back() - '0';
                key.resize(key.size() - 2);
            }
            switch (suffix) {
            case 'b': out += "acc." + std::to_string(Op(key).value % 8); break;
            case 'e': out += Hex4(Edge1(key)); break;
            case 'q': out += Hex4(Edge2(key)); break;
            default: out += Hex4(Addr(key) + static_cast<uint32_t>(plus)); break;
            }
        }
        return out;
    }

private:
    int model_;
    CCompileSession session_;
};

// ---- The scan harness and the service stubs -------------------------------

// Addresses of the harness.
constexpr uint32_t kScanDone = 0x0200; // the break after every scan
constexpr uint32_t kLogBase = 0xC000;  // the service log in external RAM
constexpr uint32_t kLogEntry = 32;     // bytes per logged call
constexpr uint8_t kLogCount = 0x60;    // internal RAM: calls logged
constexpr uint8_t kCallCount = 0x68;   // internal RAM: subroutines called
constexpr uint8_t kCallEntry = 0x69;   // internal RAM: 1 when the last call made came from an interrupt block

// One logged service call.
struct ServiceCall {
    uint16_t service = 0; // the address called
    bool carry = false;   // the power flow it was called with
    uint8_t b = 0;
    uint8_t cells[10] = {}; // 70h..79h
    uint8_t r2 = 0, r3 = 0;
    uint16_t dptr = 0;
    uint8_t atDptr[2] = {}; // external RAM at DPTR and DPTR + 1
    uint8_t r6 = 0, r7 = 0, branch = 0;
    bool stepEnable = false;
};

// The harness at 0: the stack, then each scan clears R6, R7, 7Fh and bit 0Eh,
// calls the main block, then interrupt block 0 when the image's interrupt
// table (entries of two bytes at `intTable`) has it, and stops at kScanDone.
// Services at 1000h..1036h log each call and then put the marker EEh into B
// and 70h..79h; the call service at 108Ah..1095h runs subroutine B through
// the image's subroutine table at `sbrTable`.
inline std::string HarnessSource(uint32_t mainCode, uint32_t intTable, uint32_t sbrTable)
{
    std::string s;
    s += "\t.org 0x0000\n\tljmp start\n";
    s += "\t.org 0x0100\nstart:\n\tmov sp,#0x2f\n\tmov 0x60,#0\n\tmov 0x68,#0\n\tmov 0x69,#0\n\tlcall marker\n";
    s += "scan:\n\tmov r6,#0\n\tmov r7,#0\n\tmov 0x7f,#0\n\tclr 0x0e\n\tlcall " + Hex4(mainCode) + "\n";
    s += "\tmov dptr,#" + Hex4(intTable) +
         "\n\tclr a\n\tmovc a,@a+dptr\n\tmov r3,a\n\tmov a,#1\n\tmovc a,@a+dptr\n\tmov dpl,a\n\tmov dph,r3\n"
         "\torl a,r3\n\tjz 1$\n\tmov r6,#0\n\tmov r7,#0\n\tmov 0x7f,#0\n\tlcall call_jump\n1$:\n"
         "\tljmp scan_done\n";
    s += "\t.org " + Hex4(kScanDone) + "\nscan_done:\n\tljmp scan\n";
    // The logger: entered by an LCALL from a service entry, itself called by
    // the generated code; logs, restores and returns to the generated code.
    s += "\t.org 0x0300\nlogger:\n"
         "\tpush psw\n\tpush acc\n\tpush dpl\n\tpush dph\n\tpush 0x00\n\tpush 0x01\n"
         "\tmov 0x62,dph\n\tmov 0x63,dpl\n\tmovx a,@dptr\n\tmov 0x64,a\n\tinc dptr\n\tmovx a,@dptr\n\tmov 0x65,a\n"
         // the entry: its return address, 3 past it
         "\tmov a,sp\n\tadd a,#0xf9\n\tmov r0,a\n\tmov a,@r0\n\tclr c\n\tsubb a,#3\n\tmov 0x66,a\n"
         // the carry the service was called with, from the saved PSW
         "\tmov a,sp\n\tadd a,#0xfb\n\tmov r0,a\n\tmov a,@r0\n\trlc a\n\tclr a\n\trlc a\n\tmov 0x67,a\n"
         // the entry's place: kLogBase + 32 * count
         "\tmov a,0x60\n\trr a\n\trr a\n\trr a\n\tanl a,#0x1f\n\tadd a,#0xc0\n\tmov dph,a\n"
         "\tmov a,0x60\n\tanl a,#0x07\n\tswap a\n\trl a\n\tmov dpl,a\n\tinc 0x60\n";
    auto put = [&](const std::string& what) { s += "\tmov a," + what + "\n\tmovx @dptr,a\n\tinc dptr\n"; };
    put("0x66");
    put("0x67");
    put("b");
    for (int c = 0x70; c <= 0x79; ++c)
        put(Hex4(static_cast<uint32_t>(c)));
    for (const char* r : {"r2", "r3", "0x62", "0x63", "0x64", "0x65", "r6", "r7", "0x7f"})
        put(r);
    s += "\tmov c,0x0e\n\tclr a\n\trlc a\n\tmovx @dptr,a\n";
    s += "\tlcall marker\n";
    s += "\tpop 0x01\n\tpop 0x00\n\tpop dph\n\tpop dpl\n\tpop acc\n\tpop psw\n\tdec sp\n\tdec sp\n\tret\n";
    s += "marker:\n\tmov b,#0xee\n";
    for (int c = 0x70; c <= 0x79; ++c)
        s += "\tmov " + Hex4(static_cast<uint32_t>(c)) + ",#0xee\n";
    s += "\tret\n";
    // The service entries 1000h, 1003h, ... 1036h.
    s += "\t.org 0x1000\n";
    for (int k = 0; k <= 18; ++k)
        s += "\tlcall logger\n";
    // The call service.
    s += "\t.org 0x108a\n\tmov a,r7\n\tanl c,acc.0\n\tljmp call_sbr\n\tmov a,r7\n\tanl c,acc.0\n\tljmp call_int\n";
    s += "\t.org 0x0400\ncall_int:\n\tmov 0x6a,#1\n\tsjmp call_any\ncall_sbr:\n\tmov 0x6a,#0\n"
         "call_any:\n\tjnc call_done\n\tmov 0x69,0x6a\n\tmov a,b\n\trl a\n\tmov r2,a\n\tmov dptr,#" +
         Hex4(sbrTable) +
         "\n\tmovc a,@a+dptr\n\tmov r3,a\n\tmov a,r2\n\tinc a\n\tmovc a,@a+dptr\n\tmov dpl,a\n\tmov dph,r3\n"
         "\torl a,r3\n\tjz call_done\n\tinc 0x68\n"
         "\tpush 0x06\n\tpush 0x07\n\tpush 0x7f\n\tlcall call_jump\n\tpop 0x7f\n\tpop 0x07\n\tpop 0x06\n"
         "call_done:\n\tret\ncall_jump:\n\tclr a\n\tjmp @a+dptr\n";
    return s;
}

inline std::vector<ServiceCall> ReadLog(const Memory& mem, int count)
{
    std::vector<ServiceCall> calls;
    for (int k = 0; k < count; ++k) {
        auto at = [&](uint32_t i) {
            auto it = mem.find(kLogBase + kLogEntry * static_cast<uint32_t>(k) + i);
            return it == mem.end() ? uint8_t{0} : it->second;
        };
        ServiceCall c;
        c.service = static_cast<uint16_t>(0x1000 + at(0));
        c.carry = at(1) != 0;
        c.b = at(2);
        for (uint32_t i = 0; i < 10; ++i)
            c.cells[i] = at(3 + i);
        c.r2 = at(13);
        c.r3 = at(14);
        c.dptr = static_cast<uint16_t>((at(15) << 8) | at(16));
        c.atDptr[0] = at(17);
        c.atDptr[1] = at(18);
        c.r6 = at(19);
        c.r7 = at(20);
        c.branch = at(21);
        c.stepEnable = at(22) != 0;
        calls.push_back(c);
    }
    return calls;
}

// A compiled image of `model` in s51 with the harness: a script of external
// RAM writes, scans and dumps, run at once.
class Mcs51Machine
{
public:
    Mcs51Machine(int model, const ByteBuf& image) : model_(model)
    {
        const uint32_t base = static_cast<uint32_t>(PlcModule_RomBase(model));
        const int a = PlcModule_DptrLen(model);
        EXPECT_EQ(a, 2) << "the harness reads entries of two bytes";
        const uint32_t sbrTable = base + static_cast<uint32_t>(a * PlcModule_IntSubCount(model));
        const uint32_t mainCode = sbrTable + static_cast<uint32_t>(a * PlcModule_SubCount(model) +
                                                                   PlcModule_PrgFlag(model));
        wxString error;
        ok_ = WriteIntelHexFile(dir_.file("image.hex"), image.data(), image.size(), base, &error);
        EXPECT_TRUE(ok_) << error;
        std::string why;
        const bool harness = AssembleFile(HarnessSource(mainCode, base, sbrTable), dir_.file("harness.ihx"), why);
        EXPECT_TRUE(harness) << why;
        ok_ = ok_ && harness;
        commands_ = {"load \"" + dir_.file("harness.ihx") + "\"", "load \"" + dir_.file("image.hex") + "\"",
                     "fill xram 0 0xffff 0", "break " + Hex4(kScanDone)};
    }

    // An operand's byte in external RAM.
    uint32_t Addr(int type, uint32_t value) const
    {
        return static_cast<uint32_t>(PlcModule_OperandAddr(model_, type, value));
    }

    void Set(uint32_t addr, uint8_t value) { commands_.push_back("set memory xram " + Hex4(addr) + " " + Hex4(value)); }
    // One scan, at most `steps` instructions.
    void Scan(int steps = 2000000)
    {
        commands_.push_back("step " + std::to_string(steps));
        ++scans_;
    }
    // A dump of external RAM from `addr`, `n` bytes; Dumps() has them in order.
    void Dump(uint32_t addr, uint32_t n)
    {
        commands_.push_back("dump /i xram " + Hex4(addr) + " " + Hex4(addr + n - 1));
    }
    // The log count and the call counter (internal RAM 60h..69h).
    void DumpCounters() { commands_.push_back("dump /i iram 0x60 0x69"); }
    void Raw(const std::string& command) { commands_.push_back(command); }

    // Runs the script; false (with the reason) when s51 fails or a scan did
    // not reach the harness's stop.
    bool Execute(std::string& why)
    {
        if (!ok_) {
            why = "not set up";
            return false;
        }
        commands_.push_back("quit");
        std::string script;
        for (const std::string& c : commands_)
            script += c + "\n";
        commands_.pop_back();
        const std::string path = dir_.file("commands.txt");
        testutil::WriteFile(path, script);
        output_.clear();
        if (testutil::Run("timeout 300 s51 -b -t 8052 -C " + testutil::ShellQuote(path) + " < /dev/null 2>&1",
                          &output_) != 0) {
            why = "s51 failed";
            return false;
        }
        dumps_.clear();
        stops_ = 0;
        std::istringstream in(output_);
        std::string block;
        const std::string stop = "Stop at " + Hex4Long(kScanDone) + ": (104) Breakpoint";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Stop at ", 0) == 0)
                stops_ += line.rfind(stop, 0) == 0;
            if (line.empty() || line[0] != ':')
                continue;
            block += line + "\n";
            if (line.rfind(":00000001FF", 0) == 0) {
                Memory m;
                if (!ParseHex(block, m, &why))
                    return false;
                dumps_.push_back(m);
                block.clear();
            }
        }
        if (stops_ != scans_) {
            why = std::to_string(scans_) + " scans, " + std::to_string(stops_) + " reached the stop";
            return false;
        }
        return true;
    }

    const std::vector<Memory>& Dumps() const { return dumps_; }
    const std::string& Output() const { return output_; }
    int Stops() const { return stops_; }

private:
    static std::string Hex4Long(uint32_t v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "0x%06x", v);
        return b;
    }

    int model_;
    testutil::TempDir dir_;
    bool ok_ = false;
    std::vector<std::string> commands_;
    std::vector<Memory> dumps_;
    std::string output_;
    int scans_ = 0;
    int stops_ = 0;
};

// ---- Projects compiled through the driver --------------------------------

class LinesHost : public IHost
{
public:
    void OutputLine(const wxString& line) override { lines.push_back(std::string(line.utf8_str())); }
    int Message(const wxString& text, const wxString&, int) override
    {
        lines.push_back("message " + std::string(text.utf8_str()));
        return Ok;
    }
    bool Progress(int, const wxString&, const wxString&) override { return true; }
    void Busy(bool, const wxString&) override {}
    std::vector<std::string> lines;
};

class ProjectHost : public ICompileHost
{
public:
    explicit ProjectHost(CLadderDoc* d) : doc(d) {}
    CLadderDoc* OpenDocument() override { return doc; }
    CLadderDoc* doc;
};

struct Mcs51Outcome {
    int result = -1;
    std::vector<std::string> lines;
    CompileImages images;
    int headerOfs = 0;
};

// A project on one model with its own document host and device blocks (the
// device's hash is a stand-in).
struct Mcs51TestProject {
    doctest::RecordingDocHost docHost;
    std::unique_ptr<CLadderDoc> doc;
    CDevParamBlocks device;
    int target;

    explicit Mcs51TestProject(int model, int targetNumber = CompileTargetId::Default) : target(targetNumber)
    {
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(static_cast<uint32_t>(model));
        EXPECT_TRUE(doc->InitNew());
        device.hash = {0x48, 0x41, 0x53, 0x48};
        device.hashResult = 0;
    }

    void Block(CProgramBlock& block, const std::vector<std::vector<std::string>>& rungs)
    {
        compilertest::FillRungs(*block.GetNetworks(), rungs);
    }
    CProgramBlock& Main() { return *doc->GetBlocks()->MainList().front(); }
    CProgramBlock& Add(int type)
    {
        CProgramBlock* b = doc->GetBlocks()->CreateBlock(type);
        EXPECT_TRUE(b && b->CreateNetworks());
        return *b;
    }

    Mcs51Outcome Compile()
    {
        LinesHost out;
        ProjectHost host(doc.get());
        CompileSessionSetup setup;
        setup.host = &host;
        setup.out = &out;
        setup.device = &device;
        setup.target = target;
        CCompileSession session(setup);
        Mcs51Outcome o;
        o.result = Compile_RunAll(session);
        o.lines = out.lines;
        o.images = session.images;
        o.headerOfs = session.compiler.Record().headerOfs;
        return o;
    }
};

} // namespace mcs51test
