// The income deductions on the tables of 2018 and 2020 typed out by hand,
// and on edited copies of them that break one thing at a time. Expected
// amounts are written as the arithmetic of the law, not taken from the code.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/domains/income_tax/deduction/calculator.hpp"
#include "core/domains/income_tax/deduction/expense.hpp"
#include "core/domains/income_tax/deduction/personal.hpp"
#include "income_deduction_tables.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
using tavro::core_test::deduction_input_message;
using tavro::core_test::deductions_2018_to_2019;
using tavro::core_test::deductions_from_2020;
using tavro::core_test::failure;
using tavro::core_test::kMax;
using tavro::core_test::kNoUpperBound;
using tavro::core_test::not_applicable_message;
using tavro::core_test::overflow_message;

// Two of these make 2^64, one more than an Amount can hold, so a count of 2 or a sum of two
// overflows, while a single one still fits.
constexpr Amount kHalf = Amount{1} << 63;  // 9223372036854775808
// Compared as a whole string, so a change to the calculator's wording has to be repeated here.
const std::string kZeroDenominator = "分母にゼロが指定されました";

// Life insurance premiums, named one by one for a table row.
struct Premiums {
  // Premiums a row does not name keep their initial value; the "nothing paid" row expects that to
  // count as zero.
  LifeInsuranceDeductionInput paid;

  // Like the other setters, returns a changed copy, so calls can be chained in any order and a
  // shared value stays as it was. Calling the same setter twice replaces the amount and does not
  // add to it.
  Premiums new_general(Amount amount) const {
    return with(&LifeInsuranceDeductionInput::new_general_paid_amount, amount);
  }
  Premiums new_pension(Amount amount) const {
    return with(&LifeInsuranceDeductionInput::new_pension_paid_amount, amount);
  }
  Premiums new_care(Amount amount) const {
    return with(&LifeInsuranceDeductionInput::new_care_medical_paid_amount, amount);
  }
  Premiums old_general(Amount amount) const {
    return with(&LifeInsuranceDeductionInput::old_general_paid_amount, amount);
  }
  Premiums old_pension(Amount amount) const {
    return with(&LifeInsuranceDeductionInput::old_pension_paid_amount, amount);
  }

 private:
  // The member pointer picks the one field to overwrite in the copy, which keeps the five setters
  // above down to a field name each.
  Premiums with(Amount LifeInsuranceDeductionInput::*field, Amount amount) const {
    Premiums p = *this;
    p.paid.*field = amount;
    return p;
  }
};

// A taxpayer's facts, built up one part at a time for a table row.
struct Facts {
  // Handed to the calculators directly. A part that no setter touched counts as not claimed, which
  // differs from a part claimed with zero amounts.
  IncomeDeductionContext context;

  // Income and date are the facts every row needs. The date does not choose the deduction table: a
  // row names its parameters itself, so a row for the earlier period has to give both a matching
  // date and a matching table.
  explicit Facts(Amount income, LegalDate date = {2024, 4, 1}) {
    context.total_income_amount = income;
    context.date = date;
  }

  // Sets all three facts that decide the spouse deduction on this side: the income is held against
  // the limit, the household must be shared, and the elderly flag picks the higher amount.
  Facts spouse(Amount income, bool same_household, bool elderly) const {
    Facts f = *this;
    f.context.spouse = SpouseDeductionInput{income, same_household, elderly};
    return f;
  }
  // The order is general, specific, elderly cohabiting, elderly other, the same as that of the
  // per-person amounts in the tables. Counts are 16 bits wide, so 65535 is the largest a row can
  // give.
  Facts dependents(std::uint16_t general, std::uint16_t specific, std::uint16_t cohabiting,
                   std::uint16_t other) const {
    Facts f = *this;
    f.context.dependent = {general, specific, cohabiting, other};
    return f;
  }
  // A plain amount with no claim of its own: zero is the same as none paid.
  Facts social_insurance(Amount paid) const {
    Facts f = *this;
    f.context.social_insurance_paid_amount = paid;
    return f;
  }
  // Accepts a reimbursement above the amount paid, because the failure tests need to build that
  // input and see the calculator refuse it.
  Facts medical(Amount paid, Amount reimbursed) const {
    Facts f = *this;
    f.context.medical = MedicalDeductionInput{paid, reimbursed};
    return f;
  }
  // Passing {} claims the deduction with no premiums, which is not the same as leaving this call
  // out.
  Facts life_insurance(Premiums premiums) const {
    Facts f = *this;
    f.context.life_insurance = premiums.paid;
    return f;
  }
  // A donation of 0 is still a claim: its income cap is worked out, and can fail, although nothing
  // was given.
  Facts donation(Amount amount) const {
    Facts f = *this;
    f.context.donation = DonationDeductionInput{amount};
    return f;
  }
};

// ---------------------------------------------------------------- personal

