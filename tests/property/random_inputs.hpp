#pragma once

// Random inputs of the property tests: amounts of every magnitude, flags
// with any non-zero value, real dates, taxpayers and employees.

#include <cstdint>
#include <cstring>
#include <random>

#include "tavro.h"

namespace tavro::property_test {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t any() { return engine_(); }
  // Every magnitude equally likely: a random value cut to a random width.
  std::uint64_t wide() {
    const auto bits = below(65);
    return bits == 0 ? 0 : any() >> (64 - bits);
  }
  std::uint64_t below(std::uint64_t bound) {
    return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(engine_);
  }
  bool chance(unsigned percent) { return below(100) < percent; }
  std::int32_t flag() { return chance(50) ? 0 : static_cast<std::int32_t>(any()); }
  // A real date in [from, to] years.
  void date(std::uint16_t from, std::uint16_t to, std::uint16_t& year, std::uint8_t& month,
            std::uint8_t& day) {
    year = static_cast<std::uint16_t>(from + below(to - from + 1U));
    month = static_cast<std::uint8_t>(1 + below(12));
    constexpr std::uint8_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    day = static_cast<std::uint8_t>(1 + below(month == 2 && leap ? 29U : kDays[month - 1]));
  }

 private:
  std::mt19937_64 engine_;
};

inline TavroIncomeDeductionInput random_taxpayer(Random& random) {
  auto amount = [&] { return random.chance(70) ? random.below(20'000'000) : random.wide(); };
  auto count = [&] { return random.chance(95) ? random.below(4) : random.below(70'000); };
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  input.total_income_amount = amount();
  random.date(2018, 2040, input.year, input.month, input.day);
  input.has_spouse = random.flag();
  input.spouse_total_income_amount = random.chance(50) ? random.below(2'000'000) : amount();
  input.spouse_is_same_household = random.flag();
  input.spouse_is_elderly = random.flag();
  input.dependent_general_count = count();
  input.dependent_specific_count = count();
  input.dependent_elderly_cohabiting_count = count();
  input.dependent_elderly_other_count = count();
  input.social_insurance_paid_amount = amount();
  input.has_medical = random.flag();
  input.medical_paid_amount = amount();
  input.medical_reimbursed_amount = random.below(input.medical_paid_amount / 2 + 1);
  input.has_life_insurance = random.flag();
  input.life_new_general_paid_amount = amount();
  input.life_new_pension_paid_amount = amount();
  input.life_new_care_medical_paid_amount = amount();
  input.life_old_general_paid_amount = amount();
  input.life_old_pension_paid_amount = amount();
  input.has_donation = random.flag();
  input.donation_amount = amount();
  return input;
}

// An employee of 2025 or 2026 with a bit of everything; the salary is the
// caller's to set.
inline TavroYearEndAdjustmentInput random_employee(Random& random) {
  auto premium = [&] {
    return random.chance(50) ? 0 : random.below(random.chance(90) ? 200'000 : 10'000'000);
  };
  auto count = [&] { return static_cast<std::uint32_t>(random.chance(60) ? 0 : random.below(3)); };
  TavroYearEndAdjustmentInput in;
  std::memset(&in, 0, sizeof in);
  in.year = random.chance(50) ? 2025 : 2026;
  in.withheld_tax_amount = random.below(3'000'000);
  in.other_income_amount = random.chance(70) ? 0 : random.below(30'000'000);
  in.social_insurance_amount = random.below(3'000'000);
  in.small_enterprise_mutual_aid_amount = random.chance(80) ? 0 : random.below(900'000);
  in.life_general_new_premium = premium();
  in.life_general_old_premium = premium();
  in.life_care_medical_premium = premium();
  in.life_pension_new_premium = premium();
  in.life_pension_old_premium = premium();
  in.earthquake_premium = premium();
  in.old_long_term_damage_premium = premium();
  in.has_spouse = random.flag();
  in.spouse_total_income_amount = random.below(2'000'000);
  in.spouse_is_elderly = random.flag();
  in.spouse_disability = static_cast<std::uint32_t>(random.below(4));
  in.dependents_16_to_18_count = count();
  in.dependents_19_to_22_count = count();
  in.dependents_23_to_69_count = count();
  in.dependents_elderly_cohabiting_parent_count = count();
  in.dependents_elderly_other_count = count();
  in.dependents_under_16_count = count();
  in.other_dependents_under_23_count = count();
  in.disabled_general_count = random.chance(80) ? 0 : 1;
  in.taxpayer_disability = static_cast<std::uint32_t>(random.below(3));
  in.taxpayer_family_status = static_cast<std::uint32_t>(random.below(3));
  in.taxpayer_is_working_student = random.chance(10) ? 1 : 0;
  in.specific_relative_count = static_cast<std::uint32_t>(random.below(3));
  for (std::uint32_t i = 0; i < in.specific_relative_count; ++i) {
    in.specific_relative_income_amounts[i] = 620'001 + random.below(610'000);
  }
  in.housing_loan_credit_amount = random.chance(70) ? 0 : random.below(400'000);
  return in;
}

}  // namespace tavro::property_test
