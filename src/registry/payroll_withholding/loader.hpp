#pragma once

#include <string_view>

#include "core/domains/payroll_withholding/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// The payroll withholding tables in force on `date` (a payment date): the
// index of the periods is read and checked like any document's history, its
// period covering the date names the table document, and that document is
// read, checked against the index (same domain, one period with the index's
// dates) and converted. Only the selected period's tables are read. A date no
// period covers is DateOutOfRange.
[[nodiscard]] core::Result<core::PayrollWithholdingParams> load_payroll_withholding_params(
    core::LegalDate date);

// The same, reading `index_json` in place of the built-in index and
// `tables_json` in place of the built-in table document at `tables_path`
// (the others stay built in).
[[nodiscard]] core::Result<core::PayrollWithholdingParams> load_payroll_withholding_params_from_text(
    std::string_view index_json, std::string_view tables_path, std::string_view tables_json,
    core::LegalDate date);

// The same with the built-in table documents, reading `index_json` only.
[[nodiscard]] core::Result<core::PayrollWithholdingParams> load_payroll_withholding_params_from_index_text(
    std::string_view index_json, core::LegalDate date);

// Every period of the built-in index with the tables its table document
// holds, each table document read and checked as a load reads the one it
// selects, for a law handle; the first fault of any period ends it.
[[nodiscard]] core::Result<LawBook<core::PayrollWithholdingParams>> load_payroll_withholding_book();

// The same, reading `tables_json` in place of the built-in table document at
// `tables_path`.
[[nodiscard]] core::Result<LawBook<core::PayrollWithholdingParams>> load_payroll_withholding_book_from_text(
    std::string_view tables_path, std::string_view tables_json);

}  // namespace tavro::registry
