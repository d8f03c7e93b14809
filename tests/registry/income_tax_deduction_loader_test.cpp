// The income deduction loader on its built-in document, and on edited copies
// of it that break one thing at a time: its own reading of period ends, the
// periods checked before the denominators, and the empty social insurance
// record.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/income_tax_deduction/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::BasicDeductionBracket;
using tavro::core::IncomeDeductionParams;
using tavro::core::LegalDate;
using tavro::core::LifeInsuranceDeductionBracket;
using tavro::core::Rate;
using tavro::core::SpouseIncomeBracket;
using tavro::registry::load_income_tax_deduction_params;
using tavro::registry::load_income_tax_deduction_params_from_text;

std::string builtin() { return std::string(tavro::registry::data::income_tax_deduction_json); }

constexpr std::optional<std::uint64_t> kOpen = std::nullopt;

// The law as the document must give it, typed from the law's own tables:
// period 1 from 2018-01-01, 2 from 2020-01-01, 3 for 2025 (the 2025 reform),
// 4 for 2026 and 2027 and 5 from 2028 (the 2026 reform). Only the basic
// deduction and the spouse's income limit change between them.
IncomeDeductionParams law(int period) {
  IncomeDeductionParams p;
  const std::vector<BasicDeductionBracket> from_2350 = {
      {"2350万円超2400万円以下", 23500001, 24000000, 480000},
      {"2400万円超2450万円以下", 24000001, 24500000, 320000},
      {"2450万円超2500万円以下", 24500001, 25000000, 160000},
      {"2500万円超", 25000001, kOpen, 0},
  };
  switch (period) {
    case 1:
      p.personal.basic.brackets = {{"一律38万円", 0, kOpen, 380000}};
      p.personal.spouse.qualifying_spouse_income_max = 380000;
      break;
    case 2:
      p.personal.basic.brackets = {
          {"2400万円以下", 0, 24000000, 480000},
          {"2400万円超2450万円以下", 24000001, 24500000, 320000},
          {"2450万円超2500万円以下", 24500001, 25000000, 160000},
          {"2500万円超", 25000001, kOpen, 0},
      };
      p.personal.spouse.qualifying_spouse_income_max = 480000;
      break;
    case 3:
      p.personal.basic.brackets = {
          {"132万円以下", 0, 1320000, 950000},
          {"132万円超336万円以下", 1320001, 3360000, 880000},
          {"336万円超489万円以下", 3360001, 4890000, 680000},
          {"489万円超655万円以下", 4890001, 6550000, 630000},
          {"655万円超2350万円以下", 6550001, 23500000, 580000},
      };
      p.personal.spouse.qualifying_spouse_income_max = 580000;
      break;
    case 4:
      p.personal.basic.brackets = {
          {"132万円以下", 0, 1320000, 1040000},
          {"132万円超336万円以下", 1320001, 3360000, 1040000},
          {"336万円超489万円以下", 3360001, 4890000, 1040000},
          {"489万円超655万円以下", 4890001, 6550000, 670000},
          {"655万円超2350万円以下", 6550001, 23500000, 620000},
      };
      p.personal.spouse.qualifying_spouse_income_max = 620000;
      break;
    default:
      p.personal.basic.brackets = {
          {"132万円以下", 0, 1320000, 990000},
          {"132万円超2350万円以下", 1320001, 23500000, 620000},
      };
      p.personal.spouse.qualifying_spouse_income_max = 620000;
      break;
  }
  if (period >= 3) {
    p.personal.basic.brackets.insert(p.personal.basic.brackets.end(), from_2350.begin(), from_2350.end());
  }
  p.personal.spouse.taxpayer_income_brackets = {
      {"900万円以下", 0, 9000000, 380000, 480000},
      {"900万円超950万円以下", 9000001, 9500000, 260000, 320000},
      {"950万円超1000万円以下", 9500001, 10000000, 130000, 160000},
      {"1000万円超", 10000001, kOpen, 0, 0},
  };
  p.personal.dependent = {380000, 630000, 580000, 480000};
  p.expense.medical = {{5, 100}, 100000, 2000000};
  p.expense.donation = {{40, 100}, 2000};
  p.expense.life_insurance = {
      .new_contract_brackets =
          {
              {"2万円以下", 0, 20000, {1, 1}, 0, 20000},
              {"2万円超4万円以下", 20001, 40000, {1, 2}, 10000, 30000},
              {"4万円超8万円以下", 40001, 80000, {1, 4}, 20000, 40000},
              {"8万円超", 80001, kOpen, {0, 1}, 40000, 40000},
          },
      .old_contract_brackets =
          {
              {"2万5千円以下", 0, 25000, {1, 1}, 0, 25000},
              {"2万5千円超5万円以下", 25001, 50000, {1, 2}, 12500, 37500},
              {"5万円超10万円以下", 50001, 100000, {1, 4}, 25000, 50000},
              {"10万円超", 100001, kOpen, {0, 1}, 50000, 50000},
          },
      .mixed_contract_cap_amount = 40000,
      .new_contract_cap_amount = 40000,
      .old_contract_cap_amount = 50000,
      .combined_cap_amount = 120000,
  };
  return p;
}