TEST(IncomeDeductionTest, BasicSpouseAndDependentDeductions) {
  // Both tables are built once and stay alive for the whole test, since the rows below only refer
  // to them.
  const IncomeDeductionParams p2018 = deductions_2018_to_2019();
  const IncomeDeductionParams p2020 = deductions_from_2020();
  struct Case {
    const char* name;
    const IncomeDeductionParams& params;
    Facts facts;
    Amount basic;
    Amount spouse;
    Amount dependent;
  };
  // Rows sit on both sides of a bracket edge, because the bounds are inclusive: 24000000 gives
  // 480000 and 24000001 gives 320000. The spouse's income is tested against the limit of the
  // period, and the taxpayer's income then selects the row, so the same spouse earning 400000 gets
  // nothing in 2018 and 380000 in 2020. The last row comes to 65535 × 2070000 = 135657450000,
  // beyond 32 bits, hence the ULL.
  const Case cases[] = {
      {"2020: no income", p2020, Facts(0), 480000, 0, 0},
      {"2020: top of the first basic bracket", p2020, Facts(24000000), 480000, 0, 0},
      {"2020: one yen above it", p2020, Facts(24000001), 320000, 0, 0},
      {"2020: top of the second", p2020, Facts(24500000), 320000, 0, 0},
      {"2020: bottom of the third", p2020, Facts(24500001), 160000, 0, 0},
      {"2020: top of the third", p2020, Facts(25000000), 160000, 0, 0},
      {"2020: above 25 million, no basic deduction", p2020, Facts(25000001), 0, 0, 0},
      {"2018: one amount from no income", p2018, Facts(0, {2019, 12, 31}), 380000, 0, 0},
      {"2018: ... to any income", p2018, Facts(kMax, {2018, 1, 1}), 380000, 0, 0},

      {"spouse at the income limit", p2020, Facts(9000000).spouse(480000, true, false), 480000, 380000, 0},
      {"spouse one yen above it", p2020, Facts(9000000).spouse(480001, true, false), 480000, 0, 0},
      {"spouse of no income", p2020, Facts(9000001).spouse(0, true, false), 480000, 260000, 0},
      {"elderly spouse, second bracket", p2020, Facts(9500000).spouse(480000, true, true), 480000, 320000, 0},
      {"elderly spouse, third bracket", p2020, Facts(10000000).spouse(0, true, true), 480000, 160000, 0},
      {"taxpayer above 10 million", p2020, Facts(10000001).spouse(0, true, true), 480000, 0, 0},
      {"spouse in another household", p2020, Facts(5000000).spouse(0, false, true), 480000, 0, 0},
      {"2018: spouse above 380000", p2018, Facts(5000000).spouse(400000, true, false), 380000, 0, 0},
      {"2020: the same spouse qualifies", p2020, Facts(5000000).spouse(400000, true, false), 480000, 380000,
       0},
      {"2018: spouse at its limit", p2018, Facts(5000000).spouse(380000, true, true), 380000, 480000, 0},

      {"one dependent of each kind, two specific", p2020, Facts(5000000).dependents(1, 2, 1, 1), 480000, 0,
       380000 + 2 * 630000 + 580000 + 480000},
      {"the largest counts", p2020, Facts(5000000).dependents(65535, 65535, 65535, 65535), 480000, 0,
       65535ULL * (380000 + 630000 + 580000 + 480000)},
  };
  for (const auto& c : cases) {
    // Only the personal part of the table is passed; the result holds basic, spouse and dependents
    // in that order, which the indexes below rely on.
    const auto lines = calculate_personal_deductions(c.facts.context, c.params.personal);
    // ASSERT leaves the test here on an error, so the lines are not dereferenced when there are
    // none.
    ASSERT_TRUE(lines) << c.name << ": " << failure(lines);
    EXPECT_EQ((*lines)[0].amount, c.basic) << c.name;
    EXPECT_EQ((*lines)[1].amount, c.spouse) << c.name;
    EXPECT_EQ((*lines)[2].amount, c.dependent) << c.name;
  }
}

// With the spouse table emptied, a lookup could only end in an error. Success therefore shows that
// the absent spouse, the one in another household and the one a yen above the limit were turned
// away before the lookup.
TEST(IncomeDeductionTest, ASpouseWhoDoesNotQualifyLooksAtNoBracket) {
  PersonalDeductionParams params = deductions_from_2020().personal;
  params.spouse.taxpayer_income_brackets.clear();
  for (const Facts& facts : {
           Facts(5000000),
           Facts(5000000).spouse(0, false, false),
           Facts(5000000).spouse(480001, true, true),
       }) {
    const auto lines = calculate_personal_deductions(facts.context, params);
    ASSERT_TRUE(lines) << failure(lines);
    EXPECT_EQ((*lines)[1].amount, 0U);
  }
}

// Pins down which step an overflow is reported under. The calculation forms one category's
// product, adds it to the running total and goes on to the next, and it stops at the first step
// that does not fit.
TEST(IncomeDeductionTest, DependentProductsAndSumsOverflowInOrder) {
  struct Case {
    const char* name;
    // Counts and amounts are matched by position: general, specific, elderly cohabiting, elderly
    // other.
    DependentDeductionInput counts;
    DependentDeductionParams per_person;
    const char* step;
  };
  // In the last row 1 × 2^63 plus 1 × 2^63 already passes the range, so dependent_total is
  // reported before the cohabiting product 2 × 2^63 is formed. In "product before the sum" the
  // specific product fails first, before there is anything to add.
  const Case cases[] = {
      {"two general", {2, 0, 0, 0}, {kHalf, 0, 0, 0}, "dependent_general"},
      {"two specific", {0, 2, 0, 0}, {0, kHalf, 0, 0}, "dependent_specific"},
      {"general plus specific", {1, 1, 0, 0}, {kHalf, kHalf, 0, 0}, "dependent_total"},
      {"two elderly cohabiting", {0, 0, 2, 0}, {0, 0, kHalf, 0}, "dependent_elderly_cohabiting"},
      {"plus elderly cohabiting", {1, 0, 1, 0}, {kHalf, 0, kHalf, 0}, "dependent_total"},
      {"two elderly other", {0, 0, 0, 2}, {0, 0, 0, kHalf}, "dependent_elderly_other"},
      {"plus elderly other", {0, 1, 0, 1}, {0, kHalf, 0, kHalf}, "dependent_total"},
      // A category's product is formed before it is added, and the
      // categories are taken in their order.
      {"product before the sum", {1, 2, 0, 0}, {kHalf, kHalf, 0, 0}, "dependent_specific"},
      {"general before specific", {2, 2, 0, 0}, {kHalf, kHalf, 0, 0}, "dependent_general"},
      {"sum before the next product", {1, 1, 2, 0}, {kHalf, kHalf, kHalf, 0}, "dependent_total"},
  };
  for (const auto& c : cases) {
    const auto total = calculate_dependent_deduction(c.counts, c.per_person);
    EXPECT_EQ(failure(total), overflow_message(c.step)) << c.name;
  }

  // Up to the last yen of the range is fine.
  const auto one = calculate_dependent_deduction({1, 0, 0, 0}, {kHalf, 0, 0, 0});
  ASSERT_TRUE(one) << failure(one);
  EXPECT_EQ(*one, kHalf);
  // 2^63 + (2^63 − 1) = 2^64 − 1, exactly the top of the range. One yen more would be the overflow
  // tested above.
  const auto full = calculate_dependent_deduction({1, 0, 0, 1}, {kHalf, 0, 0, kHalf - 1});
  ASSERT_TRUE(full) << failure(full);
  EXPECT_EQ(*full, kMax);
  // Calls the helper directly with the largest count. The amount divides the range without
  // remainder, so the product lands on the maximum itself and not just below it.
  const auto product = multiply_count(65535, kMax / 65535, "dependent_general");
  ASSERT_TRUE(product) << failure(product);
  EXPECT_EQ(*product, kMax);  // 2^64 − 1 = 65535 × 281479271743489
}

