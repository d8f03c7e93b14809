// The floor: what parsing a law document costs with the library's JSON parser
// at its fastest, a fresh parser per call reading the padded text in place,
// and every value visited once.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cases.hpp"
#include "registry/builtin.hpp"

namespace tavro::bench {

namespace {

namespace dom = simdjson::dom;
namespace registry = tavro::registry;

// Each document as the library embeds it and as written in the source tree
// (both padded alike, see embed.cmake).
struct Document {
  std::string_view name;
  registry::BuiltinDocument (*embedded)();
  const std::string_view* as_written;
};

const Document kDocuments[] = {
    {"consumption_tax", registry::consumption_tax_document, &registry::data::consumption_tax_json},
    {"withholding_tax", registry::withholding_tax_document, &registry::data::withholding_tax_json},
    {"income_tax", registry::income_tax_document, &registry::data::income_tax_json},
    {"brokerage_fee", registry::brokerage_fee_document, &registry::data::brokerage_fee_json},
    {"stamp_tax", registry::stamp_tax_document, &registry::data::stamp_tax_json},
    {"income_deductions", registry::income_tax_deduction_document,
     &registry::data::income_tax_deduction_json},
    {"year_end_adjustment", registry::year_end_adjustment_document,
     &registry::data::year_end_adjustment_json},
    {"payroll_withholding", registry::payroll_withholding_document,
     &registry::data::payroll_withholding_json},
    {"payroll_2026", [] { return *registry::payroll_table_document("withholding_tax/payroll_2026.json"); },
     &registry::data::payroll_2026_json},
};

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

std::string_view document_text(std::string_view document, Text text) {
  for (const Document& d : kDocuments) {
    if (d.name == document) {
      return text == Text::Embedded ? d.embedded().source.text : *d.as_written;
    }
  }
  std::abort();
}

std::string_view document_text_at(std::string_view path, Text text) {
  for (const Document& d : kDocuments) {
    if (d.embedded().path == path) {
      return text == Text::Embedded ? d.embedded().source.text : *d.as_written;
    }
  }
  // Any other document of the list: an entry's own floor needs no line here.
  const auto embedded = registry::builtin_documents();
  const auto as_written = registry::builtin_documents_as_written();
  for (std::size_t i = 0; i < embedded.size(); ++i) {
    if (embedded[i].path == path) {
      return (text == Text::Embedded ? embedded[i] : as_written[i]).source.text;
    }
  }
  std::abort();
}

std::int32_t parse_and_walk(std::span<const std::string_view> texts) {
  std::uint64_t sum = 0;
  for (std::string_view text : texts) {
    dom::parser parser;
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
