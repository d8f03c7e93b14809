#pragma once

// The taxpayer's facts of a C input record as the core reads them, and the
// deduction lines of a result as C records; shared by the deductions entry
// and the assessment entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/domains/income_tax/deduction/types.hpp"
#include "core/error.hpp"
#include "tavro.h"

namespace tavro::c_ffi {

// A count of persons as the core holds it; above 65535 it is an
// InvalidDeductionInput naming `field`.
[[nodiscard]] core::Result<std::uint16_t> try_count_to_u16(std::uint64_t count, std::string_view field);

// The record's facts: the parts whose has_* flag is zero are left absent and
// their fields unread; the date is copied, not validated (the loader does
// that). The counts are checked in field order and the first too large is
// reported.
[[nodiscard]] core::Result<core::IncomeDeductionContext> to_income_deduction_context(
    const TavroIncomeDeductionInput& input);

inline constexpr std::size_t kIncomeDeductionLineCapacity =
    std::extent_v<decltype(TavroIncomeDeductionResult::lines)>;

// Copies the first min(lines.size(), 8) lines into `target`, each kind as its
// C value (the kind's ordinal plus 1) and each label cut to 63 bytes, and
// answers how many were written. Elements from that count on, and label
// bytes after each NUL, are left as they were.
std::uint32_t write_income_deduction_breakdown(
    std::span<const core::IncomeDeductionLine> lines,
    TavroIncomeDeductionLine (&target)[kIncomeDeductionLineCapacity]) noexcept;

}  // namespace tavro::c_ffi