// The first failure wins, in the order basic, spouse, dependents. Copies with two faults show the
// order; copies with one fault show the message.
TEST(IncomeDeductionTest, PersonalDeductionFailures) {
  PersonalDeductionParams basic_from_one = deductions_from_2020().personal;
  // Starting at 1 leaves an income of 0 without a bracket.
  basic_from_one.basic.brackets = {{"1円以上", 1, kNoUpperBound, 480000}};
  PersonalDeductionParams no_basic = deductions_from_2020().personal;
  no_basic.basic.brackets.clear();
  PersonalDeductionParams spouse_hole = deductions_from_2020().personal;
  // Removes the row from 9000001 to 9500000. An income of 9200000 now falls into the hole, while
  // 9000000 and 9500001 still find their rows.
  spouse_hole.spouse.taxpayer_income_brackets.erase(spouse_hole.spouse.taxpayer_income_brackets.begin() + 1);
  // Copied from the table that has already lost its basic brackets, so both lookups fail for a
  // qualifying spouse.
  PersonalDeductionParams both_holes = no_basic;
  both_holes.spouse.taxpayer_income_brackets.clear();
  // Keeps the spouse hole and adds a dependent amount of which two overflow. Income then decides
  // which fault is reached: 9200000 stops at the spouse, 9000000 passes it and stops at the
  // dependents.
  PersonalDeductionParams dependent_overflow = spouse_hole;
  dependent_overflow.dependent.general_deduction_amount = kHalf;

  struct Case {
    const char* name;
    const PersonalDeductionParams& params;
    Facts facts;
    std::string message;
  };
  const Case cases[] = {
      {"no basic bracket for the income", basic_from_one, Facts(0),
       not_applicable_message("総所得金額等 0円 に対応する基礎控除ブラケットが見つかりません")},
      {"no basic bracket at all", no_basic, Facts(5000000),
       not_applicable_message("総所得金額等 5000000円 に対応する基礎控除ブラケットが見つかりません")},
      {"a qualifying spouse in a hole", spouse_hole, Facts(9200000).spouse(0, true, false),
       not_applicable_message("総所得金額等 9200000円 に対応する配偶者控除ブラケットが見つかりません")},
      {"holes in both tables: basic first", both_holes, Facts(9200000).spouse(0, true, false),
       not_applicable_message("総所得金額等 9200000円 に対応する基礎控除ブラケットが見つかりません")},
      {"spouse before dependents", dependent_overflow,
       Facts(9200000).spouse(0, true, false).dependents(2, 0, 0, 0),
       not_applicable_message("総所得金額等 9200000円 に対応する配偶者控除ブラケットが見つかりません")},
      {"dependents last", dependent_overflow, Facts(9000000).spouse(0, true, false).dependents(2, 0, 0, 0),
       overflow_message("dependent_general")},
  };
  for (const auto& c : cases) {
    // The full message is compared, so the reported income and the kind of bracket are checked
    // along with the type of error.
    EXPECT_EQ(failure(calculate_personal_deductions(c.facts.context, c.params)), c.message) << c.name;
  }

  // Around the hole the same table serves.
  const auto beside =
      calculate_personal_deductions(Facts(9500001).spouse(0, true, false).context, spouse_hole);
  ASSERT_TRUE(beside) << failure(beside);
  // 9500001 is the first income of the row after the hole.
  EXPECT_EQ((*beside)[1].amount, 130000U);
}

// ----------------------------------------------------------------- expense