// Every value of a parameter record, one line per row, so that a difference
// shows as the lines that differ.
std::string describe(const IncomeDeductionParams& p) {
  std::ostringstream out;
  const auto bound = [](std::optional<std::uint64_t> b) { return b ? std::to_string(*b) : "open"; };
  const auto rate = [](Rate r) { return std::to_string(r.numer) + "/" + std::to_string(r.denom); };
  for (const BasicDeductionBracket& b : p.personal.basic.brackets) {
    out << "basic [" << b.label << "] " << b.income_from << ".." << bound(b.income_to_inclusive) << " "
        << b.deduction_amount << "\n";
  }
  out << "spouse income max " << p.personal.spouse.qualifying_spouse_income_max << "\n";
  for (const SpouseIncomeBracket& b : p.personal.spouse.taxpayer_income_brackets) {
    out << "spouse [" << b.label << "] " << b.taxpayer_income_from << ".."
        << bound(b.taxpayer_income_to_inclusive) << " " << b.deduction_amount << " elderly "
        << b.elderly_deduction_amount << "\n";
  }
  const auto& d = p.personal.dependent;
  out << "dependent " << d.general_deduction_amount << " specific " << d.specific_deduction_amount
      << " cohabiting " << d.elderly_cohabiting_deduction_amount << " other elderly "
      << d.elderly_other_deduction_amount << "\n";
  const auto& m = p.expense.medical;
  out << "medical " << rate(m.income_threshold_rate) << " threshold cap " << m.threshold_cap_amount << " cap "
      << m.deduction_cap_amount << "\n";
  const auto& life = p.expense.life_insurance;
  for (const auto& [list, brackets] :
       {std::pair{"new", &life.new_contract_brackets}, std::pair{"old", &life.old_contract_brackets}}) {
    for (const LifeInsuranceDeductionBracket& b : *brackets) {
      out << list << " [" << b.label << "] " << b.paid_from << ".." << bound(b.paid_to_inclusive) << " "
          << rate(b.rate) << " + " << b.addition_amount << " cap " << b.deduction_cap_amount << "\n";
    }
  }
  out << "life caps mixed " << life.mixed_contract_cap_amount << " new " << life.new_contract_cap_amount
      << " old " << life.old_contract_cap_amount << " combined " << life.combined_cap_amount << "\n";
  out << "donation " << rate(p.expense.donation.income_cap_rate) << " less "
      << p.expense.donation.non_deductible_amount << "\n";
  return out.str();
}

// The law of `period` read from `text` on `date`.
void expect_law(std::string_view text, LegalDate date, int period, const std::string& where = "") {
  const auto params = load_income_tax_deduction_params_from_text(text, date);
  ASSERT_TRUE(params) << where << " on " << date.to_date_str() << ": " << params.error().render();
  EXPECT_EQ(describe(*params), describe(law(period))) << where << " on " << date.to_date_str();
}

std::string out_of_range(std::string_view date) {
  return "指定した日付は法令の適用期間外です: date=" + std::string(date);
}

std::string parse_error(std::string_view cause) {
  return "JSONのパースに失敗しました: path=income_tax/deductions.json, cause=" + std::string(cause);
}

std::string invalid_iso(std::string_view end) {
  return "JSONのパースに失敗しました: path=income_tax/deductions.json/effective_until, cause=invalid ISO "
         "date: " +
         std::string(end);
}

std::string gap(std::string_view end, std::string_view next_start) {
  return "法令データに適用期間の空白があります: domain=income_tax_deduction, end=" + std::string(end) +
         ", next_start=" + std::string(next_start);
}

