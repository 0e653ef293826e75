// A per-user data folder (KAVEL_HOME) for a test's life, holding a
// CloudEndpoints.ini with example endpoints (or none), and a replaced signing
// clock and connection id.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include <wx/utils.h>

#include "config/InstallPoints.h"
#include "config/mqtt/MqttSign.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"

namespace testutil {

struct CloudExample {
    static constexpr const char* aliyunLabel = "mqtt-svc";
    static constexpr const char* aliyunDomain = "cloud.example";
    static constexpr const char* baiduSuffix = "shadow.example";
    static constexpr const char* onenetHost = "onenet.example";
    static constexpr const char* onenetMqtts = "192.0.2.10";
    static constexpr const char* tencentSuffix = "iotcloud.example";
};

class CloudEndpointsEnv
{
public:
    // `withValues` false: the user file is missing, so the shipped (empty) values hold.
    explicit CloudEndpointsEnv(bool withValues = true)
    {
        had_ = wxGetEnv("KAVEL_HOME", &oldHome_);
        wxSetEnv("KAVEL_HOME", wxString::FromUTF8(home_.path()));
        if (withValues)
            Write(ExampleIni());
        previousConnId_ = InstallMqttConnIdSource([](char* out) { std::strcpy(out, "a1B2c"); });
    }
    ~CloudEndpointsEnv()
    {
        InstallMqttConnIdSource(std::move(previousConnId_));
        if (had_)
            wxSetEnv("KAVEL_HOME", oldHome_);
        else
            wxUnsetEnv("KAVEL_HOME");
    }
    CloudEndpointsEnv(const CloudEndpointsEnv&) = delete;
    CloudEndpointsEnv& operator=(const CloudEndpointsEnv&) = delete;

    // The settings file with the example endpoints.
    static std::string ExampleIni()
    {
        return std::string("[aliyun]\nServiceLabel=") + CloudExample::aliyunLabel + "\nDomain=" +
               CloudExample::aliyunDomain + "\n[baidu]\nHostSuffix=" + CloudExample::baiduSuffix +
               "\n[onenet]\nMqttHost=" + CloudExample::onenetHost + "\nMqttsAddress=" + CloudExample::onenetMqtts +
               "\n[tencent]\nHostSuffix=" + CloudExample::tencentSuffix + "\n";
    }
    void Write(const std::string& ini) { WriteFile(home_.file("CloudEndpoints.ini"), ini); }
    const TempDir& home() const { return home_; }

    // The signing clock: the program's clock, fixed.
    FixedClock clock {1700000000};

private:
    MqttConnIdSource previousConnId_;
    TempDir home_;
    wxString oldHome_;
    bool had_ = false;
};

} // namespace testutil
