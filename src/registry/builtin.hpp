#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "registry/json/value.hpp"

namespace tavro::registry {

// A law document built into the library. Its relative path names it in parse
// errors; nothing is looked up by it.
struct BuiltinDocument {
  std::string_view path;
  json::Source source;

  // The same document with `text` in place of its built-in text, as a
  // loader's text twin reads it (tests of edited documents, fuzzing).
  [[nodiscard]] BuiltinDocument with_text(std::string_view text) const { return {path, {text, false}}; }
};

namespace data {
// The document texts exactly as written in the source tree, each followed in
// memory by zero padding (embed.cmake). Not linked into the library: tests
// edit copies of them, and the benchmarks parse them.
extern const std::string_view consumption_tax_json;
extern const std::string_view withholding_tax_json;
extern const std::string_view income_tax_json;
extern const std::string_view brokerage_fee_json;
extern const std::string_view stamp_tax_json;
extern const std::string_view income_tax_deduction_json;
extern const std::string_view year_end_adjustment_json;
extern const std::string_view payroll_withholding_json;
extern const std::string_view payroll_2020_json;
extern const std::string_view payroll_2026_json;
extern const std::string_view payroll_2027_json;

// What the library parses: the same texts without the whitespace between
// their JSON tokens (tools/compact_json), padded the same way. They read as
// the same values in the same order, so answers and messages are the same.
namespace compact {
extern const std::string_view consumption_tax_json;
extern const std::string_view withholding_tax_json;
extern const std::string_view income_tax_json;
extern const std::string_view brokerage_fee_json;
extern const std::string_view stamp_tax_json;
extern const std::string_view income_tax_deduction_json;
extern const std::string_view year_end_adjustment_json;
extern const std::string_view payroll_withholding_json;
extern const std::string_view payroll_2020_json;
extern const std::string_view payroll_2026_json;
extern const std::string_view payroll_2027_json;
}  // namespace compact
}  // namespace data

inline BuiltinDocument consumption_tax_document() {
  return {"consumption_tax/consumption_tax.json", {data::compact::consumption_tax_json, true}};
}

inline BuiltinDocument withholding_tax_document() {
  return {"withholding_tax/withholding_tax.json", {data::compact::withholding_tax_json, true}};
}

inline BuiltinDocument income_tax_document() {
  return {"income_tax/income_tax.json", {data::compact::income_tax_json, true}};
}

inline BuiltinDocument brokerage_fee_document() {
  return {"real_estate/brokerage_fee.json", {data::compact::brokerage_fee_json, true}};
}

inline BuiltinDocument stamp_tax_document() {
  return {"stamp_tax/stamp_tax.json", {data::compact::stamp_tax_json, true}};
}

inline BuiltinDocument income_tax_deduction_document() {
  return {"income_tax/deductions.json", {data::compact::income_tax_deduction_json, true}};
}

inline BuiltinDocument year_end_adjustment_document() {
  return {"income_tax/year_end_adjustment.json", {data::compact::year_end_adjustment_json, true}};
}

// The periods of the payroll tables and, for each, the document it names.
inline BuiltinDocument payroll_withholding_document() {
  return {"withholding_tax/payroll_withholding.json", {data::compact::payroll_withholding_json, true}};
}

inline std::array<BuiltinDocument, 3> payroll_table_documents() {
  return {{
      {"withholding_tax/payroll_2020.json", {data::compact::payroll_2020_json, true}},
      {"withholding_tax/payroll_2026.json", {data::compact::payroll_2026_json, true}},
      {"withholding_tax/payroll_2027.json", {data::compact::payroll_2027_json, true}},
  }};
}

// The payroll table document at `path`, exactly as the index writes it.
inline std::optional<BuiltinDocument> payroll_table_document(std::string_view path) {
  for (const BuiltinDocument& document : payroll_table_documents()) {
    if (document.path == path) {
      return document;
    }
  }
  return std::nullopt;
}

}  // namespace tavro::registry