std::string overlap(std::string_view from, std::string_view until) {
  return "法令データに適用期間の重複があります: domain=income_tax_deduction, from=" + std::string(from) +
         ", until=" + std::string(until);
}

std::string zero_path(std::string_view rest) {
  return zero_denominator("income_tax_deduction/" + std::string(rest));
}

TEST(IncomeTaxDeductionLoader, BuiltInDocumentSelectsThePeriodInForce) {
  struct Case {
    LegalDate date;
    int period;
  };
  const Case cases[] = {
      {{2018, 1, 1}, 1},   {{2019, 12, 31}, 1}, {{2020, 1, 1}, 2},   {{2020, 2, 29}, 2},
      {{2024, 12, 31}, 2}, {{2025, 1, 1}, 3},   {{2025, 12, 31}, 3}, {{2026, 1, 1}, 4},
      {{2027, 12, 31}, 4}, {{2028, 1, 1}, 5},   {{9999, 12, 31}, 5}, {{65535, 12, 31}, 5},
  };
  for (const auto& c : cases) {
    const auto params = load_income_tax_deduction_params(c.date);
    ASSERT_TRUE(params) << c.date.to_date_str() << ": " << params.error().render();
    EXPECT_EQ(describe(*params), describe(law(c.period))) << c.date.to_date_str();
  }
}

TEST(IncomeTaxDeductionLoader, DatesOutsideEveryPeriodOrInvalidAreErrors) {
  struct Case {
    LegalDate date;
    std::string message;
  };
  const std::string invalid =
      "無効な日付です: date=2021-02-29, reason=指定された月の日数を超えています: max_day=28";
  const Case cases[] = {
      {{2017, 12, 31}, out_of_range("2017-12-31")},
      {{1, 1, 1}, out_of_range("0001-01-01")},
      // Five-digit years compare as texts: 10000-01-01 sorts below 2018.
      {{10000, 1, 1}, out_of_range("10000-01-01")},
      {{2021, 2, 29}, invalid},
      {{0, 1, 1}, "無効な日付です: date=0000-01-01, reason=年は1以上を指定してください"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(load_income_tax_deduction_params(c.date)), c.message);
  }
  // An invalid date is reported before the document is read.
  for (const std::string& broken : {
           std::string(),
           std::string("{"),
           edit(builtin(), R"("social_insurance": {},)", ""),
           edit(builtin(), R"("effective_until": "2019-12-31")", R"("effective_until": "2019-12-32")"),
       }) {
    EXPECT_EQ(failure(load_income_tax_deduction_params_from_text(broken, {2021, 2, 29})), invalid);
  }
}

TEST(IncomeTaxDeductionLoader, BuiltInTextIsTheDocumentAsPublished) {
  ASSERT_NO_FATAL_FAILURE(expect_one_final_newline(tavro::registry::data::income_tax_deduction_json));
  expect_law(builtin(), {2018, 1, 1}, 1, "text twin");
  expect_law(builtin(), {2020, 1, 1}, 2, "text twin");
  expect_law(builtin(), {2025, 1, 1}, 3, "text twin");
  expect_law(builtin(), {2026, 1, 1}, 4, "text twin");
  expect_law(builtin(), {2028, 1, 1}, 5, "text twin");
}

// Dates in every period and on both sides of the first boundary: the
// document is checked before any period is selected.
void expect_for_every_date(const std::vector<TextCase>& cases) {
  registry_test::expect_for_every_date(
      load_income_tax_deduction_params_from_text,
      {LegalDate{2018, 1, 1}, LegalDate{2019, 12, 31}, LegalDate{2020, 1, 1}, LegalDate{2024, 6, 15},
       LegalDate{2025, 6, 1}, LegalDate{2026, 6, 1}, LegalDate{2030, 1, 1}},
      cases);
}

constexpr std::string_view kFirstUntil = R"("effective_until": "2019-12-31")";

std::string with_first_until(std::string_view until) {
  return edit(builtin(), kFirstUntil, R"("effective_until": ")" + std::string(until) + "\"");
}

// `text` with the `occurrence`-th fraction numer/denom (from 0, in text order)
// given a zero denominator.
std::string zero_at(const std::string& text, int numer, int denom, std::size_t occurrence) {
  const auto fraction = [](int n, int d) {
    return "{ \"numer\": " + std::to_string(n) + ", \"denom\": " + std::to_string(d) + " }";
  };
  return edit(text, fraction(numer, denom), fraction(numer, 0), {.occurrence = occurrence});
}

