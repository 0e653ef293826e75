/*
 * Keeps the process-wide images in one static structure and hands out references into it.
 * Publishing copies a compile's six images over the previous ones and leaves the second
 * configuration buffer and the device parameter buffer untouched.
 */
#include "ladder/codegen/ImageBuffers.h"

#include <mutex>

namespace {

struct Images {
    CompileImages compiled;
    ByteBuf cfgB;
    ByteBuf devParam;
};

Images& All()
{
    static Images images;
    return images;
}

} // namespace

void CompileImages::Clear()
{
    for (ByteBuf* image : {&prgImage, &cPrgImage, &constImage, &srcImage, &paramImage, &devParamImage})
        image->clear();
}

ByteBuf& GetPrgBuf() { return All().compiled.prgImage; }
ByteBuf& GetCPrgBuf() { return All().compiled.cPrgImage; }
ByteBuf& GetConstBuf() { return All().compiled.constImage; }
ByteBuf& GetSrcBuf() { return All().compiled.srcImage; }
ByteBuf& GetParam1Buf() { return All().compiled.paramImage; }
ByteBuf& GetCfgBufA() { return All().compiled.devParamImage; }
ByteBuf& GetCfgBufB() { return All().cfgB; }
ByteBuf& GetDevParamBuf() { return All().devParam; }

void CompileImages_Publish(const CompileImages& images)
{
    // Two compiles that finish at once publish one after the other.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    // Assigns into the existing vectors: references from the accessors stay valid, but pointers
    // into their bytes may not.
    All().compiled = images;
}
