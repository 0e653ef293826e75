// The source image of a project (SrcImage.h) as the controller transfer uses it:
// built from the open project before a download into the shared source buffer, its
// header checked while an upload is under way, and turned back into .dev bytes that
// CLadderDoc::LoadKeepViews loads. Nothing passes through a temporary file.
#pragma once

#include <cstdint>
#include <string>

class CLadderDoc;

// The buffer through which the transfer writes and reads the controller's source
// area (one per process).
std::string& SrcImageBuffer();

// Results of BuildSrcImage.
namespace SrcImageResult {
enum : int {
    Ok = 0,
    NoDocument = -1,
    NotOpen = -2,
    NoImage = -3, // no controller type, packing failed or the image is too large
};
}
// Builds the source image of `doc` into `image` (emptied first).
int BuildSrcImage(CLadderDoc* doc, std::string& image);

class CLadderSrcMrg
{
public:
    explicit CLadderSrcMrg(std::string& buffer) : buffer_(buffer) {}
    virtual ~CLadderSrcMrg() = default;

    // Builds the image of `doc` into the buffer (emptied first). False, with the
    // log line "Ladder Doc is not ok" when there is no open project.
    bool DownLoadPrepare(CLadderDoc* doc);
    // Checks the header at the start of the buffer and remembers its length.
    bool CheckHeader();
    // The length of the last header accepted (0 at first).
    uint32_t GetSrcImageSize() const { return length_; }
    // CheckHeader, then empties the buffer; answers the check (false: the
    // controller holds no source).
    bool ReleaseImage();
    // The .dev bytes of the uploaded image in the buffer: its size must be the
    // header's length and it must end with the trailer.
    bool UnpackUpload(std::string& dev);

private:
    std::string& buffer_;
    uint32_t length_ = 0;
};

// The process-wide manager on SrcImageBuffer().
CLadderSrcMrg& LadderSrcMrg();
