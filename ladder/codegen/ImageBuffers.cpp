#include "ladder/codegen/ImageBuffers.h"

namespace {

struct Images {
    ByteBuf prgImage;
    ByteBuf cPrgImage;
    ByteBuf constImage;
    ByteBuf srcImage;
    ByteBuf paramImage;
    ByteBuf devParamImage;
    ByteBuf cfgB;
    ByteBuf devParam;
};

Images& All()
{
    static Images images;
    return images;
}

} // namespace

ByteBuf& GetPrgBuf() { return All().prgImage; }
ByteBuf& GetCPrgBuf() { return All().cPrgImage; }
ByteBuf& GetConstBuf() { return All().constImage; }
ByteBuf& GetSrcBuf() { return All().srcImage; }
ByteBuf& GetParam1Buf() { return All().paramImage; }
ByteBuf& GetCfgBufA() { return All().devParamImage; }
ByteBuf& GetCfgBufB() { return All().cfgB; }
ByteBuf& GetDevParamBuf() { return All().devParam; }