TEST(IncomeTaxDeductionLoader, PeriodsThatDoNotChainAreReportedForEveryDate) {
  // The third old-contract bracket of period 2 (1/4 stands in both lists of
  // both periods).
  const std::string zero = zero_at(builtin(), 1, 4, 3);
  expect_for_every_date({
      {"a day missing", with_first_until("2019-12-30"), gap("2019-12-30", "2020-01-01")},
      {"an end on the next start", with_first_until("2020-01-01"), overlap("2020-01-01", "2020-01-01")},
      {"two open-ended periods", edit(builtin(), kFirstUntil, R"("effective_until": null)"),
       overlap("2020-01-01", "open-ended")},
      {"an end left out", edit(builtin(), std::string(kFirstUntil) + ",", ""),
       overlap("2020-01-01", "open-ended")},
      {"an end on a day that does not exist", with_first_until("2019-12-32"), invalid_iso("2019-12-32")},
      // Read as 28 February 2019, whose next day is not the next start.
      {"an end without zero padding", with_first_until("2019-2-28"), gap("2019-2-28", "2020-01-01")},
      // Every boundary is checked, not only the first.
      {"the 2020 period left open",
       edit(builtin(), R"("effective_until": "2024-12-31")", R"("effective_until": null)"),
       overlap("2025-01-01", "open-ended")},
      {"a day missing before 2026",
       edit(builtin(), R"("effective_until": "2025-12-31")", R"("effective_until": "2025-12-30")"),
       gap("2025-12-30", "2026-01-01")},
      {"the 2026 period reaching into 2028",
       edit(builtin(), R"("effective_until": "2027-12-31")", R"("effective_until": "2028-01-01")"),
       overlap("2028-01-01", "2028-01-01")},
      // The periods are checked before the denominators.
      {"a gap and a zero denominator", edit(zero, kFirstUntil, R"("effective_until": "2019-12-30")"),
       gap("2019-12-30", "2020-01-01")},
      {"an overlap and a zero denominator", edit(zero, kFirstUntil, R"("effective_until": null)"),
       overlap("2020-01-01", "open-ended")},
      {"an unreadable end and a zero denominator",
       edit(zero, kFirstUntil, R"("effective_until": "2019-12-32")"), invalid_iso("2019-12-32")},
  });
}

// The built-in document cut down to its first two periods, the second left
// open-ended, so that one boundary alone decides whether the periods chain.
std::string first_two_periods() {
  const std::string text = builtin();
  const std::size_t third = text.find(",\n    {\n      \"effective_from\": \"2025-01-01\"");
  const std::size_t end = text.rfind("\n  ]\n}");
  EXPECT_NE(third, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  return edit(text.substr(0, third) + text.substr(end), R"("effective_until": "2024-12-31")",
              R"("effective_until": null)");
}

// A document whose first period runs from 0000-01-01 to `until` and whose
// second (and last) starts at `next_start`, so that an end is read whenever it
// sorts below the next start.
std::string chained(std::string_view until, std::string_view next_start) {
  return edit(
      edit(edit(first_two_periods(), kFirstUntil, R"("effective_until": ")" + std::string(until) + "\""),
           R"("effective_from": "2018-01-01")", R"("effective_from": "0000-01-01")"),
      R"("effective_from": "2020-01-01")", R"("effective_from": ")" + std::string(next_start) + "\"");
}

// What the period checks make of `text`: "chains" when they pass, else their
// error. Once they pass, a load selects a period or finds none for the date:
// an end the reader takes (+2019-12-31, 02019-12-31) may still sort apart
// from the dates it closes, since selection compares texts.
std::string period_check(const std::string& text) {
  constexpr LegalDate kDate{2024, 6, 15};
  const std::string outcome = failure(load_income_tax_deduction_params_from_text(text, kDate));
  return outcome == "(loaded)" || outcome == out_of_range(kDate.to_date_str()) ? "chains" : outcome;
}

