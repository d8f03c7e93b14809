// The library embeds its law documents without the whitespace between their
// JSON tokens. Each must read as exactly the same values in the same order as
// the document as written, and an edited document must fail with exactly the
// same message in either form.

#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compact_json.hpp"
#include "core/types/date.hpp"
#include "json_tree.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/income_tax/loader.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/real_estate/loader.hpp"
#include "registry/stamp_tax/loader.hpp"
#include "registry/withholding_tax/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace {

using namespace registry_test;
using tavro::test::first_difference;
using tavro::tools::compact_json;
namespace dom = simdjson::dom;
namespace registry = tavro::registry;
namespace data = tavro::registry::data;

std::optional<std::string> difference_between(std::string_view a, std::string_view b) {
  dom::parser left;
  dom::parser right;
  dom::element a_root;
  dom::element b_root;
  if (left.parse(a.data(), a.size()).get(a_root) != simdjson::SUCCESS ||
      right.parse(b.data(), b.size()).get(b_root) != simdjson::SUCCESS) {
    return "not JSON";
  }
  return first_difference(a_root, b_root);
}

TEST(CompactDocuments, ReadAsTheSameValuesInTheSameOrderAsWritten) {
  // Every document of the one list, embedded and as written, in its order.
  const auto embedded_documents = registry::builtin_documents();
  const auto written_documents = registry::builtin_documents_as_written();
  for (std::size_t i = 0; i < embedded_documents.size(); ++i) {
    const registry::BuiltinDocument& d = embedded_documents[i];
    SCOPED_TRACE(d.path);
    ASSERT_EQ(written_documents[i].path, d.path);
    const std::string_view embedded = d.source.text;
    const std::string_view as_written = written_documents[i].source.text;
    EXPECT_EQ(difference_between(as_written, embedded), std::nullopt);
    // What the build step makes of the source, and smaller than it.
    const auto compact = compact_json(as_written);
    ASSERT_TRUE(compact.has_value()) << compact.error().reason;
    EXPECT_EQ(embedded, *compact);
    EXPECT_LT(embedded.size(), as_written.size());
  }
}

