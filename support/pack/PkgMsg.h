// Diagnostic texts of the package tools go to the first of three receiver slots that
// holds a receiver; with none installed they are dropped.
#pragma once

using PkgMsgReceiver = void (*)(const char* text);
constexpr int kPkgMsgSlots = 3;

// Receivers are installed with InstallPkgMsgReceiver (support/InstallPoints.h).
// Hands `text` to the first installed receiver, if any.
void PkgMsg_Emit(const char* text);
