/*
 * Gives the transfers one way to the device configuration: an installed object, or else an adapter
 * over the global document and its live parameter image. The adapter keeps no state and looks the
 * document up on each call that needs it, so it follows one that is created or closed in between.
 */
#include "app/online/OnlineConfigDoc.h"

#include <atomic>
#include <cstring>

#include "app/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/image/DevParam.h"

namespace {

class RealConfigDoc : public IOnlineConfigDoc
{
public:
    bool Exists() override { return ConfigDoc_Get() != nullptr; }
    wxString PlcTypeName() override { return ConfigDoc_Get() ? ConfigDoc_PlcTypeName() : wxString(); }
    bool Create(const wxString& type) override { return ConfigDoc_Create(type) != nullptr; }
    void SaveRef() override
    {
        if (ConfigDoc* doc = ConfigDoc_Get())
            doc->SaveRef();
    }
    void RefreshViews() override
    {
        if (ConfigDoc* doc = ConfigDoc_Get())
            doc->RefreshViews();
    }
    bool DeviceIsStarred() override { return DevParam_PdIsStarred(); }
    std::vector<uint8_t> CopyImage() override
    {
        const uint8_t* image = DevParam_LiveImage();
        return std::vector<uint8_t>(image, image + DevParam_ImageBytes);
    }
    void RestoreImage(const std::vector<uint8_t>& image) override
    {
        // An image of another size is ignored and the live one stays, since the copy would
        // otherwise leave it half replaced or run past its end.
        if (image.size() == DevParam_ImageBytes)
            std::memcpy(DevParam_LiveImage(), image.data(), image.size());
    }
    bool LoadPacket(const std::vector<uint8_t>& packet) override
    {
        const uint8_t* hash = DevParam_UploadCheck(packet);
        if (!hash)
            return false;
        g_DevParam_Init_Form_DevHash_Or_DevHashSrc(hash);
        return true;
    }
};

RealConfigDoc g_real;
std::atomic<IOnlineConfigDoc*> g_installed {nullptr};

} // namespace

IOnlineConfigDoc& OnlineConfigDoc()
{
    // Loaded once, so the pointer tested is the pointer used even if another thread installs in
    // between.
    IOnlineConfigDoc* doc = g_installed.load();
    return doc ? *doc : g_real;
}

// Returns the previous object, so a caller can put it back; null brings the real document back.
// Ownership stays with the caller.
IOnlineConfigDoc* InstallOnlineConfigDoc(IOnlineConfigDoc* doc) { return g_installed.exchange(doc); }
