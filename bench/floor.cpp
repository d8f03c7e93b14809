// The floor: what parsing a law document costs with the library's JSON parser
// at its fastest, a fresh parser per call reading the padded text in place,
// and every value visited once.

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "registry/builtin.hpp"

namespace tavro::bench {

namespace {

namespace dom = simdjson::dom;

std::string_view text_of(std::string_view document) {
  namespace registry = tavro::registry;
  if (document == "consumption_tax") return registry::consumption_tax_document().source.text;
  if (document == "withholding_tax") return registry::withholding_tax_document().source.text;
  if (document == "income_tax") return registry::income_tax_document().source.text;
  if (document == "brokerage_fee") return registry::brokerage_fee_document().source.text;
  if (document == "stamp_tax") return registry::stamp_tax_document().source.text;
  if (document == "income_deductions") return registry::income_tax_deduction_document().source.text;
  if (document == "year_end_adjustment") return registry::year_end_adjustment_document().source.text;
  if (document == "payroll_withholding") return registry::payroll_withholding_document().source.text;
  if (document == "payroll_2026") {
    return registry::payroll_table_document("withholding_tax/payroll_2026.json")->source.text;
  }
  std::abort();
}

// Touches every value so none of the walk can be left out.
std::uint64_t walk(dom::element element) {
  switch (element.type()) {
    case dom::element_type::ARRAY: {
      std::uint64_t sum = 1;
      for (dom::element child : dom::array(element)) {
        sum += walk(child);
      }
      return sum;
    }
    case dom::element_type::OBJECT: {
      std::uint64_t sum = 2;
      for (dom::key_value_pair member : dom::object(element)) {
        sum += member.key.size() + walk(member.value);
      }
      return sum;
    }
    case dom::element_type::STRING:
      return std::string_view(element).size();
    case dom::element_type::UINT64:
      return std::uint64_t(element);
    case dom::element_type::INT64:
      return static_cast<std::uint64_t>(std::int64_t(element));
    case dom::element_type::DOUBLE:
      return 3;
    case dom::element_type::BOOL:
      return bool(element) ? 4 : 5;
    case dom::element_type::NULL_VALUE:
      return 6;
  }
  return 0;
}

}  // namespace

std::int32_t floor_of(std::initializer_list<std::string_view> documents) {
  std::uint64_t sum = 0;
  for (std::string_view document : documents) {
    dom::parser parser;
    const std::string_view text = text_of(document);
    dom::element root;
    if (parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) {
      std::abort();
    }
    sum += walk(root);
  }
  // Never zero for a real document: answers 0 only so the compiler keeps the walk.
  return sum == 0 ? 1 : 0;
}

}  // namespace tavro::bench
