// The controller family's greeting (control sub-code 1): marker bytes, letters
// and the two combinations. Defined once here for the request builder, the reply
// check and the controller simulator of the tests.
//
// Request PDU: 0x45 0x01 MarkerA MarkerB L1 L2 CheckByte(L1, L2)
// Answer PDU:  0x45 0x01 Kind Mode AnswerByte(CheckByte, L1)
#pragma once

#include <cstdint>

constexpr uint8_t Handshake_MarkerA = 0x4B;   // 'K'
constexpr uint8_t Handshake_MarkerB = 0x56;   // 'V'
// First answer letter of a controller that takes the link ('K' itself also means mode 0).
constexpr uint8_t Handshake_AcceptKind = 'K';
// First answer letter of the second kind (a controller behind a gateway).
constexpr uint8_t Handshake_GatewayKind = 'G';

// Letter that announces link mode 0..4; 0 for another mode.
uint8_t Handshake_ModeLetter(int mode);
// Link mode a second answer letter announces; -1 for an unknown letter.
int Handshake_ModeOfLetter(uint8_t letter);
// Check byte the request carries for its two letters.
uint8_t Handshake_CheckByte(uint8_t letter1, uint8_t letter2);
// Answer byte a genuine controller returns for a request's check byte and first letter.
uint8_t Handshake_AnswerByte(uint8_t check, uint8_t letter1);
