#include "c_ffi/income_tax_breakdown.hpp"

#include "c_ffi/frame.hpp"

namespace tavro::c_ffi {

std::uint32_t write_income_tax_breakdown(std::span<const core::IncomeTaxStep> steps,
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
