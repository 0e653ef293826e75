/*
 * Packs an open project into a source image for transfer, and checks or unpacks an image that has
 * arrived. BuildSrcImage fills the caller's string, while CLadderSrcMrg works on a buffer it
 * refers to but does not own. UnpackUpload therefore has to run before ReleaseImage empties that
 * buffer.
 */
#include "ladder/doc/LadderSrcMrg.h"

#include <wx/log.h>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/files/SrcImage.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"

std::string& SrcImageBuffer()
{
    static std::string buffer;
    return buffer;
}

CLadderSrcMrg& LadderSrcMrg()
{
    static CLadderSrcMrg manager(SrcImageBuffer());
    return manager;
}

int BuildSrcImage(CLadderDoc* doc, std::string& image)
{
    image.clear();
    if (!doc)
        return SrcImageResult::NoDocument;
    if (!doc->IsOpen())
        return SrcImageResult::NotOpen;
    std::string dev;
    // Type numbers from PlcModule_IdNotSet upwards count as no controller and are refused before
    // anything is packed.
    if (doc->GetPlcType() >= static_cast<uint32_t>(PlcModule_IdNotSet()) || !doc->PackV5(dev) ||
        !SrcImage_Build(dev.data(), dev.size(), image))
        return SrcImageResult::NoImage;
    return SrcImageResult::Ok;
}

bool CLadderSrcMrg::DownLoadPrepare(CLadderDoc* doc)
{
    buffer_.clear();
    if (!doc || !doc->IsOpen()) {
        wxLogInfo("Ladder Doc is not ok");
        return false;
    }
    std::string dev;
    return doc->PackV5(dev) && SrcImage_Build(dev.data(), dev.size(), buffer_);
}

bool CLadderSrcMrg::CheckHeader()
{
    const uint32_t length = SrcImageHeaderLength(buffer_.data(), buffer_.size());
    if (length == 0)
        return false;
    // A failed check leaves the last accepted length in place.
    length_ = length;
    return true;
}

bool CLadderSrcMrg::ReleaseImage()
{
    const bool ok = CheckHeader();
    // The swap gives the memory back, which clear() may keep.
    std::string().swap(buffer_);
    return ok;
}

bool CLadderSrcMrg::UnpackUpload(std::string& dev)
{
    return CheckHeader() && SrcImage_Unpack(buffer_.data(), buffer_.size(), dev);
}
