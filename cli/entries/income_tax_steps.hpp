#pragma once

// The income tax bracket steps, which the income tax and the assessment
// records both hold.

#include "entries.hpp"

namespace tavro::cli {

[[nodiscard]] Table income_tax_steps(std::string_view key, const TavroIncomeTaxStep (&steps)[8],
                                     std::uint32_t count);

}  // namespace tavro::cli
