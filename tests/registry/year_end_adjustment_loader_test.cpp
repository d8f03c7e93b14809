// The year-end adjustment loader on its built-in document, against the law
// typed out separately for the calculator tests, and on edited copies that
// break one key of its own at a time. The envelope, the period checks and
// the reading rules are the shared ones, tested with the other documents.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../core/year_end_adjustment_tables.hpp"
#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/types/date.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::LegalDate;
using tavro::core::LifeInsuranceDeductionBracket;
using tavro::core::Rate;
using tavro::core::YearEndAdjustmentParams;
using tavro::registry::load_year_end_adjustment_params;
using tavro::registry::load_year_end_adjustment_params_from_text;

std::string builtin() { return std::string(tavro::registry::data::year_end_adjustment_json); }

// Every value of a parameter record, one line per row, so that a difference
// shows as the lines that differ. Labels are not carried.
std::string describe(const YearEndAdjustmentParams& p) {
  std::ostringstream out;
  const auto bound = [](std::optional<std::uint64_t> b) { return b ? std::to_string(*b) : "open"; };
  const auto rate = [](Rate r) { return std::to_string(r.numer) + "/" + std::to_string(r.denom); };
  const auto premiums = [&](const char* list, const std::vector<LifeInsuranceDeductionBracket>& brackets) {
    for (const auto& b : brackets) {
      out << list << " [" << b.label << "] " << b.paid_from << ".." << bound(b.paid_to_inclusive) << " "
          << rate(b.rate) << " + " << b.addition_amount << " cap " << b.deduction_cap_amount << "\n";
    }
  };
  out << "adjustable up to " << p.adjustable_salary_max_amount << "\n";
  for (const auto& b : p.employment_income_bands) {
    out << "band " << b.salary_from << ".." << bound(b.salary_to_inclusive) << " rows of " << b.row_width
        << " x " << rate(b.rate) << " - " << b.subtraction << "\n";
  }
  out << "income adjustment above " << p.income_adjustment.salary_threshold_amount << " up to "
      << p.income_adjustment.salary_cap_amount << " x " << rate(p.income_adjustment.rate) << "\n";
  for (const auto& c : p.spouse_special.taxpayer_income_columns) {
    out << "column " << c.taxpayer_income_from << ".." << bound(c.taxpayer_income_to_inclusive) << "\n";
  }
  for (const auto& r : p.spouse_special.rows) {
    out << "spouse special " << r.spouse_income_from << ".." << r.spouse_income_to_inclusive << ":";
    for (const auto amount : r.deduction_amounts) {
      out << " " << amount;
    }
    out << "\n";
  }
  for (const auto& b : p.specific_relative_brackets) {
    out << "specific relative " << b.income_from << ".." << b.income_to_inclusive << " " << b.deduction_amount
        << "\n";
  }
  out << "disability " << p.disability.general_amount << " " << p.disability.special_amount << " "
      << p.disability.special_cohabiting_amount << "\n";
  const auto& s = p.personal_status;
  out << "widow " << s.widow_amount << " up to " << s.widow_income_max_amount << ", single parent "
      << s.single_parent_amount << " up to " << s.single_parent_income_max_amount << ", working student "
      << s.working_student_amount << " up to " << s.working_student_income_max_amount << "\n";
  out << "earthquake cap " << p.earthquake.earthquake_cap_amount << " combined "
      << p.earthquake.combined_cap_amount << "\n";
  premiums("old long-term", p.earthquake.old_long_term_brackets);
  if (const auto& raised = p.young_dependent_life_insurance) {
    premiums("raised", raised->new_contract_brackets);
    out << "raised caps new " << raised->new_contract_cap_amount << " mixed "
        << raised->mixed_contract_cap_amount << "\n";
  } else {
    out << "not raised\n";
  }
  return out.str();
}

std::string law(int year) {
  return describe(year == 2025 ? tavro::core_test::year_end_adjustment_2025()
                               : tavro::core_test::year_end_adjustment_2026());
}

std::string parse_error(std::string_view cause) {
  return "JSONのパースに失敗しました: path=income_tax/year_end_adjustment.json, cause=" + std::string(cause);
}

std::string zero_path(std::string_view rest) {
  return zero_denominator("income_tax_year_end_adjustment/" + std::string(rest));
}

