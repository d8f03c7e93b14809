#pragma once

// The bracket steps of an income tax result as C records, shared by every
// entry that reports them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "core/domains/income_tax/calculator.hpp"
#include "tavro.h"

namespace tavro::c_ffi {

inline constexpr std::size_t kIncomeTaxStepCapacity = std::extent_v<decltype(TavroIncomeTaxResult::steps)>;

// Copies the first min(steps.size(), 8) steps into `target`, labels cut to
// 63 bytes, and answers how many were written. Elements from that count on,
// and label bytes after each NUL, are left as they were.
std::uint32_t write_income_tax_breakdown(std::span<const core::IncomeTaxStep> steps,
                                         TavroIncomeTaxStep (&target)[kIncomeTaxStepCapacity]) noexcept;

}  // namespace tavro::c_ffi
