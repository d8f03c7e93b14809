#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/json/document.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/payroll_withholding/schema.hpp"

// What the monthly and the daily tables share: an index of periods, each
// naming the table document of its period, read only when that period is
// converted.
namespace tavro::registry::payroll_withholding {

// A fault of a table document's content, placed by its JSON path as the
// reader places its own: history[0].params.monthly_table.rows[3]: ...
class TableFaults {
 public:
  explicit TableFaults(std::string_view path) : path_(path) {}

  [[nodiscard]] core::TavroError at(std::string_view where, std::string_view reason) const {
    return parse_error(path_, fmt::format("history[0].params.{}: {}", where, reason));
  }
  [[nodiscard]] core::TavroError zero(std::string_view where) const {
    return zero_denominator(fmt::format("{}/{}/denom", path_, where));
  }

 private:
  std::string_view path_;
};

// A table of rows with bands above them (the monthly table, the daily
// table), as the calculations look it up: `key` is its key in params
// ("monthly_table"), `name` its name in messages ("月額表").

// Rows that follow each other from `first`, where the rows begin.
template <class Rows>
std::optional<core::TavroError> check_rows(const Rows& rows, std::uint64_t first, std::string_view key,
                                           std::string_view name, const TableFaults& faults) {
  if (rows.empty()) {
    return faults.at(fmt::format("{}.rows", key), fmt::format("{}に行がありません", name));
  }
  if (rows[0][0] != first) {
    return faults.at(fmt::format("{}.rows[0]", key), "最初の行は ko_zero_below から始まります");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i][0] >= rows[i][1] || (i > 0 && rows[i][0] != rows[i - 1][1])) {
      return faults.at(fmt::format("{}.rows[{}]", key, i),
                       "行は前の行の未満の金額から始まり、その行の未満の金額は以上の金額を超えます");
    }
  }
  return std::nullopt;
}

// The bands of one column (`column`, "ko_bands"), from the rows' `end` up.
template <class Bands>
std::optional<core::TavroError> check_bands(const Bands& bands, std::uint64_t end, std::string_view key,
                                            std::string_view column, std::string_view name,
                                            const TableFaults& faults) {
  if (bands.empty()) {
    return faults.at(fmt::format("{}.{}", key, column), fmt::format("{}の帯がありません", name));
  }
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (i == 0 ? bands[0].from != end : bands[i].from <= bands[i - 1].from) {
      return faults.at(fmt::format("{}.{}[{}]", key, column, i),
                       "帯は最後の行の未満の金額から昇順に並びます");
    }
  }
  return std::nullopt;
}

// The first band of a column whose rate has a zero denominator.
template <class Bands>
std::optional<core::TavroError> zero_in_bands(const Bands& bands, std::string_view key,
                                              std::string_view column, const TableFaults& faults) {
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].excess_rate.denom == 0) {
      return faults.zero(fmt::format("{}/{}[{}]/excess_rate", key, column, i));
    }
  }
  return std::nullopt;
}

// A column's bands as the calculations read them.
template <class Bands, class Band>
void convert_bands(const Bands& from, std::vector<Band>& to) {
  to.reserve(from.size());
  for (const auto& band : from) {
    to.push_back({band.from, band.tax, band.excess_rate.to_rate()});
  }
}

// The domain of both indexes, which every table document repeats.
inline constexpr std::string_view kDomain = "payroll_withholding";

// Reads the table document the index at `index_path` names for `period`
// (or `override`'s text in place of the built-in one at its path), checks
// that it repeats the index (same domain, one period with the index's
// dates), and hands its period with the faults placed in it to `convert`,
// while what was read is still alive.
template <class Document, class Params, class Convert>
core::Result<Params> with_table_document(std::string_view index_path, const IndexEntry& period,
                                         const std::optional<PayrollTablesText>& override,
                                         Convert&& convert) {
  const auto builtin = payroll_table_document(period.params.tables);
  if (!builtin) {
    return core::fail(
        parse_error(index_path, fmt::format("{}から適用する期間の params.tables: 未知の税額表の文書です: {}",
                                            period.effective_from, period.params.tables)));
  }
  const json::Source source =
      override && override->path == builtin->path ? json::Source{override->text, false} : builtin->source;
  json::Parser parser;
  auto tables = json::read_document<Document>(parser, source, builtin->path);
  if (!tables) {
    return core::fail(std::move(tables));
  }
  if (tables->domain != kDomain) {
    return core::fail(parse_error(
        builtin->path, fmt::format("domain が索引の {} と異なります: {}", kDomain, tables->domain)));
  }
  if (tables->history.size() != 1) {
    return core::fail(
        parse_error(builtin->path,
                    fmt::format("history: 税額表の文書は期間を1つだけ持ちます: {}", tables->history.size())));
  }
  const auto& own = tables->history[0];
  if (own.effective_from != period.effective_from || own.effective_until != period.effective_until) {
    return core::fail(
        parse_error(builtin->path, fmt::format("history[0]: 適用期間が索引の {}〜{} と異なります: {}〜{}",
                                               period.effective_from, period.effective_until.value_or(""),
                                               own.effective_from, own.effective_until.value_or(""))));
  }
  return convert(own, TableFaults(builtin->path));
}

}  // namespace tavro::registry::payroll_withholding
