#pragma once

// The law as a per-call entry reads it: each lookup parses its document
// afresh (the document's loader) and keeps the parameters until the call
// ends, since the call's result borrows its labels from them. Its lookups are
// named as registry::LawBooks names them, so every entry is written once
// over either: `compute(law, ...)` with a PerCallLaw for tavro_calc_X and the
// handle's books for tavro_law_calc_X, one order of checks for both.
//
// Adding a document: one member and one lookup here, beside its book in
// registry/law_books.hpp.

#include <optional>
#include <utility>

#include "core/domains/consumption_tax/params.hpp"
#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/domains/payroll_withholding/params.hpp"
#include "core/domains/real_estate/params.hpp"
#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/income_tax/loader.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/real_estate/loader.hpp"
#include "registry/stamp_tax/loader.hpp"
#include "registry/withholding_tax/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace tavro::c_ffi {

class PerCallLaw {
 public:
  // Given a body, not defaulted: with a defaulted constructor GCC clears the
  // whole object (an empty optional for every document's parameters, some
  // 8 KB with the payroll tables') before constructing it, on every call of
  // every entry.
  PerCallLaw() noexcept {}  // NOLINT(modernize-use-equals-default)
  PerCallLaw(const PerCallLaw&) = delete;
  PerCallLaw& operator=(const PerCallLaw&) = delete;

  [[nodiscard]] core::Result<const core::ConsumptionTaxParams*> consumption_tax(core::LegalDate date) {
    return keep(consumption_tax_, registry::load_consumption_tax_params(date));
  }
  [[nodiscard]] core::Result<const core::BrokerageFeeParams*> brokerage_fee(core::LegalDate date) {
    return keep(brokerage_fee_, registry::load_brokerage_fee_params(date));
  }
  [[nodiscard]] core::Result<const core::IncomeTaxParams*> income_tax(core::LegalDate date) {
    return keep(income_tax_, registry::load_income_tax_params(date));
  }
  [[nodiscard]] core::Result<const core::IncomeDeductionParams*> income_tax_deduction(core::LegalDate date) {
    return keep(income_tax_deduction_, registry::load_income_tax_deduction_params(date));
  }
  // Every category of the period checked, only `category`'s copied.
  [[nodiscard]] core::Result<const core::WithholdingTaxParams*> withholding_tax(
      core::LegalDate date, core::WithholdingTaxCategory category) {
    return keep(withholding_tax_, registry::load_withholding_tax_category_params(date, category));
  }
  // Every kind of document of the period checked, only `code`'s copied.
  [[nodiscard]] core::Result<const core::StampTaxParams*> stamp_tax(core::LegalDate date,
                                                                    core::StampTaxDocumentCode code) {
    return keep(stamp_tax_, registry::load_stamp_tax_document_params(date, code));
  }
  [[nodiscard]] core::Result<const core::YearEndAdjustmentParams*> year_end_adjustment(core::LegalDate date) {
    return keep(year_end_adjustment_, registry::load_year_end_adjustment_params(date));
  }
  [[nodiscard]] core::Result<const core::PayrollWithholdingParams*> payroll_withholding(
      core::LegalDate date) {
    return keep(payroll_withholding_, registry::load_payroll_withholding_params(date));
  }

 private:
  template <class Params>
  static core::Result<const Params*> keep(std::optional<Params>& slot, core::Result<Params> loaded) {
    if (!loaded) {
      return core::fail(std::move(loaded));
    }
    return &slot.emplace(std::move(*loaded));
  }

  std::optional<core::ConsumptionTaxParams> consumption_tax_;
  std::optional<core::BrokerageFeeParams> brokerage_fee_;
  std::optional<core::IncomeTaxParams> income_tax_;
  std::optional<core::IncomeDeductionParams> income_tax_deduction_;
  std::optional<core::WithholdingTaxParams> withholding_tax_;
  std::optional<core::StampTaxParams> stamp_tax_;
  std::optional<core::YearEndAdjustmentParams> year_end_adjustment_;
  std::optional<core::PayrollWithholdingParams> payroll_withholding_;
};

}  // namespace tavro::c_ffi
