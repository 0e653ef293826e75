// Diagnostic texts of the package tools go to the first of three receiver slots that
// holds a receiver; with none installed they are dropped.
#pragma once

using PkgMsgReceiver = void (*)(const char* text);
constexpr int kPkgMsgSlots = 3;

// Installs (or with nullptr removes) the receiver of slot 0 to 2; other slots are ignored.
void PkgMsg_SetReceiver(int slot, PkgMsgReceiver receiver);
// Hands `text` to the first installed receiver, if any.
void PkgMsg_Emit(const char* text);
