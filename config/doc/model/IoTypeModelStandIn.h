// Stand-in of the I/O module type model: records every call with its
// arguments (also as a trace line, mask "kavel-iomodel") and answers from a
// small script. The record starts afresh with each STypeInit, the first call
// of a base I/O load.
#pragma once

#include <set>
#include <vector>

#include "config/doc/model/IoTypeModel.h"

class CIoTypeModelStandIn : public IIoTypeModel
{
public:
    // The script: indexes whose text is rejected (a non-zero answer).
    std::set<int> rejectAi, rejectNtc, rejectDi, rejectDo;
    // The calls of the current load, "Name(arguments)".
    std::vector<wxString> calls;

    void STypeInit() override;
    void AIChns_init() override;
    void STypeAdd(const std::string& text) override;
    void STypeSubAdd(const std::string& text) override;
    void AIChns_AddTypeSubInfo(const std::string& text, const std::string& keyName) override;
    void AIChns_AddTypeInfo(const std::string& text, const std::string& keyName) override;
    int DamAi_ChannelParse(int channel, const std::string& text) override;
    void DamAi_ChannelCountSet(uint32_t count) override;
    void DamAi_NtcCountSet(uint32_t count) override;
    int DamAi_NtcDataParse(int table, const wxString& text) override;
    void DamAi_ChannelsBuild() override;
    void DamAi_DefaultParamWrite() override;
    void DamAo_DacFormatClear() override;
    void DamAo_DacFormatAdd(int code, const std::string& name, double lowest, double highest,
                            const std::string& unit) override;
    void DamAo_ChannelsBuild() override;
    int DamDi_CardParse(int card, const wxString& text) override;
    void DamDi_CardCountSet(uint32_t count) override;
    void DamDi_ChannelsBuild() override;
    int DamDo_CardParse(int card, const wxString& text) override;
    void DamDo_CardCountSet(uint32_t count) override;
    void DamDo_ChannelsBuild() override;
    bool DamAi_IsChannelFree(int channel) override;
    bool DamAo_IsChannelFree(int channel) override;
    bool DamDi_IsCardFree(int card) override;
    bool DamDo_IsCardFree(int card) override;
    uint32_t DamAi_ChannelCount() override { return aiCount_; }
    uint32_t DamAo_ChannelCount() override { return aoCount_; }
    uint32_t DamDi_CardCount() override { return diCount_; }
    uint32_t DamDo_CardCount() override { return doCount_; }

private:
    void Record(const wxString& call);

    std::set<int> aiTaken_, diTaken_, doTaken_;
    uint32_t aiCount_ = 0, ntcCount_ = 0, aoCount_ = 0, diCount_ = 0, doCount_ = 0;
};

// The process-wide stand-in that IoTypeModel() answers while no model is installed.
CIoTypeModelStandIn& IoTypeModelStandIn();
