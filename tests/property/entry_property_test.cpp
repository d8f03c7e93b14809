// Properties of the C entries over wide random inputs, each checked against
// arithmetic written here in 128 bits rather than against the calculators:
// the brokerage fee tiers share out the price, the income tax is continuous
// at its bracket bounds, withholding never takes more than the payment,
// consumption tax never falls as the amount grows, an invoice's tax is each
// rate's sum taxed once, the deductions add up,
// a year-end adjustment's annual tax never falls as the salary grows, and the
// tax on a salary never falls with pay nor rises with dependents. The seed is
// fixed, and every failure names it and its round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "random_inputs.hpp"
#include "tavro.h"

namespace {

using tavro::property_test::Random;
using tavro::property_test::random_employee;
using tavro::property_test::random_taxpayer;

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kSeed = 0x7A5F'2024'0701'0009;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::int32_t kBufferLength = 512;
const std::string kOverflow = "計算中に整数オーバーフローが発生しました";

#define TAVRO_PROPERTY_TRACE(round) \
  SCOPED_TRACE(testing::Message() << "seed " << kSeed << ", round " << (round))

bool starts_with(const char* text, const std::string& prefix) {
  return std::string(text).rfind(prefix, 0) == 0;
}

// The tiers hold the whole price between them; each tier's fee is its part
// of the price at its rate, rounded down; without the low-cost special the
// fee is their sum, and the tax is added on top. Only a price whose fee
// cannot be formed in 64 bits fails, with the overflow text.
TEST(EntryPropertyTest, BrokerageFeeTiersShareOutThePrice) {
  Random random(kSeed);
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    const std::uint64_t price = random.wide();
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    random.date(1971, 2040, year, month, day);
    const std::int32_t low_cost = random.flag();
    TavroBrokerageFeeResult r;
    char buffer[kBufferLength];
    const auto status =
        tavro_calc_brokerage_fee(price, year, month, day, low_cost, random.flag(), &r, buffer, kBufferLength);
    if (status == 1) {
      EXPECT_TRUE(starts_with(buffer, kOverflow)) << buffer;
      EXPECT_GT(price, kMax / 100);
      continue;
    }
    ASSERT_EQ(status, 0) << buffer;
    Wide bases = 0;
    Wide fees = 0;
    for (std::uint32_t i = 0; i < r.step_count; ++i) {
      const auto& step = r.steps[i];
      bases += step.base_amount;
      fees += step.fee_amount;
      ASSERT_NE(step.rate_denom, 0U);
      EXPECT_EQ(step.fee_amount, static_cast<Wide>(step.base_amount) * step.rate_numer / step.rate_denom);
    }
    EXPECT_EQ(bases, price);
    if (r.low_cost_special_applied == 0) {
      EXPECT_EQ(r.total_without_tax, fees);
    } else {
      EXPECT_GE(r.total_without_tax, fees);
    }
    EXPECT_EQ(static_cast<Wide>(r.total_with_tax), static_cast<Wide>(r.total_without_tax) + r.tax_amount);
  }
}

struct IncomeTax {
  std::int32_t status;
  TavroIncomeTaxResult result;
};

IncomeTax income_tax(std::uint64_t income, std::uint16_t year, std::uint8_t month, std::uint8_t day,
                     std::int32_t reconstruction) {
  IncomeTax tax{};
  char buffer[kBufferLength];
  tax.status =
      tavro_calc_income_tax(income, year, month, day, reconstruction, &tax.result, buffer, kBufferLength);
  return tax;
}

// income * rate rounded down, less the bracket's deduction, and the rest of
// the record from it: the reconstruction tax at 2.1 % rounded down, the total
// rounded down to 100 yen.
void ExpectIncomeTaxArithmetic(std::uint64_t income, const TavroIncomeTaxResult& r) {
  if (income == 0) {
    EXPECT_EQ(r.step_count, 0U);
    EXPECT_EQ(r.base_tax_amount, 0U);
    return;
  }
  ASSERT_EQ(r.step_count, 1U);
  const auto& step = r.steps[0];
  EXPECT_EQ(step.taxable_income, income);
  ASSERT_NE(step.rate_denom, 0U);
  const Wide product = static_cast<Wide>(income) * step.rate_numer / step.rate_denom;
  EXPECT_EQ(static_cast<Wide>(step.tax_amount) + step.deduction, product);
  EXPECT_EQ(r.base_tax_amount, step.tax_amount);
  const Wide reconstruction =
      r.reconstruction_tax_applied ? static_cast<Wide>(r.base_tax_amount) * 21 / 1000 : 0;
  EXPECT_EQ(r.reconstruction_tax_amount, reconstruction);
  EXPECT_EQ(r.total_tax_amount, (r.base_tax_amount + reconstruction) / 100 * 100);
}

