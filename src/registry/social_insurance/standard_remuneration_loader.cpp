#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/builtin.hpp"
#include "registry/load_document.hpp"
#include "registry/social_insurance/faults.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/social_insurance/schema.hpp"

namespace tavro::registry {

namespace {

namespace schema = social_insurance;

// What the grade lookup relies on: rows of grades 1, 2, 3, ... from 0 yen,
// each starting where the one before it ends, only the last one open. The
// first fault, as where in params it is and why.
struct TableFault {
  std::string where;
  std::string_view reason;
};

std::optional<TableFault> check_grades(const json::List<schema::GradeRowEntry>& rows, std::string_view name) {
  if (rows.empty()) {
    return TableFault{std::string(name), "等級表に行がありません"};
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const auto at = [&] { return fmt::format("{}[{}]", name, i); };
    if (row.grade != i + 1) {
      return TableFault{at(), "等級は1から順に並びます"};
    }
    if (i == 0 ? row.from != 0 : row.from != rows[i - 1].below) {
      return TableFault{at(), "最初の行は0円から、ほかの行は前の行の未満の金額から始まります"};
    }
    if (row.below.has_value() == (i + 1 == rows.size())) {
      return TableFault{at(), "最後の行だけが未満の金額を持ちません"};
    }
  }
  return std::nullopt;
}

std::vector<core::GradeRow> rows_of(const json::List<schema::GradeRowEntry>& rows) {
  std::vector<core::GradeRow> result;
  result.reserve(rows.size());
  for (const auto& row : rows) {
    result.push_back(
        {static_cast<std::uint32_t>(row.grade), row.amount, row.from, row.below, std::string(row.label)});
  }
  return result;
}

struct StandardRemunerationLoading {
  using Schema = schema::StandardRemunerationRegistry;
  using Params = core::StandardRemunerationParams;

  // Amounts only, no fractions: nothing to sweep.
  static constexpr LoadRules rules{};

  static core::Result<Params> convert(const schema::StandardRemunerationPeriod& period) {
    const auto& params = period.params;
    const auto fault = [&](std::string_view where, std::string_view reason) {
      return core::fail(
          schema::table_fault(standard_remuneration_document(), period.effective_from, where, reason));
    };
    for (const auto& [rows, name] : {std::pair{&params.health_grades, "health_grades"},
                                     std::pair{&params.pension_grades, "pension_grades"}}) {
      if (auto found = check_grades(*rows, name)) {
        return fault(found->where, found->reason);
      }
    }
    // The pension's standard amount follows from the health grade's.
    for (std::size_t i = 0; i < params.pension_grades.size(); ++i) {
      const std::uint64_t amount = params.pension_grades[i].amount;
      if (std::ranges::none_of(params.health_grades, [&](const auto& row) { return row.amount == amount; })) {
        return fault(fmt::format("pension_grades[{}]", i),
                     fmt::format("標準報酬月額 {} はどの健康保険の等級にもありません", amount));
      }
    }
    return Params{std::string(params.label),          rows_of(params.health_grades),
                  rows_of(params.pension_grades),     params.health_bonus_cap_per_fiscal_year,
                  params.pension_bonus_cap_per_month, params.standard_bonus_unit};
  }
};

}  // namespace

core::Result<LawBook<core::StandardRemunerationParams>> load_standard_remuneration_book(
    const BookRequest& request) {
  return load_book(request, standard_remuneration_document(), StandardRemunerationLoading{});
}

}  // namespace tavro::registry