TEST(IncomeDeductionTest, MedicalExpensesAboveTheThreshold) {
  // A 5/100 rate on income, a threshold of at most 100000 and a deduction of at most 2000000.
  const ExpenseDeductionParams params = deductions_from_2020().expense;
  struct Case {
    const char* name;
    Amount income;
    Amount paid;
    Amount reimbursed;
    Amount deduction;
  };
  // Net cost is paid less reimbursed, and only the part above the threshold counts. For income
  // 1000000 the threshold is 50000, so 250000 − 50000 − 50000 = 150000. At or below the threshold
  // the answer is 0; amounts are unsigned, so a plain subtraction would wrap round to a huge
  // number. Income 2000020 gives 100001 at 5 percent, which the cap brings back to 100000.
  const Case cases[] = {
      // threshold = min(income × 5/100, 100000)
      {"threshold at its cap", 3000000, 250000, 50000, 200000 - 100000},
      {"threshold below its cap", 1000000, 250000, 50000, 200000 - 50000},
      {"net below the threshold", 3000000, 80000, 0, 0},
      {"net at the threshold", 1000000, 50000, 0, 0},
      {"one yen above it", 1000000, 50001, 0, 1},
      {"threshold cut to whole yen", 1999, 100, 0, 100 - 99},  // 99.95
      {"threshold exactly at its cap", 2000000, 100001, 0, 1},
      {"threshold one yen above its cap", 2000020, 100001, 0, 1},
      {"no income, deduction at its cap", 0, 3000000, 0, 2000000},
      {"deduction at its cap", 0, 2000000, 0, 2000000},
      {"one yen above the cap", 0, 2000001, 0, 2000000},
      {"reimbursed in full", 3000000, 100000, 100000, 0},
      {"nothing paid", 3000000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto lines =
        calculate_expense_deductions(Facts(c.income).medical(c.paid, c.reimbursed).context, params);
    ASSERT_TRUE(lines) << c.name << ": " << failure(lines);
    // Medical is the second expense line, after social insurance.
    EXPECT_EQ((*lines)[1].amount, c.deduction) << c.name;
  }
}

// Runs the built-in brackets: a premium is multiplied by its row's rate, cut to whole yen, and the
// row's addition is added. The amounts of a category are then summed and limited, and so is the
// sum of the categories.
TEST(IncomeDeductionTest, LifeInsurancePremiums) {
  const LifeInsuranceDeductionParams params = deductions_from_2020().expense.life_insurance;
  struct Case {
    const char* name;
    Premiums premiums;
    Amount deduction;
  };
  // The cut falls before the addition: 20001 × 1/2 = 10000.5 becomes 10000, plus 10000 is 20000,
  // the same as for one yen less. In the quarter bracket 40001 gives 10000 + 20000. An old
  // contract of 60000 gives 15000 + 25000 = 40000, where a new one would give 35000, so the rows
  // also show that the right table was used.
  const Case cases[] = {
      {"new: in full up to 20000", Premiums().new_general(20000), 20000},
      {"new: half plus 10000, cut", Premiums().new_general(20001), 10000 + 10000},
      {"new: 30000", Premiums().new_general(30000), 15000 + 10000},
      {"new: top of the half bracket", Premiums().new_general(40000), 20000 + 10000},
      {"new: a quarter plus 20000, cut", Premiums().new_general(40001), 10000 + 20000},
      {"new: top of the quarter bracket", Premiums().new_general(80000), 20000 + 20000},
      {"new: above", Premiums().new_general(100000), 40000},
      {"old: in full up to 25000", Premiums().old_general(25000), 25000},
      {"old: half plus 12500, cut", Premiums().old_general(25001), 12500 + 12500},
      {"old: top of the half bracket", Premiums().old_general(50000), 25000 + 12500},
      {"old: 60000", Premiums().old_general(60000), 15000 + 25000},
      {"old: top of the quarter bracket", Premiums().old_general(100000), 25000 + 25000},
      {"old: above", Premiums().old_general(120000), 50000},
      {"both kinds, summed", Premiums().new_general(5000).old_general(5000), 5000 + 5000},
      // 25000 + 40000 limited to the mixed-contract ceiling.
      {"both kinds, mixed ceiling", Premiums().new_general(30000).old_general(60000), 40000},
      // The old amount alone would be 50000; with both paid it is never
      // taken on its own.
      {"both kinds, old alone larger", Premiums().new_general(10000).old_general(120000), 40000},
      {"pension, new", Premiums().new_pension(30000), 25000},
      {"pension, old", Premiums().old_pension(120000), 50000},
      {"care and medical", Premiums().new_care(100000), 40000},
      {"three categories", Premiums().new_care(10000).old_general(10000).old_pension(10000),
       10000 + 10000 + 10000},
      // 40000 + 50000 + 40000 limited to the combined ceiling.
      {"every ceiling", Premiums().new_general(100000).new_care(100000).old_pension(120000), 120000},
      {"nothing paid", Premiums(), 0},
  };
  for (const auto& c : cases) {
    const auto deduction = calculate_life_insurance_deduction(c.premiums.paid, params);
    ASSERT_TRUE(deduction) << c.name << ": " << failure(deduction);
    EXPECT_EQ(*deduction, c.deduction) << c.name;
  }

  // The same through the expense lines.
  const auto lines = calculate_expense_deductions(
      Facts(5000000).life_insurance(Premiums().new_general(30000)).context, deductions_from_2020().expense);
  ASSERT_TRUE(lines) << failure(lines);
  // Life insurance is the third expense line.
  EXPECT_EQ((*lines)[2].amount, 25000U);
}

TEST(IncomeDeductionTest, LifeInsuranceCeilingsEachInTheirPlace) {
  // The built-in brackets never exceed the ceilings of their kind, so four
  // distinct ceilings below them show which one applies where.
  LifeInsuranceDeductionParams params = deductions_from_2020().expense.life_insurance;
  // The built-in brackets reach 40000 for new and 50000 for old contracts, so these lower ceilings
  // take effect, and no two are equal, so a wrong one shows in the result.
  params.new_contract_cap_amount = 31000;
  params.old_contract_cap_amount = 32000;
  params.mixed_contract_cap_amount = 33000;
  params.combined_cap_amount = 60000;
  // Premiums up to 1000 give nothing, yet they were paid.
  params.new_contract_brackets.insert(params.new_contract_brackets.begin(),
                                      {"1000円以下", 0, 1000, {0, 1}, 0, 0});
  struct Case {
    const char* name;
    Premiums premiums;
    Amount deduction;
  };
  // The three ceilings of a category come first and the combined one last: 31000 + 31000 + 32000 =
  // 94000 is brought down to 60000, while 31000 + 10000 + 10000 = 51000 passes unchanged. A new
  // premium of 500 gives 0 and still moves the category from the old ceiling of 32000 to the mixed
  // one of 33000.
  const Case cases[] = {
      {"new only", Premiums().new_general(100000), 31000},
      {"old only", Premiums().old_pension(120000), 32000},
      {"both kinds", Premiums().new_general(100000).old_general(120000), 33000},
      // The ceiling follows the premiums paid, not the amounts they give.
      {"both kinds, the new giving nothing", Premiums().new_general(500).old_general(120000), 33000},
      {"care and medical", Premiums().new_care(100000), 31000},
      {"combined", Premiums().new_general(100000).new_care(100000).old_pension(120000), 60000},
      {"below the combined ceiling", Premiums().new_general(100000).new_care(10000).old_pension(10000),
       31000 + 10000 + 10000},
  };
  for (const auto& c : cases) {
    const auto deduction = calculate_life_insurance_deduction(c.premiums.paid, params);
    ASSERT_TRUE(deduction) << c.name << ": " << failure(deduction);
    EXPECT_EQ(*deduction, c.deduction) << c.name;
  }
}

// The deduction is claimed here, but with no premiums. A premium of zero must skip its table, or
// the emptied tables would turn the claim into an error.
TEST(IncomeDeductionTest, LifeInsuranceWithoutPremiumsLooksAtNoBracket) {
  ExpenseDeductionParams params = deductions_from_2020().expense;
  params.life_insurance.new_contract_brackets.clear();
  params.life_insurance.old_contract_brackets.clear();
  const auto lines = calculate_expense_deductions(Facts(5000000).life_insurance({}).context, params);
  ASSERT_TRUE(lines) << failure(lines);
  EXPECT_EQ((*lines)[2].amount, 0U);
}

// Covers missing brackets, a zero denominator and overflow at each step, and the order in which
// they are reported.
TEST(IncomeDeductionTest, LifeInsuranceFailures) {
  const LifeInsuranceDeductionParams builtin = deductions_from_2020().expense.life_insurance;
  // Rate 1/1, no addition and the largest cap pass a premium through unchanged, so the sums of
  // later steps can be driven to the edge of the range.
  const LifeInsuranceDeductionBracket whole{"all", 0, kNoUpperBound, {1, 1}, 0, kMax};

  LifeInsuranceDeductionParams new_from_1000 = builtin;
  // Premiums from 1 to 999 are left without a row.
  new_from_1000.new_contract_brackets = {{"1000円以上", 1000, kNoUpperBound, {1, 1}, 0, 40000}};
  LifeInsuranceDeductionParams no_old = builtin;
  no_old.old_contract_brackets.clear();
  LifeInsuranceDeductionParams zero_denominator = builtin;
  // Index 3 is the open row above 80000, the one that the largest premium reaches. The numerator 2
  // would overflow as well, so the expected message shows that the denominator is looked at first.
  zero_denominator.new_contract_brackets[3].rate = {2, 0};
  LifeInsuranceDeductionParams doubling = builtin;
  // Twice the largest premium does not fit, so the multiplication fails.
  doubling.new_contract_brackets = {{"all", 0, kNoUpperBound, {2, 1}, 0, kMax}};
  LifeInsuranceDeductionParams adding = builtin;
  // Here the product fits and the added yen is one too many. Both failures carry the same step
  // name.
  adding.new_contract_brackets = {{"all", 0, kNoUpperBound, {1, 1}, 1, kMax}};
  // Every premium counts in full, with no ceiling anywhere.
  const LifeInsuranceDeductionParams unbounded{{whole}, {whole}, kMax, kMax, kMax, kMax};

  struct Case {
    const char* name;
    const LifeInsuranceDeductionParams& params;
    Premiums premiums;
    std::string message;
  };
  // Totals are built as general plus pension, then plus care. In "plus care" the first sum is
  // (kMax − 1) + 1 = kMax, which fits, and the 2 from care goes over. In the last row both
  // categories would overflow, and general is the one reported.
  const Case cases[] = {
      {"no new bracket for the premium", new_from_1000, Premiums().new_general(999),
       not_applicable_message("新契約の生命保険料控除ブラケットが見つかりません: 999円")},
      {"care premiums use the new brackets", new_from_1000, Premiums().new_care(1),
       not_applicable_message("新契約の生命保険料控除ブラケットが見つかりません: 1円")},
      {"no old bracket at all", no_old, Premiums().old_pension(5),
       not_applicable_message("旧契約の生命保険料控除ブラケットが見つかりません: 5円")},
      {"zero denominator before the product", zero_denominator, Premiums().new_general(kMax),
       kZeroDenominator},
      {"premium times rate", doubling, Premiums().new_general(kMax),
       overflow_message("life_insurance_bracket")},
      {"premium plus addition", adding, Premiums().new_pension(kMax),
       overflow_message("life_insurance_bracket")},
      {"general: new plus old", unbounded, Premiums().new_general(kMax).old_general(1),
       overflow_message("life_insurance_general")},
      {"pension: new plus old", unbounded, Premiums().new_pension(1).old_pension(kMax),
       overflow_message("life_insurance_pension")},
      {"general plus pension", unbounded, Premiums().new_general(kMax).old_pension(1),
       overflow_message("life_insurance_total")},
      {"plus care", unbounded, Premiums().new_general(kMax - 1).new_care(2).old_pension(1),
       overflow_message("life_insurance_total")},
      // The general category is finished before the pension category.
      {"general before pension", no_old, Premiums().new_pension(5).old_general(5),
       not_applicable_message("旧契約の生命保険料控除ブラケットが見つかりません: 5円")},
      {"general's sum before pension's", unbounded,
       Premiums().new_general(kMax).new_pension(kMax).old_general(1).old_pension(kMax),
       overflow_message("life_insurance_general")},
  };
  // Checks the error text alone; an unexpected success fails the comparison as well.
  for (const auto& c : cases) {
    EXPECT_EQ(failure(calculate_life_insurance_deduction(c.premiums.paid, c.params)), c.message) << c.name;
  }

  // The same tables where the faulty part is not reached.
  const auto below_hole =
      calculate_life_insurance_deduction(Premiums().new_general(1000).paid, new_from_1000);
  ASSERT_TRUE(below_hole) << failure(below_hole);
  // 1000 is the first premium the shortened table covers, and at rate 1/1 it comes back whole.
  EXPECT_EQ(*below_hole, 1000U);
  // (kMax − 2) + 1 + 1 = kMax, so the same path that overflowed above succeeds at the very top of
  // the range.
  const auto at_max = calculate_life_insurance_deduction(
      Premiums().new_general(kMax - 2).new_care(1).old_pension(1).paid, unbounded);
  ASSERT_TRUE(at_max) << failure(at_max);
  EXPECT_EQ(*at_max, kMax);
}

// The income cap is applied before the floor is taken off: 500000 is limited to 400000 and then
// gives 398000. The other order would give 400000.
TEST(IncomeDeductionTest, DonationsWithinTheCapLessTheFloor) {
  const ExpenseDeductionParams params = deductions_from_2020().expense;
  struct Case {
    const char* name;
    Amount income;
    Amount donation;
    Amount deduction;
  };
  // With no income the cap is 0, already below the floor, and the result stays at 0 and does not
  // go below it. The same holds for a donation under 2000.
  const Case cases[] = {
      // cap = income × 40/100; deduction = min(donation, cap) − 2000.
      {"above the cap", 1000000, 500000, 400000 - 2000},
      {"at the cap", 1000000, 400000, 400000 - 2000},
      {"below the cap", 1000000, 100000, 100000 - 2000},
      {"below the floor", 1000000, 1500, 0},
      {"at the floor", 1000000, 2000, 0},
      {"one yen above the floor", 1000000, 2001, 1},
      {"cap cut to whole yen", 10001, 5000, 4000 - 2000},  // 4000.4
      {"no income", 0, 500000, 0},
      {"nothing given", 1000000, 0, 0},
  };
  for (const auto& c : cases) {
    const auto lines = calculate_expense_deductions(Facts(c.income).donation(c.donation).context, params);
    ASSERT_TRUE(lines) << c.name << ": " << failure(lines);
    // Donation is the last of the four expense lines.
    EXPECT_EQ((*lines)[3].amount, c.deduction) << c.name;
  }
}

// The rate is applied by multiplying first and dividing afterwards, and the fraction is dropped:
// 12345 × 10 = 123450, divided by 100 gives 1234.
TEST(IncomeDeductionTest, RateAmountsAreCutToWholeYen) {
  struct Case {
    Amount amount;
    Rate rate;
    Amount expected;
  };
  for (const Case& c : {
           Case{12345, {10, 100}, 1234},
           Case{1999, {1, 1000}, 1},
           Case{kMax, {1, 1}, kMax},
           Case{0, {40, 100}, 0},
           // 461168601842738790 × 40 = 18446744073709551600, the largest product.
           Case{kMax / 40, {40, 100}, 18446744073709551600U / 100},
       }) {
    const auto amount = calculate_rate_amount(c.amount, c.rate, "step");
    ASSERT_TRUE(amount) << c.amount << ": " << failure(amount);
    EXPECT_EQ(*amount, c.expected) << c.amount;
  }
  // One yen above the largest amount that fits gives a product of 18446744073709551640, past the
  // maximum. The quotient would fit, but the product is formed first, so this is an error under
  // the step name passed in.
  EXPECT_EQ(failure(calculate_rate_amount(kMax / 40 + 1, {40, 100}, "donation_income_cap")),
            overflow_message("donation_income_cap"));
  // Both zero-denominator checks come ahead of the arithmetic: here the product would overflow,
  // and in the next line the amount is zero, and the message is the same.
  EXPECT_EQ(failure(calculate_rate_amount(kMax, {2, 0}, "step")), kZeroDenominator);
  EXPECT_EQ(failure(calculate_rate_amount(0, {0, 0}, "step")), kZeroDenominator);
}

// Failures in the expense part, reported in the order of the lines. The rows with several faults
// fix that order.
TEST(IncomeDeductionTest, ExpenseDeductionFailures) {
  const ExpenseDeductionParams builtin = deductions_from_2020().expense;
  ExpenseDeductionParams medical_zero = builtin;
  // The denominator is broken and the rest of the medical parameters kept, so only the threshold
  // calculation can fail.
  medical_zero.medical.income_threshold_rate = {5, 0};
  ExpenseDeductionParams donation_zero = builtin;
  donation_zero.donation.income_cap_rate = {40, 0};
  ExpenseDeductionParams no_new = builtin;
  // A claimed new-contract premium now finds no row.
  no_new.life_insurance.new_contract_brackets.clear();

  const Premiums new_general = Premiums().new_general(30000);
  struct Case {
    const char* name;
    const ExpenseDeductionParams& params;
    Facts facts;
    std::string message;
  };
  // The expected error names the input field as well as the reason.
  const std::string reimbursed =
      deduction_input_message("medical.reimbursed_amount", "補填額が支払医療費を上回っています");
  const std::string life_hole =
      not_applicable_message("新契約の生命保険料控除ブラケットが見つかりません: 30000円");
  // Claims of zero still fail on a zero denominator, since threshold and cap are computed from
  // income before the claimed amount matters. An income of kMax overflows at × 5 and at × 40
  // alike. In "medical first" all three parts would fail; without the medical claim the missing
  // bracket is reported ahead of the donation cap.
  const Case cases[] = {
      {"reimbursed above paid", builtin, Facts(5000000).medical(100000, 100001), reimbursed},
      {"reimbursement checked before the rate", medical_zero, Facts(5000000).medical(0, 1), reimbursed},
      {"medical rate zero", medical_zero, Facts(0).medical(0, 0), kZeroDenominator},
      {"donation rate zero", donation_zero, Facts(0).donation(0), kZeroDenominator},
      {"medical threshold beyond 64 bits", builtin, Facts(kMax).medical(0, 0),
       overflow_message("medical_income_threshold")},
      {"donation cap beyond 64 bits", builtin, Facts(kMax).donation(0),
       overflow_message("donation_income_cap")},
      // Medical, then life insurance, then donation.
      {"medical first", no_new, Facts(kMax).medical(0, 0).life_insurance(new_general).donation(0),
       overflow_message("medical_income_threshold")},
      {"life insurance next", no_new, Facts(kMax).life_insurance(new_general).donation(0), life_hole},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(calculate_expense_deductions(c.facts.context, c.params)), c.message) << c.name;
  }

  // Parts that are not claimed are not computed, whatever their parameters.
  ExpenseDeductionParams all_faulty = medical_zero;
  // The copy already has the broken medical rate, so both rates now have a zero denominator.
  all_faulty.donation.income_cap_rate = {40, 0};
  all_faulty.life_insurance = {};
  // The first context claims none of the faulty parts. The second claims life insurance without
  // premiums, and its income would overflow the medical and donation calculations if either were
  // run.
  for (const IncomeDeductionContext& context : {
           Facts(5000000).social_insurance(kMax).context,
           Facts(kMax).life_insurance({}).context,
       }) {
    const auto lines = calculate_expense_deductions(context, all_faulty);
    ASSERT_TRUE(lines) << failure(lines);
    // Social insurance premiums are taken whole, without a ceiling.
    EXPECT_EQ((*lines)[0].amount, context.social_insurance_paid_amount);
    EXPECT_EQ((*lines)[1].amount + (*lines)[2].amount + (*lines)[3].amount, 0U);
  }
}

