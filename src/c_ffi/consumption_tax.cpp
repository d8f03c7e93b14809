#include <memory>

#include "c_ffi/frame.hpp"
#include "core/domains/consumption_tax/calculator.hpp"
#include "core/domains/consumption_tax/policy.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

core::Result<core::ConsumptionTaxResult> compute(std::uint64_t amount, core::LegalDate date,
                                                 bool apply_reduced_rate) {
  auto params = registry::load_consumption_tax_params(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  core::ConsumptionTaxContext context{
      .flags = {},
      .policy = std::make_unique<core::StandardConsumptionTaxPolicy>(),
      .amount = amount,
      .date = date,
  };
  if (apply_reduced_rate) {
    context.flags.insert(core::ConsumptionTaxFlag::ApplyReducedRate);
  }
  return core::calculate_consumption_tax(context, *params);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_consumption_tax(uint64_t amount, uint16_t year, uint8_t month,
                                                        uint8_t day, int32_t apply_reduced_rate,
                                                        TavroConsumptionTaxResult* result, char* error_buffer,
                                                        int32_t error_buffer_length) {
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length,
      [&] {
        return compute(amount, core::LegalDate{year, month, day}, apply_reduced_rate != 0);
      },
      [](const core::ConsumptionTaxResult& r, TavroConsumptionTaxResult& out) noexcept {
        out = TavroConsumptionTaxResult{
            .tax_amount = r.tax_amount,
            .amount_with_tax = r.amount_with_tax,
            .amount_without_tax = r.amount_without_tax,
            .applied_rate_numer = r.applied_rate_numer,
            .applied_rate_denom = r.applied_rate_denom,
            .is_reduced_rate = r.is_reduced_rate ? 1U : 0U,
        };
      });
}