// One more yen of income adds at most one yen of tax and never takes any
// away: the quick-calculation deductions join the brackets without a step.
// Checked at every bracket bound of every period (found by where the rate
// changes) and at random incomes of every magnitude.
TEST(EntryPropertyTest, IncomeTaxIsContinuousAtBracketBounds) {
  auto rate_of = [](const IncomeTax& tax) {
    return std::pair(tax.result.steps[0].rate_numer, tax.result.steps[0].rate_denom);
  };
  for (const std::uint16_t year :
       std::initializer_list<std::uint16_t>{1989, 1995, 1999, 2007, 2013, 2015, 2024}) {
    SCOPED_TRACE(year);
    std::vector<std::uint64_t> bounds;  // the last income of each bracket
    std::uint64_t previous = 1;         // the brackets begin at 1 yen or below
    for (std::uint64_t income = 250'000; income <= 60'000'000; income += 250'000) {
      const auto low = income_tax(previous, year, 6, 1, 1);
      const auto high = income_tax(income, year, 6, 1, 1);
      ASSERT_EQ(low.status, 0);
      ASSERT_EQ(high.status, 0);
      if (rate_of(low) != rate_of(high)) {
        std::uint64_t below = previous;
        std::uint64_t above = income;
        while (above - below > 1) {
          const std::uint64_t middle = below + (above - below) / 2;
          (rate_of(income_tax(middle, year, 6, 1, 1)) == rate_of(low) ? below : above) = middle;
        }
        bounds.push_back(below);
      }
      previous = income;
    }
    EXPECT_GE(bounds.size(), 3U);  // every table since 1989 has four brackets or more
    for (const std::uint64_t bound : bounds) {
      SCOPED_TRACE(bound);
      const auto at = income_tax(bound, year, 6, 1, 1);
      const auto after = income_tax(bound + 1, year, 6, 1, 1);
      ExpectIncomeTaxArithmetic(bound, at.result);
      ExpectIncomeTaxArithmetic(bound + 1, after.result);
      EXPECT_LE(at.result.base_tax_amount, after.result.base_tax_amount);
      EXPECT_LE(after.result.base_tax_amount - at.result.base_tax_amount, 1U);
    }
  }

  Random random(kSeed);
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    const std::uint64_t income = random.wide() >> random.below(8);
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    random.date(1989, 2040, year, month, day);
    const std::int32_t reconstruction = random.flag();
    const auto at = income_tax(income, year, month, day, reconstruction);
    if (at.status == 1) {
      EXPECT_GT(income, kMax / 100);  // a rate of whole percents cannot overflow below this
      continue;
    }
    ASSERT_EQ(at.status, 0);
    ExpectIncomeTaxArithmetic(income, at.result);
    const auto after = income_tax(income + 1, year, month, day, reconstruction);
    if (after.status == 0) {
      EXPECT_LE(at.result.base_tax_amount, after.result.base_tax_amount);
      EXPECT_LE(after.result.base_tax_amount - at.result.base_tax_amount, 1U);
    }
  }
}

