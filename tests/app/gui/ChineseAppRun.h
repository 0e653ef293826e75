// The application of AppRun constructed in Chinese, the language stored in its
// settings: with the system's Chinese locale (the test's parameter true) or
// without any (LOCPATH names an empty folder). Where the Chinese locale cannot
// be made, nothing is constructed and the test skips itself.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/gui/ShellApp.h"
#include "app/shell/AppLanguage.h"
#include "support/platform/ToolkitLocale.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/app/gui/ToolkitEnvironment.h"
#include "tests/common/EnvironmentInPlace.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"

class ChineseAppRun : public AppRun, public ::testing::WithParamInterface<bool>
{
public:
    // The names of the two runs of a test.
    static std::string LocaleName(const ::testing::TestParamInfo<bool>& info)
    {
        return info.param ? "WithTheSystemLocale" : "WithoutTheSystemLocale";
    }

protected:
    ChineseAppRun() : AppRun(AppRun::Deferred {})
    {
        home.Write(home.data() + "/KavelStudio/cfgLocale/KavelStudio.lng",
                   "Language=简体中文(Chinese Simplified)\n");
        std::filesystem::create_directories(home.path() + "/no-locales");
        locales = GetParam() ? testutil::ChineseLocaleFolder() : home.path() + "/no-locales";
        if (locales.empty())
            return;
        testutil::WithLocalePath(locales, [] {
            // As the program's main gives the toolkit its environment, here in
            // place; the programs this one starts later see the test's own.
            const shelltest::ToolkitEnvironment environment;
            testutil::SetEnvironmentInPlace(ToolkitLocale_Environment(AppLanguage_Stored()));
            ShellApp_Construct();
        });
        constructed = true;
    }
    ~ChineseAppRun() override
    {
        if (!constructed)
            started = false;
    }
    // From before the construction: what it logs is recorded too.
    testutil::LogRecorder log;
    std::string locales;
    bool constructed = false;
};
