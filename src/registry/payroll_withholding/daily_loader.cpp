#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/load_document.hpp"
#include "registry/payroll_withholding/daily_schema.hpp"
#include "registry/payroll_withholding/loader.hpp"

namespace tavro::registry {

namespace {

namespace schema = payroll_withholding;

std::string zero_path(std::string_view domain, std::size_t i, std::string_view where) {
  return fmt::format("{}/history[{}]/params.daily_table.{}.denom", domain, i, where);
}

// The frame of the table the calculation relies on, in the period starting
// on `from`: rows that follow each other from where 甲 and 丙 stop being 0,
// and the bands of each column from the last row's end, rising.
std::optional<core::TavroError> check_table(const schema::DailyTable& t, std::string_view from) {
  const auto fault = [&](std::string_view where, std::string_view reason) {
    return parse_error(daily_withholding_document().path,
                       fmt::format("{}から適用する期間の params.daily_table.{}: {}", from, where, reason));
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

struct DailyWithholdingLoading {
  using Schema = schema::DailyDocument;
  using Params = core::DailyWithholdingParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  // Every rate in document order.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    const auto& t = document.history[i].params.daily_table;
    if (t.otsu_below_rate.denom == 0) {
      return zero_path(document.domain, i, "otsu_below_rate");
    }
    for (std::size_t b = 0; b < t.ko_bands.size(); ++b) {
      if (t.ko_bands[b].excess_rate.denom == 0) {
        return zero_path(document.domain, i, fmt::format("ko_bands[{}].excess_rate", b));
      }
    }
    for (std::size_t b = 0; b < t.otsu_bands.size(); ++b) {
      if (t.otsu_bands[b].excess_rate.denom == 0) {
        return zero_path(document.domain, i, fmt::format("otsu_bands[{}].excess_rate", b));
      }
    }
    for (std::size_t b = 0; b < t.hei_bands.size(); ++b) {
      if (t.hei_bands[b].excess_rate.denom == 0) {
        return zero_path(document.domain, i, fmt::format("hei_bands[{}].excess_rate", b));
      }
    }
    return std::nullopt;
  }

  static core::Result<Params> convert(const schema::DailyEntry& period) {
    const auto& t = period.params.daily_table;
    if (auto fault = check_table(t, period.effective_from)) {
      return core::fail(std::move(*fault));
    }
    Params params;
    params.label = std::string(period.params.label);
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
    table.ko_bands.reserve(t.ko_bands.size());
    for (const auto& band : t.ko_bands) {
      table.ko_bands.push_back({band.from, band.tax, band.excess_rate.to_rate()});
    }
    table.otsu_bands.reserve(t.otsu_bands.size());
    for (const auto& band : t.otsu_bands) {
      table.otsu_bands.push_back({band.from, band.tax, band.excess_rate.to_rate()});
    }
    table.hei_bands.reserve(t.hei_bands.size());
    for (const auto& band : t.hei_bands) {
      table.hei_bands.push_back({band.from, band.tax, band.excess_rate.to_rate()});
    }
    table.dependent_deduction_per_person = t.dependent_deduction_per_person;
    // What 乙 takes off a declared dependent is not in the document: the
    // calculation refuses such a pay rather than guess it.
    return params;
  }
};

}  // namespace

core::Result<LawBook<core::DailyWithholdingParams>> load_daily_withholding_book(const BookRequest& request) {
  return load_book(request, daily_withholding_document(), DailyWithholdingLoading{});
}

}  // namespace tavro::registry