TEST(YearEndAdjustmentLoader, BuiltInDocumentHoldsTheLawOf2025And2026) {
  ASSERT_NO_FATAL_FAILURE(expect_one_final_newline(tavro::registry::data::year_end_adjustment_json));
  struct Case {
    LegalDate date;
    int year;
  };
  const Case cases[] = {
      {{2025, 1, 1}, 2025}, {{2025, 12, 31}, 2025}, {{2026, 1, 1}, 2026}, {{2026, 12, 31}, 2026}};
  for (const auto& c : cases) {
    const auto params = load_year_end_adjustment_params(c.date);
    ASSERT_TRUE(params) << c.date.to_date_str() << ": " << failure(params);
    EXPECT_EQ(describe(*params), law(c.year)) << c.date.to_date_str();
  }
  // Other years have no adjustment here: 2024 needs the flat-rate reduction,
  // 2027 a law not yet written down.
  for (const LegalDate date : {LegalDate{2024, 12, 31}, LegalDate{2027, 1, 1}}) {
    EXPECT_EQ(failure(load_year_end_adjustment_params(date)),
              "指定した日付は法令の適用期間外です: date=" + date.to_date_str());
  }
  EXPECT_EQ(failure(load_year_end_adjustment_params({2025, 2, 29})),
            "無効な日付です: date=2025-02-29, reason=指定された月の日数を超えています: max_day=28");
}

// The built-in document with the `occurrence`-th (from 0) place of `from`
// after `after` replaced.
std::string edited(std::string_view from, std::string_view to, std::string_view after = {},
                   std::size_t occurrence = 0) {
  return edit(builtin(), from, to, {.after = after, .occurrence = occurrence});
}

TEST(YearEndAdjustmentLoader, FaultsOfItsOwnKeysAreReportedForEveryDate) {
  constexpr std::string_view k2026 = R"("effective_from": "2026-01-01")";
  const std::string row_of_three = edited("[360000, 240000, 120000, 0]", "[360000, 240000, 120000]", k2026);
  expect_for_every_date(
      load_year_end_adjustment_params_from_text,
      {LegalDate{2025, 6, 30}, LegalDate{2026, 12, 31}, LegalDate{2027, 1, 1}},
      {
          {"a row width of 0", edited(R"("row_width": 4000)", R"("row_width": 0)", k2026, 1),
           zero_path("history[1]/employment_income/bands[5]/row_width")},
          {"a band's rate", edited(R"({ "numer": 90, "denom": 100 })", R"({ "numer": 90, "denom": 0 })"),
           zero_path("history[0]/employment_income/bands[4]/rate.denom")},
          {"the income adjustment rate",
           edited(R"({ "numer": 10, "denom": 100 })", R"({ "numer": 10, "denom": 0 })", k2026),
           zero_path("history[1]/income_adjustment/rate.denom")},
          {"an old long-term damage bracket",
           edited(R"({ "numer": 1, "denom": 2 })", R"({ "numer": 1, "denom": 0 })"),
           zero_path("history[0]/earthquake_insurance/old_long_term_brackets[1]/rate.denom")},
          {"a raised life insurance bracket",
           edited(R"({ "numer": 1, "denom": 4 })", R"({ "numer": 1, "denom": 0 })", k2026),
           zero_path("history[1]/life_insurance_with_young_dependent/new_contract_brackets[2]/rate.denom")},
          {"a divisor of 0 is found before a misshapen row",
           edit(row_of_three, R"("row_width": 2000)", R"("row_width": 0)"),
           zero_path("history[1]/employment_income/bands[2]/row_width")},
          {"an amount that is not an integer",
           edited("[380000, 260000, 130000, 0]", R"([380000, 260000, "130000", 0])"),
           parse_error(
               "history[0].params.spouse_special.rows[0].deduction_amounts[2]: expected an integer from 0 "
               "to 18446744073709551615, found a string")},
          {"the salary limit missing", edited(R"("adjustable_salary_max_amount": 20000000,)", ""),
           parse_error("missing key `adjustable_salary_max_amount` in history[0].params")},
          {"the raised ceiling of another shape",
           edited(R"("life_insurance_with_young_dependent": null)",
                  R"("life_insurance_with_young_dependent": [])"),
           parse_error(
               "history[0].params.life_insurance_with_young_dependent: expected an object, found an array")},
          {"a widow's limit missing",
           edited(R"(,
          "income_max_amount": 5000000)",
                  "", k2026),
           parse_error("missing key `income_max_amount` in history[1].params.widow")},
          {"a gap between the years",
           edited(R"("effective_until": "2025-12-31")", R"("effective_until": "2025-12-30")"),
           "法令データに適用期間の空白があります: domain=income_tax_year_end_adjustment, end=2025-12-30, "
           "next_start=2026-01-01"},
      });
}

