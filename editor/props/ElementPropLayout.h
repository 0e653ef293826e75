// The geometry of the element properties editor: its size for an element and
// where its operand fields lie, in pixels of the editor's display.
#pragma once

#include <vector>

#include "ladder/model/layout/ModelRect.h"

// Minimum editor width of an element type in device-independent pixels:
// 170 for compare contacts and boxes, 130 for coils, 90 for the others.
int ElementProp_MinWidthDip(int type);

// Editor size: the larger of the cell width and the minimum width; height
// margin + (operands + 1) x (margin + row height) + tool strip.
struct ElementPropSize {
    int width = 0;
    int height = 0;
};
ElementPropSize ElementProp_Size(int cellWidth, int minWidth, int operandCount, int margin, int rowHeight,
                                 int toolStrip);

struct ElementPropMetrics {
    int rowHeight = 20;    // an operand field's height, at least 20 dip
    int toolStrip = 16;    // tool strip height
    int margin = 5;
    int titleHeight = 13;  // text height of "XXXX"
    int band = 10;         // the display style's band height B
    int toolBarHeight = 16;
    int fieldHeight = 20;  // the default height of a field
};

struct ElementPropFields {
    std::vector<ModelRect> fields; // in operand order
    bool leftAligned = false;      // box fields drop the centred style
    bool placeholder = false;      // one disabled "sssss" field stands in
    int drawTop = 0;               // top of the drawing area
};

// category: the high byte of the element's class code (0 contact, 1 coil, 2 box).
ElementPropFields ElementProp_LayoutFields(int category, int operandCount, int clientWidth,
                                           const ElementPropMetrics& m);
