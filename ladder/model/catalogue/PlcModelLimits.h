// What the operand check and the elements need to know of a controller model:
// which operand types and instructions it has and how large its areas are. The
// loaded model modules answer it; until they are installed every model is absent
// and every question answers false.
#pragma once

#include <cstdint>

class IPlcModelLimits
{
public:
    virtual ~IPlcModelLimits() = default;

    // The model enables operand type `type` (0..63).
    virtual bool TypeEnabled(int model, int type) const = 0;
    // `value` (a bit address for bit types, an element number or byte address
    // otherwise) lies below the model's exclusive limit of `type`. An empty area
    // has a limit of 0 or below, so nothing lies inside it.
    virtual bool AddrInRange(int model, int type, uint32_t value) const = 0;
    // The model has instruction `elemType` (structure ids below 20 always).
    virtual bool InstEnabled(int model, uint32_t elemType) const = 0;
};

// The installed limits (a table without models until one is installed).
const IPlcModelLimits& PlcModelLimits();
// Installed with InstallPlcModelLimits (ladder/InstallPoints.h).