// Nothing is withheld beyond the payment; the net payment is what is left;
// the tiers hold the taxable amount between them, each taxed on its own and
// rounded down; only a taxable amount beyond the reach of the rates fails.
TEST(EntryPropertyTest, WithholdingNeverExceedsThePayment) {
  Random random(kSeed);
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    const std::uint64_t payment = random.wide();
    const std::uint64_t separated = random.chance(50) ? 0 : random.below(payment / 5 + 1);
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    random.date(2013, 2037, year, month, day);
    const auto category = static_cast<std::uint32_t>(1 + random.below(3));
    TavroWithholdingTaxResult r;
    char buffer[kBufferLength];
    const auto status = tavro_calc_withholding_tax(payment, separated, year, month, day, category,
                                                   random.flag(), &r, buffer, kBufferLength);
    if (status == 1) {
      EXPECT_TRUE(starts_with(buffer, kOverflow)) << buffer;
      EXPECT_GT(payment - separated, kMax / 10000);  // rates are whole hundredths of a percent
      continue;
    }
    ASSERT_EQ(status, 0) << buffer;
    EXPECT_LE(r.withholding_tax_amount, payment);
    EXPECT_EQ(r.net_payment_amount, payment - r.withholding_tax_amount);
    EXPECT_EQ(r.taxable_payment_amount, payment - separated);
    Wide taxed = 0;
    Wide tax = 0;
    for (std::uint32_t i = 0; i < r.step_count; ++i) {
      const auto& step = r.steps[i];
      taxed += step.taxable_amount;
      tax += step.tax_amount;
      ASSERT_NE(step.rate_denom, 0U);
      EXPECT_EQ(step.tax_amount, static_cast<Wide>(step.taxable_amount) * step.rate_numer / step.rate_denom);
    }
    EXPECT_EQ(r.withholding_tax_amount, tax);
    if (r.step_count > 0) {
      EXPECT_EQ(taxed, r.taxable_payment_amount);
    } else {
      EXPECT_EQ(r.withholding_tax_amount, 0U);
    }
  }
}

// The tax on a month's salary, on any date of the payroll tables, by either
// column and either method, never falls as the pay rises and never rises
// with the number of dependents (beyond seven and for 乙 too); it is never
// more than the pay, and the electronic rule's is a multiple of 10 yen. Only
// a pay beyond the reach of a band's rate fails, with the overflow text.
TEST(EntryPropertyTest, SalaryTaxNeverFallsWithPayNorRisesWithDependents) {
  Random random(kSeed);
  const auto tax_of = [](TavroSalaryWithholdingInput input, std::uint64_t pay, std::uint32_t dependents,
                         std::uint64_t& tax) {
    input.taxable_pay_amount = pay;
    input.dependents_count = dependents;
    TavroSalaryWithholdingResult r;
    char buffer[kBufferLength];
    const auto status = tavro_calc_salary_withholding(&input, &r, buffer, kBufferLength);
    if (status == 1) {
      EXPECT_TRUE(starts_with(buffer, kOverflow)) << buffer;
      EXPECT_EQ(input.method, static_cast<std::uint32_t>(TAVRO_PAYROLL_METHOD_TABLE));
      EXPECT_GT(pay, kMax / 45945);  // the highest band's rate, 45.945 %
      return false;
    }
    EXPECT_EQ(status, 0) << buffer;
    EXPECT_LE(r.tax_amount, pay);
    if (input.method == TAVRO_PAYROLL_METHOD_ELECTRONIC) {
      EXPECT_EQ(r.tax_amount % 10, 0U);
    }
    tax = r.tax_amount;
    return status == 0;
  };
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    TavroSalaryWithholdingInput input;
    std::memset(&input, 0, sizeof input);
    random.date(2020, 2035, input.year, input.month, input.day);
    input.column = random.chance(70) ? TAVRO_PAYROLL_COLUMN_KO : TAVRO_PAYROLL_COLUMN_OTSU;
    input.method = input.column == TAVRO_PAYROLL_COLUMN_KO && random.chance(50)
                       ? TAVRO_PAYROLL_METHOD_ELECTRONIC
                       : TAVRO_PAYROLL_METHOD_TABLE;
    const std::uint64_t pay = random.chance(80) ? random.below(4'000'000) : random.wide();
    const std::uint64_t more =
        pay + std::min(kMax - pay, random.chance(50) ? random.below(5000) : random.wide());
    const auto dependents = static_cast<std::uint32_t>(random.below(random.chance(90) ? 12 : 65536));
    const auto more_dependents =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(65535, dependents + 1 + random.below(4)));
    std::uint64_t at = 0;
    std::uint64_t above = 0;
    std::uint64_t with_more = 0;
    if (!tax_of(input, pay, dependents, at)) {
      continue;
    }
    if (tax_of(input, more, dependents, above)) {
      EXPECT_LE(at, above) << pay << " -> " << more;
    }
    if (tax_of(input, pay, more_dependents, with_more)) {
      EXPECT_LE(with_more, at) << dependents << " -> " << more_dependents;
    }
  }
}

