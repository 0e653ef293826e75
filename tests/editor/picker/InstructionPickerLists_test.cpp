// The class and instruction lists of the instruction picker.
#include <gtest/gtest.h>

#include <set>

#include "editor/editing/LadderCommands.h"
#include "editor/picker/InstructionPickerLists.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"

namespace {

// Model 1 enables the listed instructions; model 2 every instruction.
class Enabled : public IPlcModelLimits
{
public:
    // Consulted for model 1 alone, so a test fills it before asking for that model's lists. Left
    // empty, model 1 enables nothing.
    std::set<uint32_t> only;
    bool TypeEnabled(int, int) const override { return true; }
    bool AddrInRange(int, int, uint32_t) const override { return true; }
    bool InstEnabled(int model, uint32_t type) const override
    {
        // Types from 203 up are refused before the model is looked at, so even model 2 ends at
        // 202, which the box count further down relies on.
        if (type >= 203)
            return false;
        return model == 2 || (model == 1 && only.count(type));
    }
};

class PickerLists : public ::testing::Test
{
protected:
    // The installed pointer refers to a member of the fixture, so TearDown replaces it with
    // nullptr before the fixture and its limits are destroyed.
    void SetUp() override { InstallPlcModelLimits(&limits); }
    void TearDown() override { InstallPlcModelLimits(nullptr); }
    // Turns the ids the picker returns into names and keeps their order. Position 0 asks for the
    // whole page, 1 and up for a single class of it.
    std::vector<std::string> Names(int page, int position, int model)
    {
        std::vector<std::string> names;
        for (int id : InsPicker_Instructions(page, position, model))
            names.push_back(ElemType_NameOf(id));
        return names;
    }
    Enabled limits;
};

} // namespace

TEST_F(PickerLists, ClassesOfThePages)
{
    EXPECT_EQ(InsPicker_PageTitle(PickerPage::Contacts), wxString::FromUTF8("触点"));
    EXPECT_EQ(InsPicker_PageTitle(PickerPage::Coils), wxString::FromUTF8("输出线圈"));
    EXPECT_EQ(InsPicker_PageTitle(PickerPage::Boxes), wxString::FromUTF8("功能指令"));
    EXPECT_EQ(InsPicker_PageTitle(3), "");
    EXPECT_EQ(InsPicker_Classes(PickerPage::Contacts).size(), 2u);
    EXPECT_EQ(InsPicker_Classes(PickerPage::Coils).size(), 3u);
    const auto boxes = InsPicker_Classes(PickerPage::Boxes);
    ASSERT_EQ(boxes.size(), 16u);
    for (const PickerClass& c : boxes)
        EXPECT_STREQ(c.caption, ElemClass_Name(c.code));
    EXPECT_TRUE(InsPicker_Classes(3).empty());
}

TEST_F(PickerLists, ModelEnablingOutAndSet)
{
    // Both types belong to class 1 of the coil page, so the whole page shrinks to these two names,
    // while its class 2 and the contact page come back empty.
    limits.only = {ElemId::OUT, ElemId::SET};
    EXPECT_EQ(Names(PickerPage::Coils, 0, 1), (std::vector<std::string>{"OUT", "SET"}));
    EXPECT_TRUE(Names(PickerPage::Contacts, 0, 1).empty());
    EXPECT_TRUE(Names(PickerPage::Coils, 2, 1).empty());
    // A model without a record enables nothing.
    EXPECT_TRUE(Names(PickerPage::Coils, 0, 9999).empty());
}

TEST_F(PickerLists, InstructionsOfTheClasses)
{
    EXPECT_EQ(Names(PickerPage::Coils, 2, 2), (std::vector<std::string>{"NEXT", "JMP", "SCRT", "SCRE", "RET", "END",
                                                                        "STOP", "WDR", "MCS", "MCR"}));
    EXPECT_EQ(Names(PickerPage::Coils, 3, 2), (std::vector<std::string>{"ENI", "DISI", "RETI"}));
    EXPECT_EQ(Names(PickerPage::Coils, 1, 2),
              (std::vector<std::string>{"OUT", "OUTI", "SET", "SETI", "RST", "RSTI", "NOP", "SC"}));
    EXPECT_EQ(Names(PickerPage::Boxes, 15, 2), (std::vector<std::string>{"TOF", "TON", "TONR"}));
    EXPECT_EQ(Names(PickerPage::Contacts, 1, 2).size(), 9u);
    EXPECT_EQ(Names(PickerPage::Contacts, 2, 2).size(), 26u);
    // All instructions of the coil page: bit outputs, interrupt, program control.
    const auto all = Names(PickerPage::Coils, 0, 2);
    // 8 + 3 + 10 names make 21. The whole page does not follow the class positions: class 1 fills
    // indexes 0 to 7, class 3 starts at 8 with ENI and class 2 at 11 with NEXT. The assertion on
    // the size guards the indexing below.
    ASSERT_EQ(all.size(), 21u);
    EXPECT_EQ(all[8], "ENI");
    EXPECT_EQ(all[11], "NEXT");
    // The coil page has three classes, so 4 is past the last one and -1 before the first; both
    // give an empty list.
    EXPECT_TRUE(Names(PickerPage::Coils, 4, 2).empty());
    EXPECT_TRUE(Names(PickerPage::Coils, -1, 2).empty());
    // Every box of the table is on some class of the box page.
    EXPECT_EQ(Names(PickerPage::Boxes, 0, 2).size(), static_cast<size_t>(202 - 76 + 1));
}

// Uses no fixture because the page follows from the id alone, whatever the limits enable: 203 has
// a page here although Enabled refuses it. The ids sit at the borders, with 19 and 204 just
// outside.
TEST(PickerPages, PageOfAnId)
{
    EXPECT_EQ(InsPicker_PageOf(20), PickerPage::Contacts);
    EXPECT_EQ(InsPicker_PageOf(54), PickerPage::Contacts);
    EXPECT_EQ(InsPicker_PageOf(55), PickerPage::Coils);
    EXPECT_EQ(InsPicker_PageOf(76), PickerPage::Boxes);
    EXPECT_EQ(InsPicker_PageOf(203), PickerPage::Boxes);
    EXPECT_EQ(InsPicker_PageOf(19), -1);
    EXPECT_EQ(InsPicker_PageOf(204), -1);
}
