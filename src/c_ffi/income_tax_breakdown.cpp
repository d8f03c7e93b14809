#include "c_ffi/income_tax_breakdown.hpp"

#include <algorithm>

#include "c_ffi/frame.hpp"

namespace tavro::c_ffi {

std::uint32_t write_income_tax_breakdown(std::span<const core::IncomeTaxStep> steps,
                                         TavroIncomeTaxStep (&target)[kIncomeTaxStepCapacity]) noexcept {
  const std::size_t n = std::min(steps.size(), kIncomeTaxStepCapacity);
  for (std::size_t i = 0; i < n; ++i) {
    const core::IncomeTaxStep& step = steps[i];
    TavroIncomeTaxStep& out = target[i];
    copy_label(step.label, out.label);
    out.taxable_income = step.taxable_income;
    out.rate_numer = step.rate.numer;
    out.rate_denom = step.rate.denom;
    out.deduction = step.deduction;
    out.tax_amount = step.tax_amount;
  }
  return static_cast<std::uint32_t>(n);
}

}  // namespace tavro::c_ffi
