// Every twin on a law handle answers exactly what its entry answers: the same
// status, the same bytes in the record and in the error buffer (both filled
// with a marker before the call, and the buffer often short, so that a cut
// message shows too). Inputs are wide and random, invalid ones included; the
// dates are every date a law document writes, the day before and after each,
// the edges of the years a date text writes with four and with five digits,
// impossible dates, and random dates of every year. The seed is fixed, and a
// failure names the entry, the date and the round.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "random_inputs.hpp"
#include "tavro.h"

namespace {

using tavro::property_test::Random;
using tavro::property_test::random_employee;
using tavro::property_test::random_taxpayer;

constexpr std::uint64_t kSeed = 0x7A5F'2026'1201'0023;
constexpr unsigned char kMarker = 0xA5;
constexpr std::int32_t kBufferLength = 512;

struct Date {
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
  friend auto operator<=>(const Date&, const Date&) = default;
};

bool leap(unsigned long year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }
unsigned long days_in(unsigned long year, unsigned long month) {
  constexpr unsigned long kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}
bool valid(unsigned long year, unsigned long month, unsigned long day) {
  return year >= 1 && year <= 65535 && month >= 1 && month <= 12 && day >= 1 && day <= days_in(year, month);
}

// Every date where the law may change, and the dates whose texts sort oddly.
std::vector<Date> dates_to_try() {
  std::set<Date> dates;
  auto add_with_neighbours = [&](unsigned long year, unsigned long month, unsigned long day) {
    if (!valid(year, month, day)) {
      return;
    }
    dates.insert(
        {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)});
    // The day before and the day after.
    if (day > 1) {
      dates.insert({static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(day - 1)});
    } else if (month > 1) {
      dates.insert({static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month - 1),
                    static_cast<std::uint8_t>(days_in(year, month - 1))});
    } else if (year > 1) {
      dates.insert({static_cast<std::uint16_t>(year - 1), 12, 31});
    }
    if (day < days_in(year, month)) {
      dates.insert({static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(day + 1)});
    } else if (month < 12) {
      dates.insert({static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month + 1), 1});
    } else if (year < 65535) {
      dates.insert({static_cast<std::uint16_t>(year + 1), 1, 1});
    }
  };
  // Every date text of every law document, wherever it stands.
  const std::regex date_text(R"((\d{4,5})-(\d{2})-(\d{2}))");
  for (const auto& file : std::filesystem::recursive_directory_iterator(TAVRO_LAW_DATA_DIR)) {
    if (file.path().extension() != ".json") {
      continue;
    }
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), date_text); it != std::sregex_iterator();
         ++it) {
      add_with_neighbours(std::stoul((*it)[1]), std::stoul((*it)[2]), std::stoul((*it)[3]));
    }
  }
  EXPECT_GT(dates.size(), 50U) << "the law documents' dates were read";
  // The first and last days of years where a policy or a text's width
  // changes, and of years whose five-digit texts sort among the periods.
  for (const unsigned long year :
       std::initializer_list<unsigned long>{1, 999, 1000, 1988, 1989, 2012, 2013, 2037, 2038, 9999, 10000,
                                            19890, 19970, 20140, 20191, 20240, 65535}) {
    add_with_neighbours(year, 1, 1);
    add_with_neighbours(year, 12, 31);
  }
  std::vector<Date> all(dates.begin(), dates.end());
  // Impossible dates, each refused by the first check that sees it.
  for (const Date invalid :
       {Date{0, 1, 1}, Date{0, 0, 0}, Date{2023, 2, 29}, Date{2024, 2, 30}, Date{2024, 13, 1},
        Date{2024, 0, 1}, Date{2024, 4, 0}, Date{2024, 4, 31}, Date{65535, 255, 255}}) {
    all.push_back(invalid);
  }
  return all;
}

// What a call wrote: its status and every byte of its record and buffer.
struct Answer {
  std::int32_t status = 0;
  std::vector<unsigned char> record;
  std::vector<char> buffer;
  friend bool operator==(const Answer&, const Answer&) = default;
};

