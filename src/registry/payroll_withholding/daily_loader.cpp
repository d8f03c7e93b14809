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

// The first zero denominator in document order.
std::optional<core::TavroError> find_zero_denominator(const schema::DailyTable& t,
                                                      const TableFaults& faults) {
  if (t.otsu_below_rate.denom == 0) {
    return faults.zero("daily_table/otsu_below_rate");
  }
  const auto in_bands = [&](const auto& bands, std::string_view name) -> std::optional<core::TavroError> {
    for (std::size_t b = 0; b < bands.size(); ++b) {
      if (bands[b].excess_rate.denom == 0) {
        return faults.zero(fmt::format("daily_table/{}[{}]/excess_rate", name, b));
      }
    }
    return std::nullopt;
  };
  if (auto zero = in_bands(t.ko_bands, "ko_bands")) {
    return zero;
  }
  if (auto zero = in_bands(t.otsu_bands, "otsu_bands")) {
    return zero;
  }
  return in_bands(t.hei_bands, "hei_bands");
}

// The frame of the table the calculation relies on: rows that follow each
// other from where 甲 and 丙 stop being 0, and the bands of each column from
// the last row's end, rising.
std::optional<core::TavroError> check_table(const schema::DailyTable& t, const TableFaults& faults) {
  const auto fault = [&](std::string_view where, std::string_view reason) {
    return faults.at(fmt::format("daily_table.{}", where), reason);
  };
  if (t.rows.empty()) {
    return fault("rows", "日額表に行がありません");
  }
  if (t.rows[0][0] != t.ko_zero_below) {
    return fault("rows[0]", "最初の行は ko_zero_below から始まります");
  }
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.rows[i][0] >= t.rows[i][1] || (i > 0 && t.rows[i][0] != t.rows[i - 1][1])) {
      return fault(fmt::format("rows[{}]", i),
                   "行は前の行の未満の金額から始まり、その行の未満の金額は以上の金額を超えます");
    }
  }
  const std::uint64_t end = t.rows[t.rows.size() - 1][1];
  const auto check_bands = [&](const auto& bands, std::string_view name) -> std::optional<core::TavroError> {
    if (bands.empty()) {
      return fault(name, "日額表の帯がありません");
    }
    for (std::size_t i = 0; i < bands.size(); ++i) {
      if (i == 0 ? bands[0].from != end : bands[i].from <= bands[i - 1].from) {
        return fault(fmt::format("{}[{}]", name, i), "帯は最後の行の未満の金額から昇順に並びます");
      }
    }
    return std::nullopt;
  };
  if (auto bad = check_bands(t.ko_bands, "ko_bands")) {
    return bad;
  }
  if (auto bad = check_bands(t.otsu_bands, "otsu_bands")) {
    return bad;
  }
  return check_bands(t.hei_bands, "hei_bands");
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
  const auto bands = [](const auto& from, auto& to) {
    to.reserve(from.size());
    for (const auto& band : from) {
      to.push_back({band.from, band.tax, band.excess_rate.to_rate()});
    }
  };
  bands(t.ko_bands, table.ko_bands);
  bands(t.otsu_bands, table.otsu_bands);
  bands(t.hei_bands, table.hei_bands);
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
