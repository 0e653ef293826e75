// The image byte vectors of a compile, and the process-wide ones download,
// export and firmware packaging read. A compile session writes its own; a
// whole-project compile then publishes them as the process-wide images, which
// stay until the next whole-project compile.
#pragma once

#include "ladder/codegen/ByteBuf.h"

struct CompileImages {
    ByteBuf prgImage;      // program code image
    ByteBuf cPrgImage;     // code image of the C-based core
    ByteBuf constImage;    // constant table
    ByteBuf srcImage;      // source image
    ByteBuf paramImage;    // parameter image
    ByteBuf devParamImage; // device parameter image (its hash)

    void Clear();
};

// The process-wide images of the last whole-project compile; read them on the
// thread that runs the whole-project compiles.
ByteBuf& GetPrgBuf();      // program code image
ByteBuf& GetCPrgBuf();     // code image of the C-based core
ByteBuf& GetConstBuf();    // constant table
ByteBuf& GetSrcBuf();      // source image
ByteBuf& GetParam1Buf();   // parameter image
ByteBuf& GetCfgBufA();     // device parameter image (its hash)
ByteBuf& GetCfgBufB();     // second buffer of the configuration document
ByteBuf& GetDevParamBuf(); // device parameter buffer

// Makes a compile's six images the process-wide ones.
void CompileImages_Publish(const CompileImages& images);