// A bonus goes through the monthly table exactly when last month's pay is 0
// or the bonus exceeds ten times it; otherwise its tax is the bonus times the
// reported rate, rounded down, which never rises with dependents. On the
// monthly table's route the tax is the difference of the two monthly taxes
// times the divisor. Along either route the tax never falls as the bonus
// grows. (Across the ten-times edge, and on the monthly table's route with
// dependents, the law's own procedure can lower the tax a little, so
// neither is asked of it.)
TEST(EntryPropertyTest, BonusTaxFollowsItsRoute) {
  Random random(kSeed);
  const auto call = [](TavroBonusWithholdingInput input, std::uint64_t amount, std::uint32_t dependents,
                       TavroBonusWithholdingResult& r) {
    input.bonus_amount = amount;
    input.dependents_count = dependents;
    char buffer[kBufferLength];
    const auto status = tavro_calc_bonus_withholding(&input, &r, buffer, kBufferLength);
    if (status == 1) {
      EXPECT_TRUE(starts_with(buffer, kOverflow)) << buffer;
      return false;
    }
    EXPECT_EQ(status, 0) << buffer;
    const std::uint64_t previous = input.previous_month_taxable_pay_amount;
    const bool monthly = previous == 0 || static_cast<Wide>(amount) > static_cast<Wide>(previous) * 10;
    EXPECT_EQ(r.used_monthly_table, monthly ? 1U : 0U);
    if (monthly) {
      EXPECT_EQ(r.divisor, input.bonus_period_over_six_months != 0 ? 12U : 6U);
      EXPECT_EQ(r.bonus_share_amount, amount / r.divisor);
      EXPECT_EQ(r.monthly_table_amount, r.bonus_share_amount + previous);
      EXPECT_EQ(r.tax_amount,
                static_cast<Wide>(r.monthly_tax_amount - r.previous_month_tax_amount) * r.divisor);
    } else {
      EXPECT_NE(r.applied_rate_denom, 0U);
      EXPECT_EQ(r.tax_amount, static_cast<Wide>(amount) * r.applied_rate_numer / r.applied_rate_denom);
    }
    return status == 0;
  };
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    TavroBonusWithholdingInput input;
    std::memset(&input, 0, sizeof input);
    random.date(2020, 2035, input.year, input.month, input.day);
    input.column = random.chance(70) ? TAVRO_PAYROLL_COLUMN_KO : TAVRO_PAYROLL_COLUMN_OTSU;
    input.previous_month_taxable_pay_amount = random.chance(20) ? 0 : random.below(3'000'000);
    input.bonus_period_over_six_months = random.chance(20) ? 1 : 0;
    const std::uint64_t amount = random.chance(90) ? random.below(8'000'000) : random.wide();
    const std::uint64_t more = amount + std::min(kMax - amount, random.below(100'000));
    const auto dependents = static_cast<std::uint32_t>(random.below(12));
    TavroBonusWithholdingResult at;
    TavroBonusWithholdingResult above;
    TavroBonusWithholdingResult with_more;
    if (!call(input, amount, dependents, at)) {
      continue;
    }
    if (call(input, more, dependents, above) && above.used_monthly_table == at.used_monthly_table) {
      EXPECT_LE(at.tax_amount, above.tax_amount) << amount << " -> " << more;
    }
    if (at.used_monthly_table == 0 && call(input, amount, dependents + 1, with_more)) {
      EXPECT_LE(with_more.tax_amount, at.tax_amount) << dependents;
    }
  }
}

// The tax on an amount is the amount times the rate, rounded down, and grows
// with the amount; a call fails exactly when the product or the sum would
// leave 64 bits, or for every amount when the period has no reduced rate.
TEST(EntryPropertyTest, ConsumptionTaxNeverDecreasesAsTheAmountGrows) {
  Random random(kSeed);
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    random.date(1985, 2040, year, month, day);
    const std::int32_t reduced = random.chance(30) ? random.flag() : 0;
    TavroConsumptionTaxResult zero;
    char zero_text[kBufferLength];
    const auto zero_status =
        tavro_calc_consumption_tax(0, year, month, day, reduced, &zero, zero_text, kBufferLength);

    std::uint64_t a = random.wide();
    std::uint64_t b = random.chance(50) ? random.wide() : a + random.below(1000);
    if (b < a) {
      std::swap(a, b);
    }
    TavroConsumptionTaxResult ra;
    TavroConsumptionTaxResult rb;
    char text[kBufferLength];
    const auto sa = tavro_calc_consumption_tax(a, year, month, day, reduced, &ra, text, kBufferLength);
    const auto sb = tavro_calc_consumption_tax(b, year, month, day, reduced, &rb, text, kBufferLength);
    if (zero_status == 1) {
      EXPECT_EQ(sa, 1);
      EXPECT_EQ(sb, 1);
      EXPECT_STREQ(text, zero_text);
      continue;
    }
    ASSERT_EQ(zero_status, 0);
    ASSERT_NE(zero.applied_rate_denom, 0U);
    auto expect = [&](std::uint64_t amount, std::int32_t status, const TavroConsumptionTaxResult& r) {
      const Wide product = static_cast<Wide>(amount) * zero.applied_rate_numer;
      const Wide tax = product / zero.applied_rate_denom;
      const bool fits = product <= kMax && amount + tax <= kMax;
      ASSERT_EQ(status, fits ? 0 : 1) << amount;
      if (fits) {
        EXPECT_EQ(r.tax_amount, tax);
        EXPECT_EQ(r.amount_with_tax, amount + tax);
        EXPECT_EQ(r.applied_rate_numer, zero.applied_rate_numer);
      }
    };
    expect(a, sa, ra);
    expect(b, sb, rb);
    if (sa == 0 && sb == 0) {
      EXPECT_LE(ra.tax_amount, rb.tax_amount);
    }
  }
}