// ----------------------------------------------------------------- totals

TEST(IncomeDeductionTest, TotalsAndTaxableIncome) {
  const IncomeDeductionParams p2018 = deductions_2018_to_2019();
  const IncomeDeductionParams p2020 = deductions_from_2020();
  struct Case {
    const char* name;
    const IncomeDeductionParams& params;
    Facts facts;
    // The positions must match the order in which the calculator returns its lines, personal ones
    // first and then expenses.
    std::array<Amount, 7>
        lines;  // basic, spouse, dependents, social insurance, medical, life insurance, donation
    Amount total;
    Amount taxable;
    Amount rounded;
  };
  // In "every deduction" 5 percent of income is above 100000, so medical is 300000 − 100000. The
  // lines add up to 2578000, leaving 5422123, rounded to 5422000. When deductions exceed income,
  // as with 300000 against 480000, taxable income stops at 0. Rounding comes last: 999 left over
  // gives 0 and 1999 gives 1000.
  const Case cases[] = {
      {"social insurance",
       p2020,
       Facts(5000000).social_insurance(700000),
       {480000, 0, 0, 700000, 0, 0, 0},
       480000 + 700000,
       5000000 - 1180000,
       3820000},
      {"rounded down to 1000",
       p2020,
       Facts(3456789),
       {480000, 0, 0, 0, 0, 0, 0},
       480000,
       3456789 - 480000,
       2976000},
      {"taxable 999", p2020, Facts(480999), {480000, 0, 0, 0, 0, 0, 0}, 480000, 999, 0},
      {"taxable 1000", p2020, Facts(481000), {480000, 0, 0, 0, 0, 0, 0}, 480000, 1000, 1000},
      {"taxable 1999", p2020, Facts(481999), {480000, 0, 0, 0, 0, 0, 0}, 480000, 1999, 1000},
      {"deductions equal to income", p2020, Facts(480000), {480000, 0, 0, 0, 0, 0, 0}, 480000, 0, 0},
      {"deductions above income", p2020, Facts(300000), {480000, 0, 0, 0, 0, 0, 0}, 480000, 0, 0},
      {"every deduction",
       p2020,
       Facts(8000123)
           .spouse(0, true, true)
           .dependents(1, 0, 0, 0)
           .social_insurance(900000)
           .medical(300000, 0)
           .life_insurance(Premiums().new_general(100000))
           .donation(100000),
       {480000, 480000, 380000, 900000, 300000 - 100000, 40000, 100000 - 2000},
       480000 + 480000 + 380000 + 900000 + 200000 + 40000 + 98000,
       8000123 - 2578000,
       5422000},
      {"2018 period",
       p2018,
       Facts(5000000, {2019, 12, 31}).spouse(380000, true, false),
       {380000, 380000, 0, 0, 0, 0, 0},
       760000,
       5000000 - 760000,
       4240000},
      // Above 25 million the basic deduction is 0, so the largest premium
      // stands alone and leaves nothing taxable.
      {"the largest social insurance alone",
       p2020,
       Facts(30000000).social_insurance(kMax),
       {0, 0, 0, kMax, 0, 0, 0},
       kMax,
       0,
       0},
      {"the largest income", p2020, Facts(kMax), {0, 0, 0, 0, 0, 0, 0}, 0, kMax, kMax / 1000 * 1000},
  };
  for (const auto& c : cases) {
    // The date in the context is checked on this path, so the rows carry valid ones.
    const auto result = calculate_income_deductions(c.facts.context, c.params);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    // The size is asserted before the loop, which indexes seven lines without a further check.
    ASSERT_EQ(result->lines.size(), 7U) << c.name;
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(result->lines[i].amount, c.lines[i]) << c.name << ", line " << i;
    }
    // The income must come through unchanged, neither reduced nor rounded.
    EXPECT_EQ(result->total_income_amount, c.facts.context.total_income_amount) << c.name;
    EXPECT_EQ(result->total_deduction_amount, c.total) << c.name;
    EXPECT_EQ(result->taxable_income_amount, c.taxable) << c.name;
    EXPECT_EQ(result->rounded_taxable_income_amount, c.rounded) << c.name;
  }
}

