// Controller models the tests run against, by model number.
#pragma once

namespace testutil {

inline constexpr int kM20Model = 8; // KV-M20, byte code

} // namespace testutil
