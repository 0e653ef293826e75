// The lists of the instruction picker: the classes of each page, and the
// instructions of a class (or of all classes of the page) that a controller
// model enables, in element id order. Computed from the element descriptors.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

struct PickerClass {
    const char* caption; // UTF-8
    uint32_t code;       // class code of the element descriptors
};

// The page's title ("触点", "输出线圈", "功能指令"); "" for another page.
wxString InsPicker_PageTitle(int page);
// The classes of a page in list order (position 1 onwards; position 0 is
// "所有指令"); empty for another page.
std::vector<PickerClass> InsPicker_Classes(int page);
// The element ids listed for class position `position` (0: every class of
// the page in the order of their codes) on `model`; empty for a position
// beyond the page's classes or -1.
std::vector<int> InsPicker_Instructions(int page, int position, int model);
// The page an element id is shown on; -1 for an id outside 20..203.
int InsPicker_PageOf(int id);
