/*
 * Fills the picker's lists from fixed class tables and the element descriptors. Classes is the one
 * source of a page's classes, so the order returned by InsPicker_Classes and the position given to
 * InsPicker_Instructions match. InsPicker_Instructions turns a position into class codes, scans
 * the element ids for each code and keeps those the model enables.
 */
#include "editor/picker/InstructionPickerLists.h"

#include <algorithm>

#include "editor/editing/LadderCommands.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"

namespace {

const std::vector<PickerClass>& Classes(int page)
{
    static const std::vector<PickerClass> contacts = {{"位触点", 0x001}, {"比较", 0x005}};
    static const std::vector<PickerClass> coils = {{"位输出", 0x102}, {"程序控制", 0x10D}, {"中断指令", 0x10A}};
    static const std::vector<PickerClass> boxes = {
        {"BoxsBit", 0x202},     {"BoxsClock", 0x203},  {"BoxsComm", 0x204},      {"BoxsConvert", 0x206},
        {"BoxsCounter", 0x207}, {"BoxsfMath", 0x208},  {"BoxsMath", 0x209},      {"BoxsInterrupt", 0x20A},
        {"BoxsLogical", 0x20B}, {"BoxsMove", 0x20C},   {"BoxsPC", 0x20D},        {"BoxsSft_R", 0x20E},
        {"BoxsString", 0x20F},  {"BoxsTable", 0x210},  {"BoxsTimers", 0x211},    {"BoxsOther", 0x212},
    };
    static const std::vector<PickerClass> none;
    switch (page) {
    case PickerPage::Contacts: return contacts;
    case PickerPage::Coils: return coils;
    case PickerPage::Boxes: return boxes;
    default: return none;
    }
}

} // namespace

wxString InsPicker_PageTitle(int page)
{
    switch (page) {
    case PickerPage::Contacts: return wxString::FromUTF8("触点");
    case PickerPage::Coils: return wxString::FromUTF8("输出线圈");
    case PickerPage::Boxes: return wxString::FromUTF8("功能指令");
    default: return wxString();
    }
}

std::vector<PickerClass> InsPicker_Classes(int page)
{
    return Classes(page);
}

std::vector<int> InsPicker_Instructions(int page, int position, int model)
{
    const std::vector<PickerClass>& classes = Classes(page);
    std::vector<uint32_t> codes;
    if (position == 0) {
        for (const PickerClass& c : classes)
            codes.push_back(c.code);
        // List order can differ from code order: coils are listed as 0x102, 0x10D, 0x10A but
        // gathered as 0x102, 0x10A, 0x10D.
        std::sort(codes.begin(), codes.end());
    } else if (position > 0 && position <= static_cast<int>(classes.size())) {
        // Position 0 stands for all classes, so position 2 on the coils page reads classes[1],
        // which is 0x10D.
        codes.push_back(classes[position - 1].code);
    }
    std::vector<int> ids;
    const IPlcModelLimits& limits = PlcModelLimits();
    // With the class loop outside, ids come out grouped by class and ascend only within each
    // group.
    for (uint32_t code : codes)
        for (int id = ElemType_First; id < ElemType_End; ++id)
            if (ElemDesc_GetClass(id) == code && limits.InstEnabled(model, static_cast<uint32_t>(id)))
                ids.push_back(id);
    return ids;
}

int InsPicker_PageOf(int id)
{
    if (ElemType_IsContact(static_cast<uint32_t>(id)))
        return PickerPage::Contacts;
    if (ElemType_IsCoil(static_cast<uint32_t>(id)))
        return PickerPage::Coils;
    if (id >= 76 && id <= ElemType_End)
        return PickerPage::Boxes;
    return -1;
}