// An invoice's tax of each rate is the rate's sum taxed once and rounded once
// as asked, whatever the lines the sum is split into: before tax sum × rate,
// including it sum × rate ÷ (1 + rate). Checked here in 128 bits against the
// rates the one-amount entry reports for the date; an invoice fails exactly
// when a sum, a product or a total leaves 64 bits, or a reduced line meets a
// date without a reduced rate.
TEST(EntryPropertyTest, InvoiceTaxIsEachRatesSumTaxedOnce) {
  Random random(kSeed);
  int answered = 0;
  for (int round = 0; round < 3000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    TavroInvoiceInput input{};
    random.date(1985, 2040, input.year, input.month, input.day);
    input.prices_include_tax = random.flag();
    input.rounding = static_cast<std::uint32_t>(1 + random.below(3));
    std::vector<TavroInvoiceLine> lines(random.below(random.chance(80) ? 8 : 200));
    for (TavroInvoiceLine& line : lines) {
      line.amount = random.chance(90) ? random.below(1'000'000) : random.wide();
      line.rate_kind = static_cast<std::uint32_t>(1 + random.below(3));
    }
    TavroInvoiceResult r;
    char text[kBufferLength];
    const auto status = tavro_calc_invoice_consumption_tax(
        &input, lines.data(), static_cast<std::uint32_t>(lines.size()), &r, text, kBufferLength);
    // The date's rates, as the one-amount entry applies them.
    TavroConsumptionTaxResult standard{};
    TavroConsumptionTaxResult reduced{};
    ASSERT_EQ(
        tavro_calc_consumption_tax(0, input.year, input.month, input.day, 0, &standard, text, kBufferLength),
        0);
    const bool has_reduced = tavro_calc_consumption_tax(0, input.year, input.month, input.day, 1, &reduced,
                                                        text, kBufferLength) == 0;
    Wide sums[3] = {};
    bool reduced_refused = false;
    for (const TavroInvoiceLine& line : lines) {
      sums[line.rate_kind - 1] += line.amount;
      reduced_refused = reduced_refused || (line.rate_kind == 2 && !has_reduced);
    }
    bool fits = !reduced_refused;
    Wide taxes[3] = {};
    Wide gross = 0;
    for (int k = 0; k < 3; ++k) {
      const Wide numer = k == 0                  ? standard.applied_rate_numer
                         : k == 1 && has_reduced ? reduced.applied_rate_numer
                                                 : 0;
      const Wide denom = k == 0 ? standard.applied_rate_denom : reduced.applied_rate_denom;
      fits = fits && sums[k] <= kMax && sums[k] * numer <= kMax;
      if (!fits) {
        break;
      }
      if (numer != 0) {
        const Wide divisor = input.prices_include_tax != 0 ? denom + numer : denom;
        const Wide product = sums[k] * numer;
        const Wide quotient = product / divisor;
        const Wide remainder = product % divisor;
        taxes[k] = input.rounding == 1   ? quotient
                   : input.rounding == 2 ? quotient + (remainder != 0 ? 1 : 0)
                                         : quotient + (2 * remainder >= divisor ? 1 : 0);
      }
      const Wide rate_gross = input.prices_include_tax != 0 ? sums[k] : sums[k] + taxes[k];
      fits = rate_gross <= kMax;
      gross += rate_gross;
    }
    fits = fits && gross <= kMax;
    ASSERT_EQ(status, fits ? 0 : 1) << text;
    if (!fits) {
      continue;
    }
    ++answered;
    const TavroInvoiceRateTotal* totals[3] = {&r.standard, &r.reduced, &r.exempt};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(totals[k]->tax_amount, taxes[k]) << k;
      EXPECT_EQ(input.prices_include_tax != 0 ? totals[k]->gross_amount : totals[k]->net_amount, sums[k])
          << k;
      EXPECT_EQ(totals[k]->net_amount + totals[k]->tax_amount, totals[k]->gross_amount) << k;
    }
    EXPECT_EQ(r.gross_amount, gross);
    EXPECT_EQ(r.tax_amount, taxes[0] + taxes[1]);
  }
  EXPECT_GT(answered, 1000);
}

