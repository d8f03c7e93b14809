#pragma once

#include <fmt/format.h>

#include <optional>
#include <string_view>
#include <utility>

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
