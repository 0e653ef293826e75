// The I/O module type model that the base I/O reader of a device model drives:
// the sensor catalogue, the analogue input channels and NTC tables, and the
// analogue output formats and channels and the digital input and output cards.
#pragma once

#include "config/doc/model/IoTypeModel.h"

class CDamIoModel : public IIoTypeModel
{
public:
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
    uint32_t DamAi_ChannelCount() override;
    uint32_t DamAo_ChannelCount() override;
    uint32_t DamDi_CardCount() override;
    uint32_t DamDo_CardCount() override;
};

// The process-wide model.
CDamIoModel& DamIoModel();
// Installs it as the model the base I/O reader and the categories use.
void DamIoModel_Install();
