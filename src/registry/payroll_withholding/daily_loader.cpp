#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/load_document.hpp"
#include "registry/payroll_withholding/daily_schema.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/payroll_withholding/table_document.hpp"

namespace tavro::registry {

namespace {

namespace schema = payroll_withholding;
using schema::TableFaults;

constexpr std::string_view kKey = "daily_table";
constexpr std::string_view kName = "日額表";

// The first zero denominator in document order.
std::optional<core::TavroError> find_zero_denominator(const schema::DailyTable& t,
                                                      const TableFaults& faults) {
  if (t.otsu_below_rate.denom == 0) {
    return faults.zero("daily_table/otsu_below_rate");
  }
  if (auto zero = schema::zero_in_bands(t.ko_bands, kKey, "ko_bands", faults)) {
    return zero;
  }
  if (auto zero = schema::zero_in_bands(t.otsu_bands, kKey, "otsu_bands", faults)) {
    return zero;
  }
  return schema::zero_in_bands(t.hei_bands, kKey, "hei_bands", faults);
}

// The frame of the table the calculation relies on: rows that follow each
// other from where 甲 and 丙 stop being 0, and the bands of each column from
// the last row's end, rising.
std::optional<core::TavroError> check_table(const schema::DailyTable& t, const TableFaults& faults) {
  if (auto fault = schema::check_rows(t.rows, t.ko_zero_below, kKey, kName, faults)) {
    return fault;
  }
  const std::uint64_t end = t.rows[t.rows.size() - 1][1];
  if (auto fault = schema::check_bands(t.ko_bands, end, kKey, "ko_bands", kName, faults)) {
    return fault;
  }
  if (auto fault = schema::check_bands(t.otsu_bands, end, kKey, "otsu_bands", kName, faults)) {
    return fault;
  }
  return schema::check_bands(t.hei_bands, end, kKey, "hei_bands", kName, faults);
}

core::DailyWithholdingParams convert_table(const schema::DailyParams& p) {
  const auto& t = p.daily_table;
  core::DailyWithholdingParams params;
  params.label = std::string(p.label);
  auto& table = params.table;
  table.ko_zero_below = t.ko_zero_below;
  table.otsu_below_rate = t.otsu_below_rate.to_rate();
  table.rows.reserve(t.rows.size());
  for (const auto& row : t.rows) {
    core::DailyTableRow& out = table.rows.emplace_back();
    out.from = row[0];
    out.until = row[1];
    std::copy(row.begin() + 2, row.begin() + 10, out.ko.begin());
    out.otsu = row[10];
    out.hei = row[11];
  }
  schema::convert_bands(t.ko_bands, table.ko_bands);
  schema::convert_bands(t.otsu_bands, table.otsu_bands);
  schema::convert_bands(t.hei_bands, table.hei_bands);
  table.dependent_deduction_per_person = t.dependent_deduction_per_person;
  // A table without it leaves a 乙 pay with declared dependents refused,
  // never guessed.
  table.otsu_deduction_per_person = t.otsu_deduction_per_person;
  return params;
}

// The index of the periods that have a daily table, on the loading frame
// like the payroll index: only the period in force has its document read.
struct DailyWithholdingLoading {
  using Schema = schema::Index;
  using Params = core::DailyWithholdingParams;

  static constexpr LoadRules rules{.sweep = Sweep::None};

  std::optional<PayrollTablesText> tables_override;

  [[nodiscard]] core::Result<Params> convert(const schema::IndexEntry& period) const {
    return schema::with_table_document<schema::DailyDocument, Params>(
        daily_withholding_document().path, period, tables_override,
        [](const schema::DailyEntry& own, const TableFaults& faults) -> core::Result<Params> {
          if (auto zero = find_zero_denominator(own.params.daily_table, faults)) {
            return core::fail(std::move(*zero));
          }
          if (auto fault = check_table(own.params.daily_table, faults)) {
            return core::fail(std::move(*fault));
          }
          return convert_table(own.params);
        });
  }
};

}  // namespace

core::Result<LawBook<core::DailyWithholdingParams>> load_daily_withholding_book(
    const BookRequest& request, std::optional<PayrollTablesText> tables) {
  return load_book(request, daily_withholding_document(), DailyWithholdingLoading{tables});
}

}  // namespace tavro::registry
