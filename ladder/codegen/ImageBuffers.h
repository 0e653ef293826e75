// The process-wide image byte vectors the targets write and download, export
// and firmware packaging read. They live until the process ends; a whole-project
// compile empties them first.
#pragma once

#include "ladder/codegen/ByteBuf.h"

ByteBuf& GetPrgBuf();      // program code image
ByteBuf& GetCPrgBuf();     // code image of the C-based core
ByteBuf& GetConstBuf();    // constant table
ByteBuf& GetSrcBuf();      // source image
ByteBuf& GetParam1Buf();   // parameter image
ByteBuf& GetCfgBufA();     // device parameter image (its hash)
ByteBuf& GetCfgBufB();     // second buffer of the configuration document
ByteBuf& GetDevParamBuf(); // device parameter buffer