TEST(IncomeTaxDeductionLoader, PeriodEndsAreReadByTheDocumentsOwnReader) {
  struct Case {
    const char* label;
    std::string_view until;
    std::string_view next_start;
    std::string expected;
  };
  const std::string chains = "chains";
  const Case cases[] = {
      {"plain", "2019-12-31", "2020-01-01", chains},
      {"a plus sign on each piece", "+2019-+12-+31", "2020-01-01", chains},
      {"long zero-padded pieces", "00000000000000000000002019-0000000000012-00000000000031", "2020-01-01",
       chains},
      {"year 0", "0-12-31", "0001-01-01", chains},
      {"leap day of year 0", "0-2-29", "0000-03-01", chains},
      {"leap day of 2000", "+2000-2-29", "2000-03-01", chains},
      {"leap day of 2024", "+2024-02-29", "2024-03-01", chains},
      {"end of February 1900", "+1900-2-28", "1900-03-01", chains},
      {"end of a 30-day month", "+2019-4-30", "2019-05-01", chains},
      // Years no LegalDate holds are carried whole, never cut down.
      {"the last 16-bit year", "65535-12-31", "65536-01-01", chains},
      {"beyond 16 bits", "65536-12-31", "65537-01-01", chains},
      {"a 16-bit year cut down would chain", "+65536-12-31", "0001-01-01", gap("+65536-12-31", "0001-01-01")},
      {"the last 32-bit year", "4294967295-12-31", "4294967296-01-01", chains},
      {"the last 32-bit year zero-padded", "0004294967295-12-31", "4294967296-01-01", chains},
      {"the next day of a later end", "+2019-12-30", "2020-01-01", gap("+2019-12-30", "2020-01-01")},

      {"beyond 32 bits", "4294967296-12-31", "4294967297-01-01", invalid_iso("4294967296-12-31")},
      {"a 32-bit year cut down would chain", "+4294967296-12-31", "0001-01-01",
       invalid_iso("+4294967296-12-31")},
      {"far beyond 64 bits", "100000000000000000000000000000-12-31", "2020-01-01",
       invalid_iso("100000000000000000000000000000-12-31")},
      {"a month cut down to 8 bits would chain", "+2019-257-31", "2019-02-01", invalid_iso("+2019-257-31")},
      {"a day cut down to 8 bits would chain", "+2019-12-257", "2019-12-02", invalid_iso("+2019-12-257")},
      {"two plus signs", "++2019-12-31", "2020-01-01", invalid_iso("++2019-12-31")},
      {"a lone plus sign", "2019-12-+", "2020-01-01", invalid_iso("2019-12-+")},
      {"a minus sign", "-2019-12-31", "2020-01-01", invalid_iso("-2019-12-31")},
      {"a doubled hyphen", "2019--12-31", "2020-01-01", invalid_iso("2019--12-31")},
      {"a trailing hyphen", "2019-12-31-", "2020-01-01", invalid_iso("2019-12-31-")},
      {"an empty piece", "2019-12-", "2020-01-01", invalid_iso("2019-12-")},
      {"two pieces", "2019-12", "2020-01-01", invalid_iso("2019-12")},
      {"one piece", "2019", "2020-01-01", invalid_iso("2019")},
      {"a space", "2019-12- 31", "2020-01-01", invalid_iso("2019-12- 31")},
      {"a letter", "2019-12-3a", "2020-01-01", invalid_iso("2019-12-3a")},
      {"full-width digits", "2019-１２-31", "2020-01-01", invalid_iso("2019-１２-31")},
      {"another separator", "2019/12/31", "2020-01-01", invalid_iso("2019/12/31")},
      {"month 0", "2019-0-31", "2020-01-01", invalid_iso("2019-0-31")},
      {"month 13", "2019-13-31", "2020-01-01", invalid_iso("2019-13-31")},
      {"day 0", "2019-12-0", "2020-01-01", invalid_iso("2019-12-0")},
      {"31 November", "2019-11-31", "2020-01-01", invalid_iso("2019-11-31")},
      {"29 February of a common year", "2019-2-29", "2020-01-01", invalid_iso("2019-2-29")},
      {"29 February 1900", "1900-2-29", "2020-01-01", invalid_iso("1900-2-29")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(period_check(chained(c.until, c.next_start)), c.expected) << c.label;
  }
}

TEST(IncomeTaxDeductionLoader, TheLastPeriodsEndIsOnlyComparedAsText) {
  const std::string text =
      edit(builtin(), R"("effective_until": null)", R"("effective_until": "2028-13-45")");
  expect_law(text, {2028, 1, 1}, 5, "end 2028-13-45");
  expect_law(text, {2028, 12, 31}, 5, "end 2028-13-45");
  EXPECT_EQ(failure(load_income_tax_deduction_params_from_text(text, {2029, 1, 1})),
            out_of_range("2029-01-01"));

  const std::string garbage =
      edit(builtin(), R"("effective_until": null)", R"("effective_until": "garbage")");
  expect_law(garbage, {2030, 6, 15}, 5, "end garbage");
}

TEST(IncomeTaxDeductionLoader, ZeroDenominatorIsReportedWithItsPathForEveryDate) {
  // In text order each period writes the medical rate (5/100), the new- and
  // then the old-contract brackets (1/1, 1/2, 1/4, 0/1 each) and the donation
  // rate (40/100); the checks take medical, donation, new, old.
  expect_for_every_date({
      {"the third old-contract bracket of the second period", zero_at(builtin(), 1, 4, 3),
       zero_path("history[1]/expense/life_insurance/old_contract_brackets[2]/rate.denom")},
      {"the medical rate of the first period", zero_at(builtin(), 5, 100, 0),
       zero_path("history[0]/expense/medical/income_threshold_rate.denom")},
      {"the donation rate", zero_at(builtin(), 40, 100, 1),
       zero_path("history[1]/expense/donation/income_cap_rate.denom")},
      {"the last new-contract bracket", zero_at(builtin(), 0, 1, 2),
       zero_path("history[1]/expense/life_insurance/new_contract_brackets[3]/rate.denom")},
      {"medical before donation", zero_at(zero_at(builtin(), 40, 100, 1), 5, 100, 1),
       zero_path("history[1]/expense/medical/income_threshold_rate.denom")},
      {"donation before the brackets written above it", zero_at(zero_at(builtin(), 40, 100, 1), 1, 1, 2),
       zero_path("history[1]/expense/donation/income_cap_rate.denom")},
      {"new-contract before old-contract brackets", zero_at(zero_at(builtin(), 1, 1, 3), 0, 1, 2),
       zero_path("history[1]/expense/life_insurance/new_contract_brackets[3]/rate.denom")},
      {"an earlier period before a later one", zero_at(zero_at(builtin(), 5, 100, 1), 0, 1, 1),
       zero_path("history[0]/expense/life_insurance/old_contract_brackets[3]/rate.denom")},
      {"the medical rate of the last period", zero_at(builtin(), 5, 100, 4),
       zero_path("history[4]/expense/medical/income_threshold_rate.denom")},
      {"the last old-contract bracket of the 2026 period", zero_at(builtin(), 0, 1, 7),
       zero_path("history[3]/expense/life_insurance/old_contract_brackets[3]/rate.denom")},
      {"the path starts with the document's own domain",
       edit(zero_at(builtin(), 1, 4, 3), R"("domain": "income_tax_deduction")", R"("domain": "kojo")"),
       zero_denominator("kojo/history[1]/expense/life_insurance/old_contract_brackets[2]/rate.denom")},
  });
}

// The built-in document with its first period moved to the end.
std::string swapped() {
  const std::string text = builtin();
  const std::size_t first = text.find("    {\n      \"effective_from\": \"2018-01-01\"");
  const std::size_t second = text.find("    {\n      \"effective_from\": \"2020-01-01\"");
  const std::size_t end = text.rfind("\n  ]\n}");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  const std::string period_1 = text.substr(first, second - 2 - first);  // without ",\n"
  const std::string period_2 = text.substr(second, end - second);
  return text.substr(0, first) + period_2 + ",\n" + period_1 + text.substr(end);
}

TEST(IncomeTaxDeductionLoader, HistoryOutOfDateOrderIsAcceptedAndCountedInDocumentOrder) {
  const std::string text = swapped();
  expect_law(text, {2018, 1, 1}, 1, "swapped");
  expect_law(text, {2019, 12, 31}, 1, "swapped");
  expect_law(text, {2020, 1, 1}, 2, "swapped");
  EXPECT_EQ(failure(load_income_tax_deduction_params_from_text(text, {2017, 12, 31})),
            out_of_range("2017-12-31"));
  // A zero denominator is placed by the period's position in the document.
  EXPECT_EQ(failure(load_income_tax_deduction_params_from_text(zero_at(text, 5, 100, 0), {2019, 1, 1})),
            zero_path("history[0]/expense/medical/income_threshold_rate.denom"));
  // The periods are still checked in date order.
  EXPECT_EQ(failure(load_income_tax_deduction_params_from_text(
                edit(text, kFirstUntil, R"("effective_until": "2019-12-30")"), {2019, 1, 1})),
            gap("2019-12-30", "2020-01-01"));
}

TEST(IncomeTaxDeductionLoader, UnreadableDocumentIsAParseErrorForEveryDate) {
  expect_for_every_date({
      {"social insurance missing", edit(builtin(), R"("social_insurance": {},)", ""),
       parse_error("missing key `social_insurance` in history[0].params.expense")},
      {"social insurance null",
       edit(builtin(), R"("social_insurance": {},)", R"("social_insurance": null,)", {.occurrence = 1}),
       parse_error("history[1].params.expense.social_insurance: expected an object, found null")},
      {"social insurance as a list",
       edit(builtin(), R"("social_insurance": {},)", R"("social_insurance": [],)"),
       parse_error("history[0].params.expense.social_insurance: expected an object, found an array")},
      {"an elderly spouse amount missing",
       edit(builtin(), R"(,
                "elderly_deduction_amount": 0)",
            ""),
       parse_error("missing key `elderly_deduction_amount` in history[0].params.personal.spouse."
                   "taxpayer_income_brackets[3]")},
      {"a negative amount",
       edit(builtin(), R"("non_deductible_amount": 2000)", R"("non_deductible_amount": -2000)",
            {.occurrence = 1}),
       parse_error("history[1].params.expense.donation.non_deductible_amount: expected an integer from 0 to "
                   "18446744073709551615, found a negative integer")},
      {"a duplicate key",
       edit(builtin(), R"("combined_cap_amount": 120000)",
            R"("combined_cap_amount": 120000, "combined_cap_amount": 1)"),
       parse_error("duplicate key `combined_cap_amount` in history[0].params.expense.life_insurance")},
      // An unreadable document is reported before its periods and denominators.
      {"a gap, a zero denominator and a missing key",
       edit(edit(zero_at(builtin(), 5, 100, 0), kFirstUntil, R"("effective_until": "2019-12-30")"),
            R"("social_insurance": {},)", ""),
       parse_error("missing key `social_insurance` in history[0].params.expense")},
  });
}

