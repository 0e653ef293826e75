// A temporary configuration tree (KAVEL_HOME) with hand-written device models
// packed by our own container packer; the shipped models are out of sight
// unless a test asks for them.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <wx/filename.h>
#include <wx/utils.h>

#include "config/InstallPoints.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "support/file/AppPaths.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetEnv("KAVEL_HOME", wxString::FromUTF8(home.path()));
        wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(home.file("share")));
        Clear();
    }
    void TearDown() override
    {
        Clear();
        wxUnsetEnv("KAVEL_HOME");
        wxUnsetEnv("KAVEL_SHARE");
    }
    static void Clear()
    {
        cfgPath_Reset();
        cfgMachine_FreeAll();
        cfgMachine_Reset();
        DevParamStore().Reset();
        InstallModelLoadTrace(nullptr);
    }

    // Packs `text` as the model of `type` in `series` below cfgMachinez.
    static void WriteModel(const std::string& series, const std::string& type, const std::string& text)
    {
        cfgPath_Init();
        const wxString dir = cfgPath_Machinez() + wxString::FromUTF8(series);
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::string container;
        ASSERT_TRUE(Datz_PackBuf(text.data(), text.size(), container));
        ASSERT_TRUE(SafeFile_Write(dir + "/" + wxString::FromUTF8(type) + ".datz", container));
    }
    static void WriteRaw(const std::string& relative, const std::string& bytes)
    {
        cfgPath_Init();
        const wxFileName f(cfgPath_Machinez() + wxString::FromUTF8(relative));
        wxFileName::Mkdir(f.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(SafeFile_Write(f.GetFullPath(), bytes));
    }
    // Writes one model "T", scans and loads it.
    static bool Load(const std::string& text)
    {
        WriteModel("S", "T", text);
        cfgMachine_LoadAll();
        return cfgMachine_LoadModel("T");
    }

    testutil::TempDir home;
    RecordingHost host;
};
