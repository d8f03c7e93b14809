#pragma once

#include <optional>
#include <string_view>

#include "core/domains/payroll_withholding/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// A text that stands in for the built-in payroll table document at `path`
// (the others stay built in).
struct PayrollTablesText {
  std::string_view path;
  std::string_view text;
};

// The payroll withholding tables, as a book of the built-in index of
// periods (or the request's text) and the table documents it names: the
// index is read and checked like any document's history, and each converted
// period (the one covering the date, a payment date, for a book of one
// date; every period otherwise) has its table document read, checked
// against the index (same domain, one period with the index's dates) and
// converted, so that a book of one date reads one table document only. A
// date no period covers is DateOutOfRange.
[[nodiscard]] core::Result<LawBook<core::PayrollWithholdingParams>> load_payroll_withholding_book(
    const BookRequest& request = {}, std::optional<PayrollTablesText> tables = std::nullopt);

// The tables in force on `date`, from the built-in documents.
[[nodiscard]] inline core::Result<core::PayrollWithholdingParams> load_payroll_withholding_params(
    core::LegalDate date) {
  return params_of_day(load_payroll_withholding_book({.date = date}), date);
}

// The same, reading `index_json` in place of the built-in index and
// `tables_json` in place of the built-in table document at `tables_path`
// (the others stay built in).
[[nodiscard]] inline core::Result<core::PayrollWithholdingParams> load_payroll_withholding_params_from_text(
    std::string_view index_json, std::string_view tables_path, std::string_view tables_json,
    core::LegalDate date) {
  return params_of_day(load_payroll_withholding_book({.date = date, .text = index_json},
                                                     PayrollTablesText{tables_path, tables_json}),
                       date);
}

// The same with the built-in table documents, reading `index_json` only.
[[nodiscard]] inline core::Result<core::PayrollWithholdingParams>
load_payroll_withholding_params_from_index_text(std::string_view index_json, core::LegalDate date) {
  return params_of_day(load_payroll_withholding_book({.date = date, .text = index_json}), date);
}

}  // namespace tavro::registry

namespace tavro::registry {

// The daily table (日額表) of each period, as a book of the built-in index
// of the periods that have one (or the request's text) and the daily table
// documents it names, read and checked as the payroll tables are (above).
// Never read by the salary and bonus calls. A date no period covers is a
// DateOutOfRange.
[[nodiscard]] core::Result<LawBook<core::DailyWithholdingParams>> load_daily_withholding_book(
    const BookRequest& request = {}, std::optional<PayrollTablesText> tables = std::nullopt);

[[nodiscard]] inline core::Result<core::DailyWithholdingParams> load_daily_withholding_params(
    core::LegalDate date) {
  return params_of_day(load_daily_withholding_book({.date = date}), date);
}

// The same, reading `index_json` in place of the built-in index and
// `tables_json` in place of the built-in daily table document at
// `tables_path` (the others stay built in).
[[nodiscard]] inline core::Result<core::DailyWithholdingParams> load_daily_withholding_params_from_text(
    std::string_view index_json, std::string_view tables_path, std::string_view tables_json,
    core::LegalDate date) {
  return params_of_day(load_daily_withholding_book({.date = date, .text = index_json},
                                                   PayrollTablesText{tables_path, tables_json}),
                       date);
}

// The same with the built-in daily table documents, reading `index_json` only.
[[nodiscard]] inline core::Result<core::DailyWithholdingParams> load_daily_withholding_params_from_index_text(
    std::string_view index_json, core::LegalDate date) {
  return params_of_day(load_daily_withholding_book({.date = date, .text = index_json}), date);
}

}  // namespace tavro::registry
