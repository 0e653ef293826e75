// The bytes of the two ladder clipboard formats: one element as the project
// stream writes it, and rungs as a little-endian 32-bit count followed by the
// rung records. Pasted bytes come from any program, so every count, length,
// type and operand is checked before anything reaches the block.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CElement;
class CNetworkList;
class CRung;

bool LadderClip_EncodeElement(const CElement& element, std::string& out);
bool LadderClip_EncodeRungs(const std::vector<CRung*>& rungs, std::string& out);

// Reads one element into `into` (a cell of a row): false, and `into` left to
// be thrown away, for bytes that do not hold exactly one element of a type a
// cell may take (FREE, HLINE or an instruction).
bool LadderClip_DecodeElement(const std::string& data, CElement& into);

// Reads the rungs as new rungs of `owner` (not inserted): false, and nothing
// in `out`, unless the bytes hold exactly the count of well-formed rungs.
bool LadderClip_DecodeRungs(const std::string& data, CNetworkList* owner, std::vector<std::unique_ptr<CRung>>& out);