// A spouse special row must hold one amount per column. The shape is
// checked in the period in force, as it is converted: the 2025 period loads
// while the 2026 one is broken.
TEST(YearEndAdjustmentLoader, ASpouseSpecialRowOfTheWrongLengthIsRefusedInItsPeriod) {
  const std::string row_of_three =
      edited("[360000, 240000, 120000, 0]", "[360000, 240000, 120000]", R"("effective_from": "2026-01-01")");
  const std::string message = parse_error(
      "the period from 2026-01-01: params.spouse_special.rows[1].deduction_amounts: expected 4 amounts, one "
      "per taxpayer_income_columns entry, found 3");
  EXPECT_EQ(failure(load_year_end_adjustment_params_from_text(row_of_three, {2026, 12, 31})), message);
  const std::string row_of_five = edited("[380000, 260000, 130000, 0]", "[380000, 260000, 130000, 0, 0]");
  EXPECT_EQ(
      failure(load_year_end_adjustment_params_from_text(row_of_five, {2025, 6, 30})),
      parse_error("the period from 2025-01-01: params.spouse_special.rows[0].deduction_amounts: expected 4 "
                  "amounts, one per taxpayer_income_columns entry, found 5"));
  const auto other_year = load_year_end_adjustment_params_from_text(row_of_three, {2025, 6, 30});
  ASSERT_TRUE(other_year) << failure(other_year);
  EXPECT_EQ(describe(*other_year), law(2025));
}

TEST(YearEndAdjustmentLoader, TheRaisedCeilingIsOptional) {
  // Absent and null read alike: the 2025 period raises nothing either way.
  const std::string text = edited(R"(,
        "life_insurance_with_young_dependent": null)",
                                  "");
  const auto params = load_year_end_adjustment_params_from_text(text, {2025, 12, 31});
  ASSERT_TRUE(params) << failure(params);
  EXPECT_EQ(describe(*params), law(2025));
}

// What the tables must be for the calculation to read them as the law
// prints them, gathered over both periods into one report: the bands start
// at 0 and follow each other, each a whole number of rows, the last one
// open; the income never falls from the end of one band to the start of the
// next; the spouse special rows and the specific relative brackets start one
// yen above the spouse limit of the deductions document of the same day
// (the spouse's and the dependents' limit are the same figure in both
// years) and follow each other; the columns run from 0 to an open end.
TEST(YearEndAdjustmentLoader, BuiltInTablesAreContiguousAndMeetTheDeductionsDocument) {
  std::ostringstream faults;
  for (const LegalDate date : {LegalDate{2025, 12, 31}, LegalDate{2026, 12, 31}}) {
    const auto params = load_year_end_adjustment_params(date);
    const auto deductions = tavro::registry::load_income_tax_deduction_params(date);
    ASSERT_TRUE(params && deductions) << failure(params) << failure(deductions);
    const std::string year = std::to_string(date.year) + ": ";
    const auto& bands = params->employment_income_bands;
    std::uint64_t expected_from = 0;
    std::uint64_t income_before = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const auto& band = bands[i];
      // The built-in figures are far from 64 bits.
      const auto income_at = [&](std::uint64_t salary) {
        const std::uint64_t start = salary - (salary - band.salary_from) % band.row_width;
        return start * band.rate.numer / band.rate.denom - band.subtraction;
      };
      if (band.salary_from != expected_from) {
        faults << year << "band " << i << " starts at " << band.salary_from << ", not " << expected_from
               << "\n";
      }
      if (income_at(band.salary_from) < income_before) {
        faults << year << "band " << i << " starts below the band before it\n";
      }
      if (!band.salary_to_inclusive) {
        if (i + 1 != bands.size()) {
          faults << year << "band " << i << " is open but not last\n";
        }
        break;
      }
      const std::uint64_t width = *band.salary_to_inclusive + 1 - band.salary_from;
      if (width % band.row_width != 0) {
        faults << year << "band " << i << " is not a whole number of rows\n";
      }
      income_before = income_at(*band.salary_to_inclusive);
      expected_from = *band.salary_to_inclusive + 1;
    }
    if (bands.empty() || bands.back().salary_to_inclusive) {
      faults << year << "the last band is not open\n";
    }

    const std::uint64_t limit = deductions->personal.spouse.qualifying_spouse_income_max;
    const auto chain = [&](const char* table, std::uint64_t from, std::uint64_t to, std::uint64_t& next) {
      if (from != next) {
        faults << year << table << " starts at " << from << ", not " << next << "\n";
      }
      next = to + 1;
    };
    std::uint64_t next = limit + 1;
    for (const auto& row : params->spouse_special.rows) {
      chain("a spouse special row", row.spouse_income_from, row.spouse_income_to_inclusive, next);
    }
    next = limit + 1;
    for (const auto& bracket : params->specific_relative_brackets) {
      chain("a specific relative bracket", bracket.income_from, bracket.income_to_inclusive, next);
    }
    next = 0;
    const auto& columns = params->spouse_special.taxpayer_income_columns;
    for (const auto& column : columns) {
      chain("a column", column.taxpayer_income_from, column.taxpayer_income_to_inclusive.value_or(0), next);
    }
    if (columns.empty() || columns.back().taxpayer_income_to_inclusive) {
      faults << year << "the last column is not open\n";
    }
  }
  EXPECT_EQ(faults.str(), "");
}

}  // namespace
