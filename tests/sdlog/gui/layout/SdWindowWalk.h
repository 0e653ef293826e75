// The fixture of the layout walks of the SD windows, KavelStudio's SD pages
// and KavelSdView's windows alike.
#pragma once

#include <gtest/gtest.h>

#include "comm/datalog/DlogCmdDef.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/SdlogFixture.h"

namespace sdtest {

class SdWindowWalk : public ::testing::TestWithParam<guitest::LayoutCase>
{
protected:
    void SetUp() override { DataTypeNames_Init(); }

    StateGuard state_;
    testutil::LogRecorder log_; // no log window may stop a case
};

} // namespace sdtest
