#pragma once

// Every built-in law document, checked and converted once: what a law handle
// holds. Each lookup answers for a date exactly what the document's loader
// answers, without reading the document again.
//
// Adding a document: its book as a member, its lookup beside the others
// (named as the per-call side names it, c_ffi/per_call_law.hpp), and one
// line in open_law_books.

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
#include "registry/law_book.hpp"

namespace tavro::registry {

class LawBooks {
 public:
  [[nodiscard]] Lookup<core::ConsumptionTaxParams> consumption_tax(core::LegalDate date) const {
    return consumption_tax_.at(date);
  }
  // With the consumption tax of the same date.
  [[nodiscard]] Lookup<core::BrokerageFeeParams> brokerage_fee(core::LegalDate date) const {
    return brokerage_fee_.at(date);
  }
  [[nodiscard]] Lookup<core::IncomeTaxParams> income_tax(core::LegalDate date) const {
    return income_tax_.at(date);
  }
  [[nodiscard]] Lookup<core::IncomeDeductionParams> income_tax_deduction(core::LegalDate date) const {
    return income_tax_deduction_.at(date);
  }
  // Every category of the period; a call reads only the first of `category`.
  [[nodiscard]] Lookup<core::WithholdingTaxParams> withholding_tax(
      core::LegalDate date, core::WithholdingTaxCategory /*category*/) const {
    return withholding_tax_.at(date);
  }
  // Every kind of document of the period; a call reads only `code`'s.
  [[nodiscard]] Lookup<core::StampTaxParams> stamp_tax(core::LegalDate date,
                                                       core::StampTaxDocumentCode /*code*/) const {
    return stamp_tax_.at(date);
  }
  [[nodiscard]] Lookup<core::YearEndAdjustmentParams> year_end_adjustment(core::LegalDate date) const {
    return year_end_adjustment_.at(date);
  }
  // The tables of the period of the payment date, from the table document
  // the index names for it.
  [[nodiscard]] Lookup<core::PayrollWithholdingParams> payroll_withholding(core::LegalDate date) const {
    return payroll_withholding_.at(date);
  }

 private:
  friend core::Result<LawBooks> open_law_books();

  LawBooks(LawBook<core::ConsumptionTaxParams> consumption_tax,
           LawBook<core::BrokerageFeeParams> brokerage_fee, LawBook<core::IncomeTaxParams> income_tax,
           LawBook<core::IncomeDeductionParams> income_tax_deduction,
           LawBook<core::WithholdingTaxParams> withholding_tax, LawBook<core::StampTaxParams> stamp_tax,
           LawBook<core::YearEndAdjustmentParams> year_end_adjustment,
           LawBook<core::PayrollWithholdingParams> payroll_withholding)
      : consumption_tax_(std::move(consumption_tax)),
        brokerage_fee_(std::move(brokerage_fee)),
        income_tax_(std::move(income_tax)),
        income_tax_deduction_(std::move(income_tax_deduction)),
        withholding_tax_(std::move(withholding_tax)),
        stamp_tax_(std::move(stamp_tax)),
        year_end_adjustment_(std::move(year_end_adjustment)),
        payroll_withholding_(std::move(payroll_withholding)) {}

  LawBook<core::ConsumptionTaxParams> consumption_tax_;
  LawBook<core::BrokerageFeeParams> brokerage_fee_;
  LawBook<core::IncomeTaxParams> income_tax_;
  LawBook<core::IncomeDeductionParams> income_tax_deduction_;
  LawBook<core::WithholdingTaxParams> withholding_tax_;
  LawBook<core::StampTaxParams> stamp_tax_;
  LawBook<core::YearEndAdjustmentParams> year_end_adjustment_;
  LawBook<core::PayrollWithholdingParams> payroll_withholding_;
};

// Parses every built-in document once, runs every check its loader runs and
// converts every period. The documents are opened in this order, and the
// first fault of the first faulty one is the answer, with the text a call
// that reads that document would give: consumption tax, brokerage fee,
// income tax, income deductions, withholding tax, stamp tax, year-end
// adjustment, payroll withholding (its index, then the table documents of
// its periods in order).
[[nodiscard]] core::Result<LawBooks> open_law_books();

}  // namespace tavro::registry