std::string describe(const Answer& a) {
  std::ostringstream out;
  out << "status " << a.status << ", message \""
      << std::string(a.buffer.data(), strnlen(a.buffer.data(), a.buffer.size())) << "\"";
  return out.str();
}

template <class Record, class Call>
Answer answer(std::int32_t length, Call&& call) {
  Answer a;
  a.record.assign(sizeof(Record), kMarker);
  a.buffer.assign(static_cast<std::size_t>(length), static_cast<char>(kMarker));
  a.status = call(reinterpret_cast<Record*>(a.record.data()), a.buffer.data(), length);
  return a;
}

// One random input of an entry on a date, answered by the entry and by its
// twin.
using Compare = std::pair<Answer, Answer> (*)(Random&, const TavroLaw*, Date, std::int32_t length);

std::uint64_t amount(Random& random) { return random.chance(60) ? random.below(100'000'000) : random.wide(); }

const struct {
  const char* name;
  Compare compare;
} kEntries[] = {
    {"consumption tax",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       const std::uint64_t value = amount(random);
       const std::int32_t reduced = random.flag();
       return std::pair{
           answer<TavroConsumptionTaxResult>(n,
                                             [&](auto* r, char* b, std::int32_t l) {
                                               return tavro_calc_consumption_tax(value, d.year, d.month,
                                                                                 d.day, reduced, r, b, l);
                                             }),
           answer<TavroConsumptionTaxResult>(n, [&](auto* r, char* b, std::int32_t l) {
             return tavro_law_calc_consumption_tax(law, value, d.year, d.month, d.day, reduced, r, b, l);
           })};
     }},
    {"withholding tax",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       const std::uint64_t payment = amount(random);
       const std::uint64_t separated =
           random.chance(50) ? 0 : (random.chance(80) ? random.below(payment / 5 + 1) : random.wide());
       const auto category =
           static_cast<std::uint32_t>(random.chance(90) ? 1 + random.below(3) : random.below(6));
       const std::int32_t prize = random.flag();
       return std::pair{answer<TavroWithholdingTaxResult>(n,
                                                          [&](auto* r, char* b, std::int32_t l) {
                                                            return tavro_calc_withholding_tax(
                                                                payment, separated, d.year, d.month, d.day,
                                                                category, prize, r, b, l);
                                                          }),
                        answer<TavroWithholdingTaxResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_withholding_tax(law, payment, separated, d.year, d.month,
                                                                d.day, category, prize, r, b, l);
                        })};
     }},
    {"income tax",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       const std::uint64_t income = random.chance(5) ? 0 : amount(random);
       const std::int32_t reconstruction = random.flag();
       return std::pair{
           answer<TavroIncomeTaxResult>(n,
                                        [&](auto* r, char* b, std::int32_t l) {
                                          return tavro_calc_income_tax(income, d.year, d.month, d.day,
                                                                       reconstruction, r, b, l);
                                        }),
           answer<TavroIncomeTaxResult>(n, [&](auto* r, char* b, std::int32_t l) {
             return tavro_law_calc_income_tax(law, income, d.year, d.month, d.day, reconstruction, r, b, l);
           })};
     }},
    {"brokerage fee",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       const std::uint64_t price = amount(random);
       const std::int32_t low_cost = random.flag();
       const std::int32_t seller = random.flag();
       return std::pair{answer<TavroBrokerageFeeResult>(n,
                                                        [&](auto* r, char* b, std::int32_t l) {
                                                          return tavro_calc_brokerage_fee(
                                                              price, d.year, d.month, d.day, low_cost, seller,
                                                              r, b, l);
                                                        }),
                        answer<TavroBrokerageFeeResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_brokerage_fee(law, price, d.year, d.month, d.day, low_cost,
                                                              seller, r, b, l);
                        })};
     }},
    {"stamp tax",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       const auto code =
           static_cast<std::uint32_t>(random.chance(90) ? 1 + random.below(27) : random.below(40));
       const std::uint64_t stated = random.chance(50) ? random.below(100'000'000) : random.wide();
       const std::int32_t has_stated = random.flag();
       // No flag, one flag (perhaps of another document), several, or any bits.
       std::uint64_t flags = 0;
       if (random.chance(50)) {
         // none
       } else if (random.chance(40)) {
         flags = std::uint64_t{1} << random.below(11);
       } else if (random.chance(30)) {
         flags = random.below(1U << 11);
       } else if (random.chance(10)) {
         flags = random.any();
       }
       return std::pair{answer<TavroStampTaxResult>(n,
                                                    [&](auto* r, char* b, std::int32_t l) {
                                                      return tavro_calc_stamp_tax(code, stated, has_stated,
                                                                                  d.year, d.month, d.day,
                                                                                  flags, r, b, l);
                                                    }),
                        answer<TavroStampTaxResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_stamp_tax(law, code, stated, has_stated, d.year, d.month,
                                                          d.day, flags, r, b, l);
                        })};
     }},
    {"income deductions",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       TavroIncomeDeductionInput input = random_taxpayer(random);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       return std::pair{answer<TavroIncomeDeductionResult>(
                            n, [&](auto* r, char* b,
                                   std::int32_t l) { return tavro_calc_income_deductions(&input, r, b, l); }),
                        answer<TavroIncomeDeductionResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_income_deductions(law, &input, r, b, l);
                        })};
     }},
    {"income tax assessment",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       TavroIncomeDeductionInput input = random_taxpayer(random);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       const std::int32_t reconstruction = random.flag();
       return std::pair{answer<TavroIncomeTaxAssessmentResult>(n,
                                                               [&](auto* r, char* b, std::int32_t l) {
                                                                 return tavro_calc_income_tax_assessment(
                                                                     &input, reconstruction, r, b, l);
                                                               }),
                        answer<TavroIncomeTaxAssessmentResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_income_tax_assessment(law, &input, reconstruction, r, b, l);
                        })};
     }},
    {"year-end adjustment",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       // Mostly a year the adjustment knows, else the year of the date (the
       // adjustment reads 31 December of it); the salary mostly within the
       // adjustable range, sometimes beyond; now and then a code, a count or
       // an income the entry refuses.
       TavroYearEndAdjustmentInput input = random_employee(random);
       if (random.chance(30)) {
         input.year = d.year;
       }
       input.salary_amount = random.chance(85) ? random.below(21'000'000) : amount(random);
       if (random.chance(10)) {
         switch (random.below(5)) {
           case 0:
             input.spouse_disability = static_cast<std::uint32_t>(random.below(8));
             break;
           case 1:
             input.taxpayer_family_status = static_cast<std::uint32_t>(random.any());
             break;
           case 2:
             input.dependents_23_to_69_count = static_cast<std::uint32_t>(random.wide());
             break;
           case 3:
             input.specific_relative_count = static_cast<std::uint32_t>(random.below(12));
             break;
           default:
             input.specific_relative_income_amounts[0] = amount(random);
             input.other_income_amount = random.wide();
             break;
         }
       }
       return std::pair{answer<TavroYearEndAdjustmentResult>(n,
                                                             [&](auto* r, char* b, std::int32_t l) {
                                                               return tavro_calc_year_end_adjustment(&input,
                                                                                                     r, b, l);
                                                             }),
                        answer<TavroYearEndAdjustmentResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_year_end_adjustment(law, &input, r, b, l);
                        })};
     }},
    {"salary withholding",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       // Mostly codes the entry takes, a pay within the tables' reach and a
       // few dependents; now and then a code, a count or a pay it refuses or
       // cannot tax.
       TavroSalaryWithholdingInput input;
       std::memset(&input, 0, sizeof input);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       input.column = static_cast<std::uint32_t>(random.chance(95) ? 1 + random.below(2) : random.below(5));
       input.method = static_cast<std::uint32_t>(random.chance(95) ? 1 + random.below(2) : random.below(5));
       input.taxable_pay_amount = random.chance(85) ? random.below(2'000'000) : amount(random);
       input.dependents_count =
           static_cast<std::uint32_t>(random.chance(90) ? random.below(12) : random.below(70'000));
       return std::pair{answer<TavroSalaryWithholdingResult>(n,
                                                             [&](auto* r, char* b, std::int32_t l) {
                                                               return tavro_calc_salary_withholding(&input, r,
                                                                                                    b, l);
                                                             }),
                        answer<TavroSalaryWithholdingResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_salary_withholding(law, &input, r, b, l);
                        })};
     }},
    {"bonus withholding",
     [](Random& random, const TavroLaw* law, Date d, std::int32_t n) {
       // Both routes: a last month's pay of 0, one the bonus exceeds ten
       // times, and one of the rate table.
       TavroBonusWithholdingInput input;
       std::memset(&input, 0, sizeof input);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       input.column = static_cast<std::uint32_t>(random.chance(95) ? 1 + random.below(2) : random.below(5));
       input.bonus_amount = random.chance(85) ? random.below(8'000'000) : amount(random);
       input.previous_month_taxable_pay_amount =
           random.chance(15) ? 0 : (random.chance(85) ? random.below(3'000'000) : amount(random));
       input.dependents_count =
           static_cast<std::uint32_t>(random.chance(90) ? random.below(12) : random.below(70'000));
       input.bonus_period_over_six_months = random.flag();
       return std::pair{answer<TavroBonusWithholdingResult>(
                            n, [&](auto* r, char* b,
                                   std::int32_t l) { return tavro_calc_bonus_withholding(&input, r, b, l); }),
                        answer<TavroBonusWithholdingResult>(n, [&](auto* r, char* b, std::int32_t l) {
                          return tavro_law_calc_bonus_withholding(law, &input, r, b, l);
                        })};
     }},
};

// A random date: mostly of the years the law documents cover, sometimes of
// any year, sometimes impossible.
Date random_date(Random& random) {
  Date d{};
  if (random.chance(5)) {
    return {static_cast<std::uint16_t>(random.below(65536)), static_cast<std::uint8_t>(random.below(14)),
            static_cast<std::uint8_t>(random.below(33))};
  }
  random.date(random.chance(80) ? 1965 : 1, random.chance(80) ? 2045 : 65535, d.year, d.month, d.day);
  return d;
}

TEST(TwinPropertyTest, EveryTwinAnswersAsItsEntry) {
  TavroLaw* law = nullptr;
  char open_text[kBufferLength];
  ASSERT_EQ(tavro_law_open(&law, open_text, kBufferLength), 0) << open_text;
  const std::vector<Date> boundaries = dates_to_try();
  Random random(kSeed);
  for (const auto& entry : kEntries) {
    SCOPED_TRACE(entry.name);
    int differences = 0;
    int successes = 0;
    int failures = 0;
    auto check = [&](Date d, int round) {
      // Mostly a roomy buffer, sometimes one that cuts the message.
      const auto length =
          static_cast<std::int32_t>(random.chance(75) ? kBufferLength : 1 + random.below(120));
      const auto [from_entry, from_twin] = entry.compare(random, law, d, length);
      (from_entry.status == 0 ? successes : failures) += 1;
      if (from_entry != from_twin && ++differences <= 5) {
        ADD_FAILURE() << "seed " << kSeed << ", round " << round << ", date " << d.year << "-" << int{d.month}
                      << "-" << int{d.day} << ", buffer " << length << ": entry " << describe(from_entry)
                      << "; twin " << describe(from_twin)
                      << (from_entry.status == from_twin.status ? " (records differ)" : "");
      }
    };
    int round = 0;
    for (const Date d : boundaries) {
      for (int i = 0; i < 3; ++i) {
        check(d, round++);
      }
    }
    for (int i = 0; i < 1500; ++i) {
      check(random_date(random), round++);
    }
    EXPECT_EQ(differences, 0);
    // The inputs reach both the calculations and their refusals.
    EXPECT_GT(successes, round / 5);
    EXPECT_GT(failures, 20);
  }
  tavro_law_close(law);
}

}  // namespace
