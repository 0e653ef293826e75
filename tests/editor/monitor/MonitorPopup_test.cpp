// The monitor popup headless: the plan and command table of an element, the
// end of the ids, and the requests the commands put on the simulator's wire.
#include <gtest/gtest.h>

#include <memory>

#include "editor/monitor/MonitorPopup.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/editor/monitor/MonitorTestUtil.h"
#include "tests/common/TestModels.h"

using namespace monitortest;
namespace OT = OperandType;

namespace {

using testutil::kM20Model;
// The kind value for which MonitorPopup_Build makes a popup. The other kinds tried in
// OnlyAnElementHasAPopup are refused.
constexpr int kElementKind = 4;

// "label=id" for commands ("label" for an automatic id), "-" for separators,
// "label{...}" for submenus, joined by " | ".
std::string Describe(const MonitorMenuPlan& plan)
{
    std::string out;
    for (const MonitorMenuItem& item : plan) {
        // The joiner is written only when something precedes the item, so each nested call starts
        // its own list without a leading bar.
        if (!out.empty())
            out += " | ";
        switch (item.kind) {
        case MonitorMenuItem::Kind::Separator:
            out += "-";
            break;
        case MonitorMenuItem::Kind::Command:
            out += item.label.utf8_string();
            // Automatic ids are left out of the text because their value is not fixed. The last
            // entry of each plan is therefore compared by its label alone.
            if (item.id != MonitorPopupId::Automatic)
                out += "=" + std::to_string(item.id);
            break;
        case MonitorMenuItem::Kind::Submenu:
            // A submenu is described by a recursive call, which gives for example 写入{ON=6181 |
            // OFF=6182} inside the braces of Q0.0.
            out += item.label.utf8_string() + "{" + Describe(item.items) + "}";
            break;
        }
    }
    return out;
}

// Builds an element outside any program. Init comes first, as the operand texts are then set on
// its parameters by index.
std::unique_ptr<CElement> MakeElement(int type, std::vector<const char*> operands)
{
    auto e = std::make_unique<CElement>();
    e->Init(type, nullptr, nullptr, 0);
    for (size_t i = 0; i < operands.size(); ++i)
        e->SetParamText(static_cast<int>(i), operands[i]);
    return e;
}

// The table and the plan are shared by successive builds within one test, which lets the tests
// check what a new popup clears and what it keeps.
class MonitorPopup : public ::testing::Test
{
protected:
    ShippedModels models;
    linktest::ProjectModel project {kM20Model};
    CMonitorPopupTable table;
    MonitorMenuPlan plan;
};

} // namespace

