// Fresh parameter image and device model for each test.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "config/InstallPoints.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "tests/common/RecordingHost.h"

// Starts each test from a reset parameter image and model, with no time source installed, and
// resets them again afterwards. Live and At point straight into the live image, so writes through
// them take effect at once.
class DevParamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DevParamStore().Reset();
        cfgMachine_Reset();
        InstallDevTimeSource(nullptr);
    }
    void TearDown() override
    {
        DevParamStore().Reset();
        cfgMachine_Reset();
        InstallDevTimeSource(nullptr);
    }

    static uint8_t* Live() { return DevParam_LiveImage(); }
    static uint8_t* At(uint32_t id, uint32_t index = 0)
    {
        // The id has to name an existing block; index steps over equal neighbours of b->size
        // bytes.
        const DevBlockInfo* b = DevParam_FindBlock(id);
        return Live() + b->offset + b->size * index;
    }
    // Fills n bytes with a pattern that starts at `seed`.
    static void Pattern(uint8_t* p, size_t n, uint8_t seed)
    {
        // Seed 0x50 gives 50, 57, 5E, so shifted bytes show up.
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<uint8_t>(seed + i * 7);
    }
    static std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

    RecordingHost host;
};
