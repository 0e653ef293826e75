// What an operand needs to know of the open project: its controller model and
// its subroutine blocks. The project document answers it; without a project the
// model is 8 and there are no subroutines.
#pragma once

#include <cstdint>

class CSymbolTables;

// The controller model operands are checked against while no project has set one.
constexpr int LadderContext_NoProjectModel = 8;

class ILadderContext
{
public:
    virtual ~ILadderContext() = default;

    // Controller model of the project (LadderContext_NoProjectModel while none is set).
    virtual int CurPlcType() const = 0;
    // The open project has a subroutine block with this number.
    virtual bool HasSubroutine(uint32_t number) const = 0;
    // The open project's symbol tables (null without a project).
    virtual CSymbolTables* SymbolTables() const { return nullptr; }
};

// The installed context (the no-project answers until one is installed).
const ILadderContext& LadderContext();
// Installed with InstallLadderContext (ladder/InstallPoints.h).
