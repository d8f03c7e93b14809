#pragma once

// Random inputs of the property tests: amounts of every magnitude, flags
// with any non-zero value, real dates, and taxpayers.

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

}  // namespace tavro::property_test
