#include "core/domains/income_tax/calculator.hpp"

#include <fmt/format.h>

#include "core/domains/income_tax/policy.hpp"
#include "core/types/bracket.hpp"

namespace tavro::core {

namespace {

Result<Amount> reconstruction_tax(const IncomeTaxParams& params, const IncomeTaxPolicy& policy, Amount base) {
  if (!params.reconstruction_tax) {
    return not_applicable(
        "ApplyReconstructionTaxフラグが指定されましたが、パラメータセットに復興特別所得税データが含まれてい"
        "ません");
  }
  return params.reconstruction_tax->rate.apply_in_yen(base, policy.reconstruction_rounding(),
                                                      "reconstruction_tax_rate");
}

}  // namespace

Result<IncomeTaxResult> calculate_income_tax(const IncomeTaxContext& context, const IncomeTaxParams& params) {
  return calculate_income_tax_inner(context.taxable_income, context.date, context.flags, *context.policy,
                                    params);
}

Result<IncomeTaxResult> calculate_income_tax_inner(Amount taxable_income, const LegalDate& date,
                                                   const IncomeTaxFlags& flags, const IncomeTaxPolicy& policy,
                                                   const IncomeTaxParams& params) {
  if (auto valid = date.validate(); !valid) {
    return fail(std::move(valid));
  }
  const RoundingStrategy bracket_rounding = policy.bracket_rounding();

  // No income, no tax: no bracket is looked for and no reconstruction tax
  // is asked about.
  if (taxable_income == 0) {
    return IncomeTaxResult{.steps = {}, .flags = flags};
  }

  const IncomeTaxBracket* bracket =
      first_bracket_covering(params.brackets, taxable_income, &IncomeTaxBracket::income_from,
                             &IncomeTaxBracket::income_to_inclusive);
  if (bracket == nullptr) {
    return not_applicable(
        fmt::format("課税所得金額 {}円 に対応する税率ブラケットが見つかりません", taxable_income));
  }
  auto rounded = bracket->rate.apply_in_yen(taxable_income, bracket_rounding, "income_tax_rate");
  if (!rounded) {
    return fail(std::move(rounded));
  }
  if (*rounded < bracket->deduction) {
    return overflow("base_tax_deduction");
  }
  const Amount base = *rounded - bracket->deduction;

  const bool applied = policy.should_apply_reconstruction_tax(date, flags);
  Amount reconstruction = 0;
  if (applied) {
    auto levied = reconstruction_tax(params, policy, base);
    if (!levied) {
      return fail(std::move(levied));
    }
    reconstruction = *levied;
  }

  const auto sum = checked_add(base, reconstruction);
  if (!sum) {
    return overflow("total_tax");
  }

  IncomeTaxResult result{
      .steps = {},
      .flags = flags,
      .base_tax_amount = base,
      .reconstruction_tax_amount = reconstruction,
      // Tax due is rounded down to whole hundreds of yen; base and
      // reconstruction tax keep their exact values.
      .total_tax_amount = *sum / 100 * 100,
      .reconstruction_tax_applied = applied,
  };
  result.steps.push_back(IncomeTaxStep{
      .label = bracket->label,
      .taxable_income = taxable_income,
      .rate = bracket->rate,
      .deduction = bracket->deduction,
      .tax_amount = base,
  });
  return result;
}

}  // namespace tavro::core
