// The online password of a protected controller: asked for, sent mixed as the
// controller's password block, and once more in the scrambled form the user
// password page stores when the plain block is refused. The typed password is
// never logged, shown or kept; the buffer it passes through is wiped.
#pragma once

#include <cstdint>

class IOnlineFrame;

// Bytes of the buffer the password passes through (byte 0 for the block's key
// index, the password from byte 1 with its zero).
constexpr int kOnlinePasswordBufferLength = 20;

// True when the controller accepted a password. An empty entry or Cancel, and a
// password that is not 8 characters, send nothing and give false.
bool PromptOnlinePassword(IOnlineFrame& frame);

// The buffer the prompt works in; all zero between calls.
const uint8_t* OnlinePasswordBuffer();

// The second attempt sends the password in the scrambled form the user password
// page stores in the controller, through the scramble installed with
// InstallOnlinePasswordScramble (app/InstallPoints.h); without one only the plain
// block is sent.
