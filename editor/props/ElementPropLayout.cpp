/*
 * Computes the size of the properties editor and the places of its operand fields from plain
 * numbers. ElementProp_MinWidthDip answers in device-independent pixels while the other two
 * functions work in display pixels, so a caller has to convert the minimum width in between.
 */
#include "editor/props/ElementPropLayout.h"

#include <algorithm>

#include "ladder/model/codes/ElemTypes.h"

int ElementProp_MinWidthDip(int type)
{
    const auto t = static_cast<uint32_t>(type);
    if (ElemType_IsCmpContact(t) || ElemType_IsBox(t))
        return 170;
    if (ElemType_IsCoil(t))
        return 130;
    return 90;
}

ElementPropSize ElementProp_Size(int cellWidth, int minWidth, int operandCount, int margin, int rowHeight,
                                 int toolStrip)
{
    ElementPropSize s;
    s.width = std::max(cellWidth, minWidth);
    // There is one row more than there are operands: margin 5, row 20, strip 16 and 2 operands
    // give 5 + 3 x 25 + 16 = 96.
    s.height = margin + (operandCount + 1) * (margin + rowHeight) + toolStrip;
    return s;
}

ElementPropFields ElementProp_LayoutFields(int category, int operandCount, int w, const ElementPropMetrics& m)
{
    ElementPropFields out;
    const int fh = m.fieldHeight;
    // Tested first, so a box without operands gets no fields and no placeholder. With the default
    // metrics the fields start at y 39 and follow every 25 pixels.
    if (category == 2 || operandCount > 2) {
        const int x = m.margin + 2 * m.band;
        const int width = w - 4 * m.band - 2 * m.margin;
        for (int i = 0; i < operandCount; ++i)
            out.fields.push_back({x, m.titleHeight + 2 * m.margin + m.toolStrip + i * (m.rowHeight + m.margin), width, fh});
        out.leftAligned = true;
        out.drawTop = m.margin + m.toolStrip;
    } else if (operandCount == 0) {
        out.fields.push_back({m.margin, m.margin + m.toolStrip, w - 2 * m.margin, fh});
        out.placeholder = true;
        out.drawTop = m.margin + m.toolStrip;
    } else if (operandCount == 1) {
        out.fields.push_back({m.margin, m.margin + m.toolStrip, w - 2 * m.margin, fh});
        out.drawTop = m.rowHeight + 2 * m.margin + m.toolStrip;
    } else if (category == 0) {
        // Two fields share the width left by three margins: w 170 and margin 5 give 77 each, at x
        // 5 and 87.
        const int half = (w - 3 * m.margin) / 2;
        out.fields.push_back({m.margin, m.margin + m.toolStrip, half, fh});
        out.fields.push_back({2 * m.margin + half, m.margin + m.toolStrip, half, fh});
        out.drawTop = 2 * m.margin + 2 * m.toolStrip;
    } else {
        const int y = m.toolBarHeight + 1;
        // Two fields of 50 are centred with a gap of 10: w 130 puts them at x 10 and 70.
        out.fields.push_back({(w - 10) / 2 - 50, y, 50, fh});
        out.fields.push_back({(w + 10) / 2, y, 50, fh});
        out.drawTop = fh + m.toolBarHeight;
    }
    return out;
}
