// The rung's power-flow pass evaluating each cell from a memory image.
#pragma once

#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"

class IPlcMemImage;

class CMemImageMonitor : public IElementMonitor
{
public:
    explicit CMemImageMonitor(const IPlcMemImage* image) : image_(image) {}
    void Evaluate(CElement& element) override { element.GetState().Evaluate(image_); }

private:
    const IPlcMemImage* image_;
};