TEST_F(MonitorPopup, PlansOfElements)
{
    // The find command has its own fixed id and stands outside the operand numbering, which starts
    // at 6179.
    const std::string find = "查找地址(&Ctrl+F)=5035 | - | ";
    struct Case {
        const char* what;
        int type;
        std::vector<const char*> operands;
        std::string plan;
    };
    // Operand ids are given out in menu order, nested submenus included, so the coil uses 6179 to
    // 6183 and the second word of a box continues at 6180. An accumulator adds no submenu and uses
    // no id. Without operands the find entry is missing too.
    const Case cases[] = {
        {"a coil on Q0.0", ElemId::OUT, {"Q0.0"},
         find + "Q0.0{反转(NOT)(&V)=6179 | 微分(a)=6180 | 写入{ON=6181 | OFF=6182} | - | 微分监视器(I)=6183} | - | 属性"},
        {"a contact on T37", ElemId::CONTACT, {"T37"}, find + "T37{微分监视器(I)=6179} | - | 属性"},
        {"a box with VW100 and AC0", ElemType_FromName("MOV_W"), {"VW100", "AC0"},
         find + "VW100{写入VALUE=6179} | - | 属性"},
        {"a box with two words", ElemType_FromName("MOV_W"), {"VW100", "VW102"},
         find + "VW100{写入VALUE=6179} | VW102{写入VALUE=6180} | - | 属性"},
        {"a double word", ElemType_FromName("MOV_DW"), {"VD0", "AC1"}, find + "VD0{写入VALUE=6179} | - | 属性"},
        {"an element without operands", ElemId::HLINE, {}, "- | 属性"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = MakeElement(c.type, c.operands);
        ASSERT_EQ(e->GetParamCount(), static_cast<int>(c.operands.size()));
        // A text that did not parse could change the plan for a reason the case is not about, so
        // the operands are checked first.
        for (int i = 0; i < e->GetParamCount(); ++i)
            ASSERT_FALSE(e->GetParam(i)->IsMarkedInvalid()) << c.operands[i];
        EXPECT_TRUE(MonitorPopup_Build(kElementKind, e.get(), table, plan));
        EXPECT_EQ(Describe(plan), c.plan);
    }
    auto box = MakeElement(ElemType_FromName("MOV_W"), {"VW100", "AC0"});
    EXPECT_EQ(box->GetParam(1)->GetArea(), OT::AC) << "AC0 is an accumulator: no submenu";
}

TEST_F(MonitorPopup, CommandTableOfTheLastPopup)
{
    auto coil = MakeElement(ElemId::OUT, {"Q0.0"});
    ASSERT_TRUE(MonitorPopup_Build(kElementKind, coil.get(), table, plan));
    // The table keeps a pointer to the element's own parameter, not a copy, so the element must
    // live as long as its entries are used.
    CElementParam* q = coil->GetParam(0);
    const std::pair<int, uint32_t> expected[] = {{6179, MonitorAction::Invert},
                                                 {6180, MonitorAction::Pulse},
                                                 {6181, MonitorAction::ForceOn},
                                                 {6182, MonitorAction::ForceOff},
                                                 {6183, MonitorAction::DifferentialMonitor}};
    for (const auto& [id, action] : expected) {
        ASSERT_NE(table.Find(id), nullptr);
        EXPECT_EQ(table.Find(id)->action, action) << id;
        EXPECT_EQ(table.Find(id)->operand, q) << id;
    }
    // Ids 6179 to 6248 have an entry even when unused, recognisable by its null operand. Ids just
    // outside that range, 6178 and 6249, give a null pointer instead.
    EXPECT_EQ(table.Find(6184)->operand, nullptr);
    EXPECT_EQ(table.Find(6178), nullptr);
    EXPECT_EQ(table.Find(6249), nullptr);
    // The next popup describes only its own element.
    auto timer = MakeElement(ElemId::CONTACT, {"T37"});
    ASSERT_TRUE(MonitorPopup_Build(kElementKind, timer.get(), table, plan));
    EXPECT_EQ(table.Find(6179)->operand, timer->GetParam(0));
    EXPECT_EQ(table.Find(6179)->action, MonitorAction::DifferentialMonitor);
    // The coil had filled entries up to 6183, so this also proves that its leftovers are gone. A
    // cleared entry reads as Invert, which means the null operand, and not the action, marks it as
    // unused.
    for (int id = 6180; id <= MonitorPopupId::Last; ++id) {
        EXPECT_EQ(table.Find(id)->operand, nullptr) << id;
        EXPECT_EQ(table.Find(id)->action, MonitorAction::Invert) << id;
    }
    // An element without operands leaves the table as it was.
    auto wire = MakeElement(ElemId::HLINE, {});
    // The old entry still points into the timer element, which is alive until the end of the test.
    ASSERT_TRUE(MonitorPopup_Build(kElementKind, wire.get(), table, plan));
    EXPECT_EQ(table.Find(6179)->operand, timer->GetParam(0));
}

TEST_F(MonitorPopup, OnlyAnElementHasAPopup)
{
    auto coil = MakeElement(ElemId::OUT, {"Q0.0"});
    for (int kind : {0, 1, 2, 32, 128, 129}) {
        // A leftover item is put in first, so an empty plan afterwards shows that a refused build
        // clears it too.
        plan.push_back(MonitorMenuItem {});
        EXPECT_FALSE(MonitorPopup_Build(kind, coil.get(), table, plan)) << kind;
        EXPECT_TRUE(plan.empty()) << kind;
    }
    // The right kind without an element still counts as a popup and offers the properties entry.
    EXPECT_TRUE(MonitorPopup_Build(kElementKind, nullptr, table, plan));
    EXPECT_EQ(Describe(plan), "- | 属性") << "no current element";
}

TEST_F(MonitorPopup, ItemsStopWhenTheIdsRunOut)
{
    auto coil = MakeElement(ElemId::OUT, {"Q0.0"});
    CElementParam& q = *coil->GetParam(0);
    struct Case {
        int nextId;
        std::string plan;
        int after;
    };
    // A coil needs five ids. From 6246 only three are left, so the write submenu is cut after ON.
    // From 6248 only the invert command fits, and neither an empty submenu nor a stray separator
    // is added. At 6249 the operand gets no submenu, and the counter stays where it is.
    const Case cases[] = {
        {6246, "Q0.0{反转(NOT)(&V)=6246 | 微分(a)=6247 | 写入{ON=6248}}", 6249},
        {6248, "Q0.0{反转(NOT)(&V)=6248}", 6249},
        {6249, "", 6249},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextId);
        plan.clear();
        table.ClearPopupTable();
        int next = c.nextId;
        AppendOperandMenu(plan, q, next, table);
        EXPECT_EQ(Describe(plan), c.plan);
        EXPECT_EQ(next, c.after);
    }
    EXPECT_EQ(table.Find(6248)->operand, nullptr) << "nothing written past the table";
    auto word = MakeElement(ElemType_FromName("MOV_W"), {"VW0", "VW2"});
    plan.clear();
    // The first word takes the last id and moves the counter past the end, so the second word adds
    // nothing to the plan.
    int next = MonitorPopupId::Last;
    AppendOperandMenu(plan, *word->GetParam(0), next, table);
    AppendOperandMenu(plan, *word->GetParam(1), next, table);
    EXPECT_EQ(Describe(plan), "VW0{写入VALUE=6248}");
}