TEST(IncomeTaxDeductionLoader, UnreadKeysMayTakeAnyShapeAndOptionalBoundsMayBeLeftOut) {
  const auto citation = [](std::string_view amendment) {
    return R"("citation": {
        "law_id": "shotoku-deduction",
        "law_name": "所得税法",
        "article": 86,
        "paragraph": 1,
        "amendment": ")" +
           std::string(amendment) + R"(",
        "ministry": "財務省"
      },)";
  };
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"keys inside social insurance",
       edit_all(
           builtin(), R"("social_insurance": {})",
           R"("social_insurance": { "rate": { "numer": 1, "denom": 0 }, "cap": -5, "cap": "x", "n": [null] })")},
      {"no status",
       edit_all(edit_all(builtin(), R"("status": "superseded",)", ""), R"("status": "active",)", "")},
      {"status of another shape", edit(builtin(), R"("status": "active")", R"("status": {"active": [1.5]})")},
      {"no citation", edit_all(edit(edit(edit(builtin(), citation("平成29年法律第4号"), ""),
                                         citation("平成30年法律第7号"), ""),
                                    citation("令和7年法律第13号"), ""),
                               citation("令和8年法律第12号"), "")},
      {"citation of another shape", edit_all(builtin(), R"("article": 86)", R"("article": -86.5)")},
      {"open bounds left out", edit_all(edit_all(edit_all(builtin(), R"(
                "income_to_inclusive": null,)",
                                                          ""),
                                                 R"(
                "taxpayer_income_to_inclusive": null,)",
                                                 ""),
                                        R"(
                "paid_to_inclusive": null,)",
                                        "")},
  };
  for (const auto& [label, text] : texts) {
    expect_law(text, {2019, 12, 31}, 1, label);
    expect_law(text, {2020, 1, 1}, 2, label);
    expect_law(text, {2025, 1, 1}, 3, label);
    expect_law(text, {2027, 12, 31}, 4, label);
    expect_law(text, {2028, 1, 1}, 5, label);
  }
}

}  // namespace
