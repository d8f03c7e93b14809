#pragma once

#include <string_view>

#include "core/domains/retirement_income/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// The withholding on retirement allowances and the resident tax collected
// with it, as a book of the built-in document (or the request's text),
// chosen by the payment date. A date no period covers is a DateOutOfRange.
[[nodiscard]] core::Result<LawBook<core::RetirementIncomeParams>> load_retirement_income_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::RetirementIncomeParams> load_retirement_income_params(
    core::LegalDate date) {
  return params_of_day(load_retirement_income_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::RetirementIncomeParams> load_retirement_income_params_from_text(
    std::string_view json, core::LegalDate date) {
  return params_of_day(load_retirement_income_book({.date = date, .text = json}), date);
}

}  // namespace tavro::registry