namespace {

// Answers like a cancelled dialog: it returns false, leaves the output untouched and counts how
// often it was asked.
class NoValue : public IMonitorValueAsk
{
public:
    int asked = 0;
    bool AskValue(CElementParam&, uint32_t&) override
    {
        ++asked;
        return false;
    }
};

// Gives the same 32-bit value for every operand. Cutting it to the operand's width is left to the
// command under test.
class Value : public IMonitorValueAsk
{
public:
    explicit Value(uint32_t v) : value(v) {}
    uint32_t value;
    bool AskValue(CElementParam&, uint32_t& out) override
    {
        out = value;
        return true;
    }
};

} // namespace

TEST_F(MonitorPopup, OperandWithoutAddressSendsNothing)
{
    RecordingHost host;
    auto coil = MakeElement(ElemId::OUT, {"Q0.0"});
    auto word = MakeElement(ElemType_FromName("MOV_W"), {"VW100", "VW102"});
    constexpr int kNoModule = 77;
    // Confirms the precondition of the test: with no module for this model number, the address
    // lookup yields -1.
    ASSERT_EQ(PlcModule_OperandAddr(kNoModule, OT::Q, 0), -1);
    NoValue ask;
    for (uint32_t action : {MonitorAction::Invert, MonitorAction::Pulse, MonitorAction::ForceOn,
                            MonitorAction::ForceOff}) {
        EXPECT_FALSE(MonitorCommand_Run({action, coil->GetParam(0)}, kNoModule, ask)) << action;
    }
    EXPECT_FALSE(MonitorCommand_Run({MonitorAction::WriteValue, word->GetParam(0)}, kNoModule, ask));
    // The address is resolved before the user is asked, so nobody types a value that could not be
    // sent.
    EXPECT_EQ(ask.asked, 0) << "no value is asked for an operand that cannot be written";
    // One line for each of the four bit actions and one for the write, which is why the write's
    // line is at index 4.
    ASSERT_EQ(host.lines.size(), 5u);
    EXPECT_EQ(host.lines[0], U8("Q0.0: 控制器型号模块未装载，地址无法确定，未发送。"));
    EXPECT_EQ(host.lines[4], U8("VW100: 控制器型号模块未装载，地址无法确定，未发送。"));
    // Nothing behind these: no request, no line.
    host.lines.clear();
    EXPECT_TRUE(MonitorCommand_Run({MonitorAction::DifferentialMonitor, coil->GetParam(0)}, kNoModule, ask));
    EXPECT_TRUE(MonitorCommand_Run({MonitorAction::Unused, coil->GetParam(0)}, kNoModule, ask));
    // This pair is what a cleared table entry holds, so choosing an unused id does nothing and
    // still counts as success.
    EXPECT_TRUE(MonitorCommand_Run({MonitorAction::Invert, nullptr}, kNoModule, ask));
    EXPECT_TRUE(host.lines.empty());
}

