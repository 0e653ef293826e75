/*
 * Adapts the process-wide configuration document, the live parameter image and the loaded device
 * model to the interfaces through which other subsystems reach them. The adapters keep no document
 * state of their own: they fetch the current document, image or model when called, so opening or
 * releasing a document needs no new installation. Four static adapters are registered by address
 * and unregistered with null. The compiler's view of the live image is installed separately, and
 * cfgMachine_LoadAll runs both installations between setting up the folders and scanning the
 * device series.
 */
#include "config/doc/ConfigDocServices.h"

#include <algorithm>
#include <cstring>

#include "comm/InstallPoints.h"
#include "comm/device/DevParamConfig.h"
#include "comm/link/LinkServices.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProjectConfig.h"

namespace {

// The project's section 0 is the document's compressed configuration image.
class CDocProjectConfig : public IProjectConfig
{
public:
    bool LoadImage(const void* block, size_t size) override
    {
        ConfigDoc* doc = ConfigDoc_Get();
        return doc && doc->LoadImage(block, size);
    }
    // With no document open the answer is true and the block is empty, whereas LoadImage answers
    // false; an empty block therefore does not signal failure.
    bool MakeDeviceImage(std::string& block) override
    {
        ConfigDoc* doc = ConfigDoc_Get();
        block.clear();
        return !doc || doc->MakeDeviceImage(block);
    }
    wxString PlcCoreName() const override { return cfgMachine_FindPlcCore(ConfigDoc_PlcTypeName()); }
};

class CDocProjectStore : public IProjectConfigStore
{
public:
    // The one config_ object stands for whichever document is open, so a pointer handed out
    // earlier serves the next document too; null tells the caller that none is open.
    IProjectConfig* Get() override { return ConfigDoc_Get() ? &config_ : nullptr; }
    IProjectConfig* Create() override { return ConfigDoc_Create(wxString()) ? &config_ : nullptr; }
    void Release() override { ConfigDoc_Release(); }

private:
    CDocProjectConfig config_;
};

class CDocParamConfig : public IDevParamConfig
{
public:
    bool Pages(std::vector<DevParamPage>& out) const override
    {
        out.clear();
        ConfigDoc* doc = ConfigDoc_Get();
        if (!doc)
            return false;
        for (const auto& p : doc->Pages()) {
            DevParamPage page;
            page.id = p->m_BlockId;
            page.noOwnBlock = p->m_SubOnly;
            page.subIds.assign(p->m_SubCat, p->m_SubCat + p->m_SubCatCnt);
            out.push_back(std::move(page));
        }
        return true;
    }
    // Carries the request over to a DevParamOpReq and back. Only the two lengths and the key name
    // are handed back, and they are set even when the operation fails.
    bool Operate(uint8_t* target, DevBlockOpReq& r) override
    {
        DevParamOpReq req(r.id, r.operation, r.buffer, r.piece);
        req.len = r.dataLength;
        req.size = r.expectedLength;
        const bool ok = DevParam_Operate(target, req);
        r.dataLength = req.len;
        r.expectedLength = req.size;
        r.key = DevParam_KeyName(r.id);
        return ok;
    }
    uint32_t TagAreaSize() const override
    {
        return static_cast<uint32_t>(ModelCount::Bounded(cfgMachine_TagHashSize(), DevParamRegion::TagBytes));
    }
    // The clamp comes before the cast because a negative size would turn into a huge unsigned one:
    // -1 would become 4,294,967,295.
    uint32_t CommandAreaSize() const override { return static_cast<uint32_t>(std::max(Comm_Mcmd_Area_size(), 0)); }
    int WholeDownload() const override { return cfgMachine().downAllEn; }
    uint8_t* ParamImage() override { return DevParam_LiveImage(); }
    uint8_t* ReferenceImage() override { return DevParam_RefImage(); }
    wxString KeyName(uint32_t id) const override { return DevParam_KeyName(id); }
    // The error form of an operation is its code with bit 7 set, so operation 6 is looked up as
    // 0x86.
    wxString OpName(uint8_t op, bool error) const override { return DevParam_OpName(error ? op | 0x80 : op); }
    wxString ProductName() const override { return DevParam_PdName(); }
    wxString PlcTypeName() const override { return ConfigDoc_PlcTypeName(); }
};

// The ladder model's question about the document: its type.
class CDocInfo : public IConfigDocInfo
{
public:
    wxString PlcTypeName() const override
    {
        const ConfigDoc* doc = ConfigDoc_Get();
        return doc ? doc->PlcType() : wxString();
    }
};

class CDocKeyText : public IBlockKeyText
{
public:
    wxString MakeKey(uint32_t id) const override
    {
        wxString key;
        DevParam_MakeKey(id, &key);
        return key;
    }
};

// The compiler's view of the live image.
class CDevParamLiveBlocks : public IDevParamImage
{
public:
    // The getters return pointers into the live image, not copies, so a later write to the block
    // shows through them.
    const uint8_t* GetInFilter() override { return At(DevBlk::McuInputFilter); }
    const uint8_t* GetOutFreeze() override { return At(DevBlk::McuOutFreeze); }
    const uint8_t* GetPwd() override { return At(DevBlk::McuPwd); }
    const uint8_t* GetMcu() override { return At(DevBlk::McuMcu); }
    const uint8_t* GetRetentive() override { return At(DevBlk::McuRetentive); }
    void SetInFilter(const uint8_t* b, size_t n) override { Put(DevBlk::McuInputFilter, b, n); }
    void SetOutFreeze(const uint8_t* b, size_t n) override { Put(DevBlk::McuOutFreeze, b, n); }
    void SetPwd(const uint8_t* b, size_t n) override { Put(DevBlk::McuPwd, b, n); }
    void SetRetentive(const uint8_t* b, size_t n) override { Put(DevBlk::McuRetentive, b, n); }
    // The source-form parameter packet of the image.
    int HashBuild(std::vector<unsigned char>& out) override { return DevParamPacket_Build(out); }

private:
    // The id must have a row in the block table, because the row is used without a null test; the
    // same holds for Put.
    static uint8_t* At(uint32_t id) { return DevParam_LiveImage() + DevParam_FindBlock(id)->offset; }
    // A null or empty source leaves the block alone. Longer input is cut at the block's size so
    // that the neighbouring block is not overwritten, and shorter input changes only its first
    // bytes: for a 10-byte block, 18 bytes store 10, and 4 bytes leave the last 6 as they were.
    static void Put(uint32_t id, const uint8_t* bytes, size_t n)
    {
        const DevBlockInfo* b = DevParam_FindBlock(id);
        if (bytes && n)
            std::memcpy(DevParam_LiveImage() + b->offset, bytes, n < b->size ? n : b->size);
    }
};

CDocProjectStore g_store;
CDocParamConfig g_paramConfig;
CDocKeyText g_keyText;
CDocInfo g_info;

} // namespace

void ConfigDoc_InstallServices()
{
    InstallProjectConfigStore(&g_store);
    InstallDevParamConfig(&g_paramConfig);
    InstallBlockKeyText(&g_keyText);
    InstallConfigDocInfo(&g_info);
}

void ConfigDoc_RemoveServices()
{
    InstallProjectConfigStore(nullptr);
    InstallDevParamConfig(nullptr);
    InstallBlockKeyText(nullptr);
    InstallConfigDocInfo(nullptr);
}

void DevParam_InstallLiveImage()
{
    // Built on the first call and kept until the program ends; ConfigDoc_RemoveServices leaves
    // this one installed.
    static CDevParamLiveBlocks live;
    InstallDevParamImage(&live);
}

void cfgMachine_LoadAll()
{
    cfgPath_Init();
    DevParam_InstallLiveImage();
    ConfigDoc_InstallServices();
    DevSeries_Scan();
}
