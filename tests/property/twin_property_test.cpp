// Every twin on a law handle answers exactly what its entry answers: the same
// status, the same bytes in the record and in the error buffer (both filled
// with a marker before the call, and the buffer often short, so that a cut
// message shows too). Inputs are wide and random, invalid ones included; the
// dates are every date a law document writes, the day before and after each,
// the edges of the years a date text writes with four and with five digits,
// impossible dates, and random dates of every year. The seed is fixed, and a
// failure names the entry, the date and the round.

#include <gtest/gtest.h>

#include <algorithm>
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
#include <string_view>
#include <tuple>
#include <vector>

#include "entry_table.hpp"
#include "random_inputs.hpp"
#include "tavro.h"

namespace {

using tavro::property_test::Random;
using tavro::property_test::random_employee;
using tavro::property_test::random_taxpayer;
namespace calls = tavro::calls;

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
  for (const unsigned long year : std::initializer_list<unsigned long>{
           1,    999,  1000, 1988,  1989,  2012,  2013,  2026,  2027,  2037, 2038,
           2047, 2048, 9999, 10000, 19890, 19970, 20140, 20191, 20240, 65535}) {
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

// What the entry (or its twin on `law`) answers to `args`, its record and
// buffer filled with the marker first.
Answer answer(const calls::Entry& entry, const TavroLaw* law, const std::vector<unsigned char>& args,
              std::int32_t length) {
  Answer a;
  a.record.assign(entry.result_size, kMarker);
  a.buffer.assign(static_cast<std::size_t>(length), static_cast<char>(kMarker));
  a.status = (law == nullptr ? entry.entry : entry.twin)(law, args.data(), true, a.record.data(),
                                                         a.buffer.data(), length);
  return a;
}

template <class Args>
std::vector<unsigned char> bytes(const Args& args) {
  const auto* at = reinterpret_cast<const unsigned char*>(&args);
  return std::vector<unsigned char>(at, at + sizeof args);
}

std::uint64_t amount(Random& random) { return random.chance(60) ? random.below(100'000'000) : random.wide(); }

// The arguments of an entry on a date, drawn so that the calculations are
// reached as well as the refusals: what the law takes is known here, entry by
// entry. An entry not listed gets arguments built from its declared fields,
// its date (or, now and then, its year) the date tried.
struct Inputs {
  std::string_view entry;
  std::vector<unsigned char> (*draw)(Random&, Date);
};

const Inputs kInputs[] = {
    {"consumption_tax",
     [](Random& random, Date d) {
       const std::uint64_t value = amount(random);
       return bytes(calls::ConsumptionTaxArgs{value, d.year, d.month, d.day, random.flag()});
     }},
    {"withholding_tax",
     [](Random& random, Date d) {
       const std::uint64_t payment = amount(random);
       const std::uint64_t separated =
           random.chance(50) ? 0 : (random.chance(80) ? random.below(payment / 5 + 1) : random.wide());
       const auto category =
           static_cast<std::uint32_t>(random.chance(90) ? 1 + random.below(3) : random.below(6));
       return bytes(
           calls::WithholdingTaxArgs{payment, separated, d.year, d.month, d.day, category, random.flag()});
     }},
    {"income_tax",
     [](Random& random, Date d) {
       const std::uint64_t income = random.chance(5) ? 0 : amount(random);
       return bytes(calls::IncomeTaxArgs{income, d.year, d.month, d.day, random.flag()});
     }},
    {"brokerage_fee",
     [](Random& random, Date d) {
       const std::uint64_t price = amount(random);
       const std::int32_t low_cost = random.flag();
       return bytes(calls::BrokerageFeeArgs{price, d.year, d.month, d.day, low_cost, random.flag()});
     }},
    {"stamp_tax",
     [](Random& random, Date d) {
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
       return bytes(calls::StampTaxArgs{code, stated, has_stated, d.year, d.month, d.day, flags});
     }},
    {"income_deductions",
     [](Random& random, Date d) {
       TavroIncomeDeductionInput input = random_taxpayer(random);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       return bytes(calls::IncomeDeductionsArgs{input});
     }},
    {"income_tax_assessment",
     [](Random& random, Date d) {
       TavroIncomeDeductionInput input = random_taxpayer(random);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       return bytes(calls::IncomeTaxAssessmentArgs{input, random.flag()});
     }},
    {"year_end_adjustment",
     [](Random& random, Date d) {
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
       return bytes(calls::YearEndAdjustmentArgs{input});
     }},
    {"payslip",
     [](Random& random, Date d) {
       // Built from the declared fields, then mostly a payslip as payroll
       // writes it: last month's premiums (翌月徴収) of someone born before it.
       std::vector<unsigned char> args = calls::build(*calls::find_entry("payslip"), random);
       TavroPayslipInput input;
       std::memcpy(&input, args.data(), sizeof input);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       if (random.chance(85) && d.month >= 1 && d.month <= 12 && d.year > 1) {
         input.premium_year = static_cast<std::uint16_t>(d.month == 1 ? d.year - 1 : d.year);
         input.premium_month = static_cast<std::uint8_t>(d.month == 1 ? 12 : d.month - 1);
         input.birth_year = static_cast<std::uint16_t>(1950 + random.below(55));
         input.birth_month = static_cast<std::uint8_t>(1 + random.below(12));
         input.birth_day = static_cast<std::uint8_t>(1 + random.below(28));
         input.wage_closing_year = 0;
         input.wage_closing_month = 0;
         input.wage_closing_day = 0;
         input.insurer = TAVRO_HEALTH_INSURER_KYOKAI;
         input.prefecture = static_cast<std::uint32_t>(1 + random.below(47));
         input.standard_monthly_remuneration = 300'000;
         input.column = static_cast<std::uint32_t>(1 + random.below(2));
         input.method = TAVRO_PAYROLL_METHOD_TABLE;
         input.taxable_pay_amount = random.below(2'000'000);
         input.non_taxable_pay_amount = random.below(50'000);
         input.dependents_count = static_cast<std::uint32_t>(random.below(9));
         input.employment_industry = static_cast<std::uint32_t>(random.below(4));
         input.rounding = static_cast<std::uint32_t>(1 + random.below(3));
       }
       return bytes(calls::PayslipArgs{input});
     }},
    {"salary_withholding",
     [](Random& random, Date d) {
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
       return bytes(calls::SalaryWithholdingArgs{input});
     }},
    {"bonus_withholding",
     [](Random& random, Date d) {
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
       return bytes(calls::BonusWithholdingArgs{input});
     }},
    {"daily_withholding",
     [](Random& random, Date d) {
       // Mostly a payment in 2026, the one year the daily table is carried
       // for, codes the entry takes, a week at most and a few dependents;
       // now and then a date, a code or a count it refuses.
       TavroDailyWithholdingInput input;
       std::memset(&input, 0, sizeof input);
       input.year = random.chance(70) ? std::uint16_t{2026} : d.year;
       input.month = d.month;
       input.day = d.day;
       input.column = static_cast<std::uint32_t>(random.chance(95) ? 1 + random.below(3) : random.below(5));
       input.taxable_pay_amount = random.chance(85) ? random.below(900'000) : amount(random);
       input.days_count = static_cast<std::uint32_t>(random.chance(95) ? 1 + random.below(7) : random.any());
       input.dependents_count =
           static_cast<std::uint32_t>(random.chance(90) ? random.below(12) : random.below(70'000));
       return bytes(calls::DailyWithholdingArgs{input});
     }},
    {"retirement_income_withholding",
     [](Random& random, Date d) {
       // Service of up to 45 years ending on or before the payment, now and
       // then ending before it starts; every rule.
       TavroRetirementIncomeInput input;
       std::memset(&input, 0, sizeof input);
       input.year = d.year;
       input.month = d.month;
       input.day = d.day;
       random.date(1970, 2047, input.retirement_year, input.retirement_month, input.retirement_day);
       const auto from = static_cast<std::uint16_t>(input.retirement_year - random.below(46));
       random.date(from, from, input.service_start_year, input.service_start_month, input.service_start_day);
       input.retirement_allowance_amount = random.chance(85) ? random.below(80'000'000) : amount(random);
       input.is_officer = random.flag();
       input.disability_retirement = random.flag();
       input.declaration_filed = random.chance(80) ? 1 : 0;
       return bytes(calls::RetirementIncomeWithholdingArgs{input});
     }},
};

std::vector<unsigned char> draw(const calls::Entry& entry, Random& random, Date d) {
  for (const Inputs& inputs : kInputs) {
    if (inputs.entry == entry.name) {
      return inputs.draw(random, d);
    }
  }
  std::vector<unsigned char> args = calls::build(entry, random);
  if (const calls::Field* date = calls::find(entry.inputs, calls::Kind::Date)) {
    calls::set_date(*date, args.data(), d.year, d.month, d.day);
  } else if (const calls::Field* year = calls::find(entry.inputs, calls::Kind::Year);
             year && random.chance(30)) {
    // A year of calculation is mostly the built one (a recent year), so that
    // the calculation is reached; else the date's.
    calls::write(args.data(), year->offset, year->size, d.year);
  }
  return args;
}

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
  for (const calls::Entry& entry : calls::kEntries) {
    SCOPED_TRACE(entry.name);
    int differences = 0;
    int successes = 0;
    int failures = 0;
    auto check = [&](Date d, int round) {
      // Mostly a roomy buffer, sometimes one that cuts the message.
      const auto length =
          static_cast<std::int32_t>(random.chance(75) ? kBufferLength : 1 + random.below(120));
      const std::vector<unsigned char> args = draw(entry, random, d);
      const Answer from_entry = answer(entry, nullptr, args, length);
      const Answer from_twin = answer(entry, law, args, length);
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
    // The inputs reach both the calculations and their refusals; those built
    // from the declared fields alone, of an entry not listed in kInputs, less
    // often. A sixth: the payroll tables hold 2020 to 2047 only, so most
    // random dates fall outside them.
    const bool listed = std::any_of(std::begin(kInputs), std::end(kInputs),
                                    [&](const Inputs& inputs) { return inputs.entry == entry.name; });
    EXPECT_GT(successes, listed ? round / 6 : 20);
    EXPECT_GT(failures, 20);
  }
  tavro_law_close(law);
}

}  // namespace
