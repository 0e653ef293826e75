// Controller models and an open project for the ladder model tests.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "ladder/InstallPoints.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModelLimits.h"

namespace laddertest {

// Models with per-type exclusive limits; a type without a limit is not enabled.
class TestModels : public IPlcModelLimits
{
public:
    struct Model {
        std::map<int, int> limits;
        std::set<uint32_t> missingInstructions;
    };
    std::map<int, Model> models;

    bool TypeEnabled(int model, int type) const override
    {
        auto m = models.find(model);
        return m != models.end() && m->second.limits.count(type) != 0;
    }
    bool AddrInRange(int model, int type, uint32_t value) const override
    {
        auto m = models.find(model);
        if (m == models.end())
            return false;
        auto l = m->second.limits.find(type);
        return l != m->second.limits.end() && static_cast<int64_t>(value) < l->second;
    }
    bool InstEnabled(int model, uint32_t elemType) const override
    {
        auto m = models.find(model);
        if (m == models.end() || elemType >= 203)
            return false;
        return elemType < 20 || m->second.missingInstructions.count(elemType) == 0;
    }

    // Areas of `bytes` bytes for I, Q, M, SM, S, L, V and their byte, word and
    // double-word forms, `elements` timers, counters and analogue words.
    static Model Standard(int bytes, int elements)
    {
        using namespace OperandType;
        Model m;
        for (int t : {I, Q, M, SM, S, L, V})
            m.limits[t] = 8 * bytes;
        for (int t : {OperandType::T, OperandType::C, Tcur, Ccur, AIW, AQW})
            m.limits[t] = elements;
        for (int t : {IB, QB, MB, SMB, SB, VB, LB})
            m.limits[t] = bytes;
        for (int t : {IW, QW, MW, SMW, SW, VW, LW})
            m.limits[t] = bytes - 1;
        for (int t : {ID, QD, MD, SMD, SD, VD, LD})
            m.limits[t] = bytes - 3;
        m.limits[HC] = 6;
        m.limits[AC] = 4;
        for (int t = PtrLD; t <= AddrAQW; ++t)
            m.limits[t] = bytes;
        return m;
    }
};

class TestProject : public ILadderContext
{
public:
    int model = 8;
    std::set<uint32_t> subroutines;

    int CurPlcType() const override { return model; }
    bool HasSubroutine(uint32_t number) const override { return subroutines.count(number) != 0; }
};

// A project whose symbol tables the test sets.
class ProjectWithSymbols : public TestProject
{
public:
    CSymbolTables* tables = nullptr;
    CSymbolTables* SymbolTables() const override { return tables; }
};

// Installs model 8 (1024 bytes per area, 256 timers and counters) and model 7
// (100 bytes, 64 timers and counters, no analogue inputs), and a project on
// model 8; restores the defaults at the end of the test.
class LadderEnv
{
public:
    LadderEnv()
    {
        models.models[8] = TestModels::Standard(1024, 256);
        models.models[7] = TestModels::Standard(100, 64);
        models.models[7].limits.erase(OperandType::AIW);
        InstallPlcModelLimits(&models);
        InstallLadderContext(&project);
    }
    ~LadderEnv()
    {
        InstallPlcModelLimits(nullptr);
        InstallLadderContext(nullptr);
    }
    LadderEnv(const LadderEnv&) = delete;
    LadderEnv& operator=(const LadderEnv&) = delete;

    TestModels models;
    TestProject project;
};

} // namespace laddertest