// The total deduction is the sum of the seven lines, listed once each in kind
// order; the taxable income is what the total leaves of the income, and is
// rounded down to 1000 yen. The assessment agrees with the deductions entry
// and with the income tax entry on the rounded income, failures included.
TEST(EntryPropertyTest, DeductionTotalIsTheSumOfItsLines) {
  Random random(kSeed);
  int successes = 0;
  for (int round = 0; round < 2000; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    const TavroIncomeDeductionInput input = random_taxpayer(random);
    const std::int32_t reconstruction = random.flag();
    TavroIncomeDeductionResult r;
    char text[kBufferLength];
    const auto status = tavro_calc_income_deductions(&input, &r, text, kBufferLength);
    TavroIncomeTaxAssessmentResult a;
    char assessment_text[kBufferLength];
    const auto assessment_status =
        tavro_calc_income_tax_assessment(&input, reconstruction, &a, assessment_text, kBufferLength);
    const bool count_too_large =
        input.dependent_general_count > 65535 || input.dependent_specific_count > 65535 ||
        input.dependent_elderly_cohabiting_count > 65535 || input.dependent_elderly_other_count > 65535;
    if (status == 1) {
      EXPECT_EQ(assessment_status, 1);
      EXPECT_STREQ(assessment_text, text);
      continue;
    }
    ASSERT_EQ(status, 0) << text;
    EXPECT_FALSE(count_too_large);
    ++successes;
    ASSERT_EQ(r.line_count, 7U);
    Wide total = 0;
    for (std::uint32_t i = 0; i < r.line_count; ++i) {
      EXPECT_EQ(r.lines[i].kind, i + 1);
      total += r.lines[i].amount;
    }
    EXPECT_EQ(r.total_deduction_amount, total);
    EXPECT_EQ(r.total_income_amount, input.total_income_amount);
    const std::uint64_t taxable =
        input.total_income_amount > total ? input.total_income_amount - r.total_deduction_amount : 0;
    EXPECT_EQ(r.taxable_income_amount, taxable);
    EXPECT_EQ(r.rounded_taxable_income_amount, taxable / 1000 * 1000);

    const auto tax =
        income_tax(r.rounded_taxable_income_amount, input.year, input.month, input.day, reconstruction);
    ASSERT_EQ(assessment_status, tax.status) << assessment_text;
    if (tax.status == 0) {
      EXPECT_EQ(a.total_deduction_amount, r.total_deduction_amount);
      EXPECT_EQ(a.rounded_taxable_income_amount, r.rounded_taxable_income_amount);
      EXPECT_EQ(a.base_tax_amount, tax.result.base_tax_amount);
      EXPECT_EQ(a.reconstruction_tax_amount, tax.result.reconstruction_tax_amount);
      EXPECT_EQ(a.total_tax_amount, tax.result.total_tax_amount);
      ASSERT_EQ(a.tax_step_count, tax.result.step_count);
      ExpectIncomeTaxArithmetic(r.rounded_taxable_income_amount, tax.result);
    }
  }
  EXPECT_GT(successes, 1000);  // the inputs reach the calculation, not only its checks
}