// The comparison above finds what would differ.
TEST(CompactDocuments, TheComparisonFindsEveryKindOfDifference) {
  struct Case {
    std::string_view a;
    std::string_view b;
    std::string_view difference;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", "$: member 0 has keys `a` and `b`"},
      {R"({"a": 1, "a": 1})", R"({"a": 1})", "$: member 1 present in one only"},
      {R"({"a": [1, 2]})", R"({"a": [1]})", "$.a[1]: present in one only"},
      {R"([1])", R"([1.0])", "$[0]: types differ"},
      {R"([1.5])", R"([1.25])", "$[0]: numbers differ"},
      {R"([-1])", R"([-2])", "$[0]: numbers differ"},
      {R"(["a "])", R"(["a"])", "$[0]: strings differ"},
      {R"([true])", R"([false])", "$[0]: booleans differ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(difference_between(c.a, c.b), c.difference) << c.a << " against " << c.b;
  }
  EXPECT_EQ(difference_between(R"({"a": [1, -2, 1.5, "x", null, true, {}]})",
                               R"({"a":[1,-2,1.5,"x",null,true,{}]})"),
            std::nullopt);
}

constexpr tavro::core::LegalDate kDate{2024, 4, 1};

struct Edited {
  const char* label;
  std::function<std::string(std::string_view)> load;  // the rendered outcome of the loader's text twin
  std::string text;
};

TEST(CompactDocuments, AnEditedDocumentFailsWithTheSameMessageCompacted) {
  const auto consumption_tax = [](std::string_view text) {
    return failure(registry::load_consumption_tax_params_from_text(text, kDate));
  };
  const auto withholding_tax = [](std::string_view text) {
    return failure(registry::load_withholding_tax_params_from_text(text, kDate));
  };
  const auto income_tax = [](std::string_view text) {
    return failure(registry::load_income_tax_params_from_text(text, kDate));
  };
  const auto brokerage_fee = [](std::string_view text) {
    return failure(registry::load_brokerage_fee_params_from_text(text, kDate));
  };
  const auto stamp_tax = [](std::string_view text) {
    return failure(registry::load_stamp_tax_params_from_text(text, kDate));
  };
  const auto deductions = [](std::string_view text) {
    return failure(registry::load_income_tax_deduction_params_from_text(text, kDate));
  };
  const auto year_end_adjustment = [](std::string_view text) {
    return failure(registry::load_year_end_adjustment_params_from_text(text, {2025, 12, 31}));
  };
  const std::string consumption(data::consumption_tax_json);
  const std::string until = R"("effective_until": "1997-03-31")";
  const Edited cases[] = {
      {"zero denominator", consumption_tax, edit(consumption, R"("denom": 100)", R"("denom": 0)")},
      {"missing key", consumption_tax, edit(consumption, R"("status": "superseded",)", "")},
      {"duplicate key", consumption_tax,
       edit(consumption, R"("article": 29,)", R"("article": 29, "article" : 29,)")},
      {"wrong type", consumption_tax, edit(consumption, R"("article": 29)", R"("article": "29")")},
      {"out of range", consumption_tax, edit(consumption, R"("article": 29)", R"("article": 70000)")},
      {"period overlap", consumption_tax, edit(consumption, until, R"("effective_until": "1997-04-01")")},
      {"period gap", consumption_tax, edit(consumption, until, R"("effective_until": "1997-03-30")")},
      {"end not a date", consumption_tax, edit(consumption, until, R"("effective_until": "1997-03-32 ")")},
      {"integer above 64 bits", consumption_tax,
       edit(consumption, R"("denom": 100)", R"("denom": 18446744073709551616)")},
      {"lone surrogate", consumption_tax, edit(consumption, R"("財務省")", R"("\ud800 財務省")")},
      {"unknown category", withholding_tax,
       edit(std::string(data::withholding_tax_json), R"("code": "professional_fee")",
            R"("code": "professional fee")")},
      {"bracket rate zero denominator", income_tax,
       edit(std::string(data::income_tax_json), R"({ "numer": 10, "denom": 100 })",
            R"({ "numer": 10, "denom": 0 })")},
      {"negative price", brokerage_fee,
       edit(std::string(data::brokerage_fee_json), R"("price_from": 0,)", R"("price_from": -1,)")},
      {"unknown charge mode", stamp_tax,
       edit(std::string(data::stamp_tax_json), R"("charge_mode": "amount_brackets")",
            R"("charge_mode": "amount brackets ")")},
      {"unreadable end", deductions,
       edit(std::string(data::income_tax_deduction_json), R"("effective_until": "2019-12-31")",
            R"("effective_until": "2019- 12-31")")},
      {"misshapen spouse special row", year_end_adjustment,
       edit(std::string(data::year_end_adjustment_json), "[380000, 260000, 130000, 0]",
            "[380000, 260000, 130000, 0, 0]")},
  };
  for (const auto& c : cases) {
    const auto compact = compact_json(c.text);
    ASSERT_TRUE(compact.has_value()) << c.label << ": " << compact.error().reason;
    const std::string as_written = c.load(c.text);
    EXPECT_NE(as_written, "(loaded)") << c.label;
    EXPECT_EQ(c.load(*compact), as_written) << c.label;
  }
}

// A document edited so that it is no longer JSON never reaches the library:
// the build step refuses it and says where.
TEST(CompactDocuments, TheBuildStepRefusesADocumentThatIsNotJson) {
  const std::string broken =
      edit(std::string(data::consumption_tax_json), R"("ministry": "財務省")", R"("ministry" "財務省")");
  const auto compact = compact_json(broken);
  ASSERT_FALSE(compact.has_value());
  EXPECT_EQ(tavro::tools::line_and_column(broken, compact.error().offset), "14:20");
  EXPECT_EQ(compact.error().reason, "expected `:`");
}

}  // namespace
