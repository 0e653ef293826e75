// A controller memory image for tests: bits by area and bit address, values by
// operand text; everything else reads 0.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/PlcMemImage.h"

namespace laddertest {

inline std::string Str(const wxString& s)
{
    return std::string(s.utf8_str());
}

class FakeMemImage : public IPlcMemImage
{
public:
    explicit FakeMemImage(int model) : model(model) {}
    int model;
    std::map<std::pair<int, uint32_t>, int> bits; // (area, bit address)
    std::map<std::string, uint32_t> values;       // operand text

    int GetPlcType() const override { return model; }
    bool SetPlcType(int m) override
    {
        model = m;
        return true;
    }
    int GetBit(int area, uint32_t address) const override
    {
        auto it = bits.find({area, address});
        return it == bits.end() ? 0 : it->second;
    }
    uint32_t GetValue(const CElementParam& operand) const override
    {
        auto it = values.find(Str(operand.GetText()));
        return it == values.end() ? 0 : it->second;
    }
    bool GetValueText(wxString& text, const CElementParam& operand) const override
    {
        text = wxString::Format("%u", GetValue(operand));
        return true;
    }
};

} // namespace laddertest
