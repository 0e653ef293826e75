/*
 * Supplies the store through which project files reach the device configuration. Until another
 * store is installed, a built-in one holds section 0 as opaque bytes and hands the same bytes back
 * on saving.
 */
#include "ladder/doc/ProjectConfig.h"

#include <memory>

#include "ladder/InstallPoints.h"
#include "support/pack/LadderBlock.h"

namespace {

// Section 0 kept as it was read: the block must unpack, and is written back whole.
class CCarriedConfig : public IProjectConfig
{
public:
    bool LoadImage(const void* block, size_t size) override
    {
        // The unpacked text is only a validity test and is dropped. A block that fails it leaves
        // the bytes held before untouched.
        std::string plain;
        if (!UnpackCfgBlock(block, size, plain))
            return false;
        LadderBlockHeader header;
        header.Read(block, size);
        // Keeps the header plus the packed length it states, so bytes trailing the block are not
        // carried into the next save.
        block_.assign(static_cast<const char*>(block), LadderBlockHeader::kSize + header.packedLength);
        return true;
    }
    bool MakeDeviceImage(std::string& block) override
    {
        block = block_;
        return true;
    }
    wxString PlcCoreName() const override { return wxString(); }

private:
    std::string block_;
};

class CCarriedConfigStore : public IProjectConfigStore
{
public:
    IProjectConfig* Get() override { return config_.get(); }
    IProjectConfig* Create() override
    {
        if (!config_)
            config_ = std::make_unique<CCarriedConfig>();
        return config_.get();
    }
    void Release() override { config_.reset(); }

private:
    std::unique_ptr<CCarriedConfig> config_;
};

CCarriedConfigStore g_carried;
IProjectConfigStore* g_store = nullptr;

} // namespace

// Passing null brings the built-in store back; a null result means it was the one in use. The
// store is not owned here.
IProjectConfigStore* InstallProjectConfigStore(IProjectConfigStore* store)
{
    IProjectConfigStore* previous = g_store;
    g_store = store;
    return previous;
}

IProjectConfigStore& ProjectConfig_Store()
{
    return g_store ? *g_store : g_carried;
}
