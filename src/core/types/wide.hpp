#pragma once

namespace tavro::core {

// Unsigned 128 bits: room for the product of two amounts, so that a
// computation is exact before its result is checked against 64 bits.
__extension__ typedef unsigned __int128 Wide;

}  // namespace tavro::core
