#pragma once

#include <optional>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "core/error.hpp"
#include "registry/stamp_tax/schema.hpp"

namespace tavro::registry {

// The documents of the period in force, in ascending byte order of their keys
// (of a key given twice only the later member): each checked (its key, charge
// mode, amount usage, brackets, special rules, then whether the charge mode
// and the amount usage fit the amounts given) and, where `wanted` is none or
// its code, copied into the parameters. The first fault ends the conversion.
[[nodiscard]] core::Result<core::StampTaxParams> convert_documents(
    const stamp_tax::StampTaxHistoryEntry& period, std::optional<core::StampTaxDocumentCode> wanted);

}  // namespace tavro::registry
