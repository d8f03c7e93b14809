#pragma once

// The law handle of tavro_law_open: every built-in document checked and
// converted once, immutable until tavro_law_close. The C header declares the
// type opaque; only the C interface sees inside.

#include "registry/law_books.hpp"
#include "tavro.h"

struct TavroLaw {
  tavro::registry::LawBooks books;
};