namespace {

class MonitorCommandsOnSimulator : public linktest::LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        // The tests compare the simulator's own request log, which can be read only when it runs
        // in this process. A skip in SetUp also keeps the test body from running.
        if (!InProcess())
            GTEST_SKIP() << "reads the simulator's log";
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        // Drops anything that opening the link may have logged, so the tests see only the requests
        // of their commands.
        sim.ClearRequests();
    }
    // The PDUs the simulator got since the last clear.
    std::vector<std::string> Pdus()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests())
            out.push_back(ctrlsim::Hex(r.pdu));
        return out;
    }
    static std::string Addr(int area, uint32_t address)
    {
        // The address comes from the module's own lookup, so the expected requests do not
        // hard-code the memory layout. It is written high byte first, as in the requests.
        const int a = PlcModule_OperandAddr(kM20Model, area, address);
        char text[8];
        std::snprintf(text, sizeof text, "%02X %02X", a >> 8, a & 0xFF);
        return text;
    }

    ShippedModels models;
    linktest::ProjectModel project {kM20Model};
};

} // namespace

TEST_F(MonitorCommandsOnSimulator, RequestsOnTheWire)
{
    auto q00 = MakeElement(ElemId::OUT, {"Q0.0"});
    auto m13 = MakeElement(ElemId::CONTACT, {"M1.3"});
    auto vb = MakeElement(ElemType_FromName("MOV_B"), {"VB10", "VB11"});
    auto vw = MakeElement(ElemType_FromName("MOV_W"), {"VW100", "VW102"});
    auto vd = MakeElement(ElemType_FromName("MOV_DW"), {"VD0", "VD4"});
    // Four different bytes, so a wrong order or width shows up in the request.
    Value value(0x1234ABCDu);
    struct Case {
        const char* what;
        MonitorPopupEntry entry;
        std::string pdu;
    };
    // Bit operands are looked up by bit number, M1.3 being 1 * 8 + 3 = 11. The request then
    // carries the address of the byte and a mask, 08 for bit 3. Values go out with the lowest byte
    // first, so 0x1234ABCD is sent as CD, as CD AB or as CD AB 34 12 depending on the operand's
    // width.
    const Case cases[] = {
        {"ON on Q0.0", {MonitorAction::ForceOn, q00->GetParam(0)}, "44 " + Addr(OT::Q, 0) + " 01 01"},
        {"OFF on Q0.0", {MonitorAction::ForceOff, q00->GetParam(0)}, "44 " + Addr(OT::Q, 0) + " 01 00"},
        {"invert M1.3", {MonitorAction::Invert, m13->GetParam(0)}, "46 " + Addr(OT::M, 11) + " 08"},
        {"VB10: the lowest byte", {MonitorAction::WriteValue, vb->GetParam(0)}, "42 02 01 " + Addr(OT::VB, 10) + " CD"},
        {"VW100: two bytes", {MonitorAction::WriteValue, vw->GetParam(0)}, "42 02 02 " + Addr(OT::VW, 100) + " CD AB"},
        {"VD0: four bytes, least significant first", {MonitorAction::WriteValue, vd->GetParam(0)},
         "42 02 04 " + Addr(OT::VD, 0) + " CD AB 34 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the comparison below also proves that a command sends exactly
        // one request.
        sim.ClearRequests();
        EXPECT_TRUE(MonitorCommand_Run(c.entry, kM20Model, value));
        EXPECT_EQ(Pdus(), std::vector<std::string> {c.pdu});
    }
    EXPECT_TRUE(host.lines.empty());
    // The simulator's RAM shows the writes.
    const ctrlsim::ControllerState state = sim.device().State();
    const int vd0 = PlcModule_OperandAddr(kM20Model, OT::VD, 0);
    // The first and last of the four bytes are checked: the lowest byte lies at the lowest address
    // and the highest at offset 3.
    EXPECT_EQ(state.ram[vd0], 0xCD);
    EXPECT_EQ(state.ram[vd0 + 3], 0x12);
    EXPECT_EQ(state.ram[PlcModule_OperandAddr(kM20Model, OT::Q, 0)] & 1, 0) << "ON, then OFF";
    // The single invert has set bit 3 of the byte that holds M1.3.
    EXPECT_EQ(state.ram[PlcModule_OperandAddr(kM20Model, OT::M, 11)] & 0x08, 0x08);
}

TEST_F(MonitorCommandsOnSimulator, PulseRefusalAndCancel)
{
    auto q05 = MakeElement(ElemId::OUT, {"Q0.5"});
    Value value(1);
    // A pulse: the invert request twice, about 25 ms apart.
    EXPECT_TRUE(MonitorCommand_Run({MonitorAction::Pulse, q05->GetParam(0)}, kM20Model, value));
    const std::vector<ctrlsim::LoggedRequest> pulse = sim.Requests();
    ASSERT_EQ(pulse.size(), 2u);
    // Q0.5 lies in the same byte as Q0.0, so the address is that of bit 0 and only the mask
    // differs: 1 << 5 = 20 hex.
    const std::string invert = "46 " + Addr(OT::Q, 0) + " 20";
    EXPECT_EQ(ctrlsim::Hex(pulse[0].pdu), invert);
    EXPECT_EQ(ctrlsim::Hex(pulse[1].pdu), invert);
    // Only the lower limit is checked, slightly under the nominal pause, because a busy machine
    // can stretch the gap but not shorten it.
    EXPECT_GE(pulse[1].ms - pulse[0].ms, 24.0);
    EXPECT_TRUE(host.lines.empty());

    // Unanswered: "通讯错误", nothing retried.
    sim.ClearRequests();
    sim.DropReplies(1);
    EXPECT_FALSE(MonitorCommand_Run({MonitorAction::ForceOn, q05->GetParam(0)}, kM20Model, value));
    // Only the reply is dropped, so the request itself is still logged. A count of one shows there
    // was no second attempt.
    EXPECT_EQ(Pdus().size(), 1u);
    EXPECT_EQ(host.lines, std::vector<wxString> {U8("通讯错误")});

    // Cancelling the value dialog sends and logs nothing.
    auto vw = MakeElement(ElemType_FromName("MOV_W"), {"VW100", "VW102"});
    NoValue cancel;
    host.lines.clear();
    // Opened again after the unanswered request, so the empty log below is due to the cancel and
    // not to a closed link. The log is cleared after opening for the same reason as in SetUp.
    ASSERT_TRUE(link().TryOpen());
    sim.ClearRequests();
    // A cancel is the user's choice and not a failure, so the command returns true although
    // nothing was sent.
    EXPECT_TRUE(MonitorCommand_Run({MonitorAction::WriteValue, vw->GetParam(0)}, kM20Model, cancel));
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_TRUE(Pdus().empty());
    EXPECT_TRUE(host.lines.empty());
}