// With everything else fixed, a larger salary never gives a smaller annual
// tax (㉖): the table, the income adjustment, the limits that fall away and
// the credit all leave the tax growing with the salary. Each answer also
// adds up as the withholding record does: the lines make ㉑, ㉒ is what ㉑
// leaves of ⑪ rounded down to 1000 yen, ㉕ is ㉓ less the credit, ㉖ adds
// 2.1 % and is rounded down to 100 yen, and ㉗ is what separates ㉖ from the
// tax withheld.
TEST(EntryPropertyTest, AnnualTaxNeverDecreasesAsTheSalaryGrows) {
  Random random(kSeed);
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    TAVRO_PROPERTY_TRACE(round);
    TavroYearEndAdjustmentInput low = random_employee(random);
    TavroYearEndAdjustmentInput high = low;
    low.salary_amount = random.below(20'000'001);
    high.salary_amount =
        random.chance(50) ? low.salary_amount + random.below(5000) : random.below(20'000'001);
    if (high.salary_amount < low.salary_amount) {
      std::swap(low.salary_amount, high.salary_amount);
    }
    high.salary_amount = std::min<std::uint64_t>(high.salary_amount, 20'000'000);
    TavroYearEndAdjustmentResult a;
    TavroYearEndAdjustmentResult b;
    char text_a[kBufferLength];
    char text_b[kBufferLength];
    const auto sa = tavro_calc_year_end_adjustment(&low, &a, text_a, kBufferLength);
    const auto sb = tavro_calc_year_end_adjustment(&high, &b, text_b, kBufferLength);
    // What fails fails whatever the salary (a disabled count above the
    // dependents, say).
    ASSERT_EQ(sa, sb) << text_a << " / " << text_b;
    if (sa == 1) {
      EXPECT_STREQ(text_a, text_b);
      continue;
    }
    ASSERT_EQ(sa, 0) << text_a;
    ++compared;
    EXPECT_LE(a.employment_income_amount, b.employment_income_amount);
    EXPECT_LE(a.adjusted_employment_income_amount, b.adjusted_employment_income_amount);
    EXPECT_LE(a.annual_tax_amount, b.annual_tax_amount)
        << "salaries " << low.salary_amount << " and " << high.salary_amount;
    for (const auto* r : {&a, &b}) {
      const auto& input = r == &a ? low : high;
      Wide lines = 0;
      ASSERT_EQ(r->line_count, 13U);
      for (std::uint32_t i = 0; i < r->line_count; ++i) {
        EXPECT_EQ(r->lines[i].kind, i + 1);
        lines += r->lines[i].amount;
      }
      EXPECT_EQ(r->total_deduction_amount, lines);
      const std::uint64_t income = r->adjusted_employment_income_amount;
      EXPECT_EQ(r->taxable_income_amount,
                income > r->total_deduction_amount ? (income - r->total_deduction_amount) / 1000 * 1000 : 0);
      EXPECT_EQ(r->housing_loan_credit_applied_amount,
                std::min(input.housing_loan_credit_amount, r->computed_tax_amount));
      EXPECT_EQ(r->annual_income_tax_amount, r->computed_tax_amount - r->housing_loan_credit_applied_amount);
      EXPECT_EQ(r->annual_tax_amount,
                static_cast<Wide>(r->annual_income_tax_amount) * 1021 / 1000 / 100 * 100);
      EXPECT_EQ(static_cast<Wide>(input.withheld_tax_amount) + r->under_withheld_amount,
                static_cast<Wide>(r->annual_tax_amount) + r->over_withheld_amount);
      EXPECT_TRUE(r->over_withheld_amount == 0 || r->under_withheld_amount == 0);
    }
  }
  EXPECT_GT(compared, 1000);  // the inputs reach the calculation, not only its checks
}

}  // namespace
