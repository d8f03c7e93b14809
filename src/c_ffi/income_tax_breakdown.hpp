#pragma once

// The bracket steps of an income tax result as C records, shared by every
// entry that reports them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "c_ffi/frame.hpp"
#include "core/domains/income_tax/calculator.hpp"
#include "tavro.h"

namespace tavro::c_ffi {

inline constexpr std::size_t kIncomeTaxStepCapacity = std::extent_v<decltype(TavroIncomeTaxResult::steps)>;

// Copies the first min(steps.size(), 8) steps into `target`, labels cut to
// 63 bytes, and answers how many were written. Elements from that count on,
// and label bytes after each NUL, are left as they were.
// Inline: an income tax call is little more than this copy.
inline std::uint32_t write_income_tax_breakdown(
    std::span<const core::IncomeTaxStep> steps,
    TavroIncomeTaxStep (&target)[kIncomeTaxStepCapacity]) noexcept {
  return write_steps(steps, target, [](const core::IncomeTaxStep& step, TavroIncomeTaxStep& out) noexcept {
    copy_label(step.label, out.label);
    out.taxable_income = step.taxable_income;
    out.rate_numer = step.rate.numer;
    out.rate_denom = step.rate.denom;
    out.deduction = step.deduction;
    out.tax_amount = step.tax_amount;
  });
}

}  // namespace tavro::c_ffi