// An income of 30000000 is above the last basic bracket edge and nothing is claimed, so every
// amount is 0. The lines must still all be there: a deduction that does not apply is returned as
// zero, not left out.
TEST(IncomeDeductionTest, EveryLineInKindOrderWithItsLabel) {
  const auto result = calculate_income_deductions(Facts(30000000).context, deductions_from_2020());
  ASSERT_TRUE(result) << failure(result);
  struct Line {
    const char* label;
    IncomeDeductionKind kind;
  };
  const Line expected[] = {
      {"基礎控除", IncomeDeductionKind::Basic},      {"配偶者控除", IncomeDeductionKind::Spouse},
      {"扶養控除", IncomeDeductionKind::Dependent},  {"社会保険料控除", IncomeDeductionKind::SocialInsurance},
      {"医療費控除", IncomeDeductionKind::Medical},  {"生命保険料控除", IncomeDeductionKind::LifeInsurance},
      {"寄附金控除", IncomeDeductionKind::Donation},
  };
  // Stops before the loop could index past a shorter result.
  ASSERT_EQ(result->lines.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result->lines[i].label, expected[i].label) << i;
    EXPECT_EQ(result->lines[i].kind, expected[i].kind) << i;
    EXPECT_EQ(result->lines[i].amount, 0U) << i;
  }
}

// The order across the whole calculation is date, personal deductions, expense deductions, total.
// An error at one stage hides those of the stages after it.
TEST(IncomeDeductionTest, TotalFailures) {
  const IncomeDeductionParams p2020 = deductions_from_2020();
  IncomeDeductionParams no_basic = p2020;
  no_basic.personal.basic.brackets.clear();
  // Builds on the copy without basic brackets, so it has two faults; the next copy starts from the
  // intact table and has the spouse fault alone.
  IncomeDeductionParams no_brackets = no_basic;
  no_brackets.personal.spouse.taxpayer_income_brackets.clear();
  IncomeDeductionParams no_spouse = p2020;
  no_spouse.personal.spouse.taxpayer_income_brackets.clear();

  struct Case {
    const char* name;
    const IncomeDeductionParams& params;
    Facts facts;
    std::string message;
  };
  const std::string reimbursed =
      deduction_input_message("medical.reimbursed_amount", "補填額が支払医療費を上回っています");
  // The first row would also fail at the basic brackets and at the reimbursement, yet the date is
  // what is reported. In the last row the basic deduction is 0, so kMax alone still fits, and the
  // donation's 2001 − 2000 = 1 yen is what takes the total over.
  const Case cases[] = {
      {"invalid date before any deduction", no_brackets,
       Facts(5000000, {2024, 13, 1}).spouse(0, true, false).medical(0, 1),
       "無効な日付です: date=2024-13-01, reason=月は1〜12で指定してください"},
      {"invalid day", p2020, Facts(5000000, {2023, 2, 29}),
       "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {"basic before spouse", no_brackets, Facts(5000000).spouse(0, true, false),
       not_applicable_message("総所得金額等 5000000円 に対応する基礎控除ブラケットが見つかりません")},
      {"personal before expense", no_spouse, Facts(5000000).spouse(0, true, false).medical(0, 1),
       not_applicable_message("総所得金額等 5000000円 に対応する配偶者控除ブラケットが見つかりません")},
      {"an expense error", p2020, Facts(5000000).medical(0, 1), reimbursed},
      {"the total beyond 64 bits", p2020, Facts(5000000).social_insurance(kMax),
       overflow_message("income_deduction_total")},
      {"the last line tips the total", p2020, Facts(30000000).social_insurance(kMax).donation(2001),
       overflow_message("income_deduction_total")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(calculate_income_deductions(c.facts.context, c.params)), c.message) << c.name;
  }
}

// Tests the summation by itself, on lists the calculator would not produce, such as an empty one.
TEST(IncomeDeductionTest, SumOfLines) {
  // Label and kind are fillers; only the amount takes part in the sum.
  const auto line = [](Amount amount) { return IncomeDeductionLine{"", amount, IncomeDeductionKind::Basic}; };
  struct Case {
    std::vector<IncomeDeductionLine> lines;
    std::optional<Amount> total;  // absent: overflow
  };
  // No lines give 0, not an error. kMax − 1 + 1 reaches the maximum and fits, while 1 + kMax is an
  // overflow that the zero after it cannot undo.
  const Case cases[] = {
      {{}, 0},
      {{line(1), line(2), line(3)}, 6},
      {{line(kMax), line(0)}, kMax},
      {{line(kMax - 1), line(1)}, kMax},
      {{line(1), line(kMax), line(0)}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto total = sum_deductions(c.lines);
    // A row with a total of 0 still takes this branch, because the test is whether a total is
    // present and not what its value is.
    if (c.total) {
      ASSERT_TRUE(total) << failure(total);
      EXPECT_EQ(*total, *c.total);
    } else {
      EXPECT_EQ(failure(total), overflow_message("income_deduction_total"));
    }
  }
}

}  // namespace
