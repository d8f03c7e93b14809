#include "core/types/date.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tavro::core::LegalDate;

struct ValidateCase {
  LegalDate date;
  const char* message;  // nullptr: valid
};

TEST(LegalDateTest, ValidateReportsTheFirstFaultyField) {
  const ValidateCase cases[] = {
      {{2024, 2, 29}, nullptr},
      {{2000, 2, 29}, nullptr},
      {{1, 1, 1}, nullptr},
      {{65535, 12, 31}, nullptr},
      {{2023, 2, 29}, "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {{1900, 2, 29}, "無効な日付です: date=1900-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {{2024, 4, 31}, "無効な日付です: date=2024-04-31, reason=指定された月の日数を超えています: max_day=30"},
      {{2024, 2, 30}, "無効な日付です: date=2024-02-30, reason=指定された月の日数を超えています: max_day=29"},
      {{2024, 1, 32}, "無効な日付です: date=2024-01-32, reason=指定された月の日数を超えています: max_day=31"},
      {{0, 0, 0}, "無効な日付です: date=0000-00-00, reason=年は1以上を指定してください"},
      {{2024, 0, 0}, "無効な日付です: date=2024-00-00, reason=月は1〜12で指定してください"},
      {{2024, 13, 1}, "無効な日付です: date=2024-13-01, reason=月は1〜12で指定してください"},
      {{2024, 1, 0}, "無効な日付です: date=2024-01-00, reason=日は1以上を指定してください"},
      {{2024, 255, 255}, "無効な日付です: date=2024-255-255, reason=月は1〜12で指定してください"},
  };
  for (const auto& c : cases) {
    const auto result = c.date.validate();
    if (c.message == nullptr) {
      EXPECT_TRUE(result.has_value()) << c.date.to_date_str();
    } else {
      ASSERT_FALSE(result.has_value()) << c.message;
      EXPECT_EQ(result.error().render(), c.message);
    }
  }
}

// The shortcut for the first 28 days of a month against the calendar, for
// every month and day field a caller can pass, in common, leap and century
// years and at the ends of the year's range.
TEST(LegalDateTest, IsValidAgreesWithTheCalendarForEveryField) {
  for (const std::uint16_t year :
       {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{1900}, std::uint16_t{2000}, std::uint16_t{2023},
        std::uint16_t{2024}, std::uint16_t{65535}}) {
    for (unsigned month = 0; month <= 255; ++month) {
      for (unsigned day = 0; day <= 255; ++day) {
        const bool real = year != 0 && month >= 1 && month <= 12 && day >= 1 &&
                          day <= tavro::core::days_in_month(year, static_cast<std::uint8_t>(month));
        const LegalDate date{year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
        ASSERT_EQ(date.is_valid(), real) << date.to_date_str();
        ASSERT_EQ(date.validate().has_value(), real) << date.to_date_str();
      }
    }
  }
}

TEST(LegalDateTest, ToDateStrPadsToMinimumWidthsWithoutValidating) {
  const std::pair<LegalDate, const char*> cases[] = {
      {{2024, 4, 1}, "2024-04-01"},   {{7, 1, 1}, "0007-01-01"},     {{12345, 1, 1}, "12345-01-01"},
      {{2024, 13, 0}, "2024-13-00"},  {{0, 0, 0}, "0000-00-00"},     {{65535, 255, 255}, "65535-255-255"},
      {{10000, 1, 1}, "10000-01-01"}, {{999, 12, 31}, "0999-12-31"},
  };
  for (const auto& [date, text] : cases) {
    EXPECT_EQ(date.to_date_str(), text);
  }
}

// Four-digit years with two-digit months and days are written a pair of
// digits at a time; the fields either side of that shortcut's bounds.
TEST(LegalDateTest, ToDateStrAtTheBoundsOfTheTwoDigitFields) {
  const std::pair<LegalDate, const char*> cases[] = {
      {{9999, 99, 99}, "9999-99-99"}, {{2024, 100, 5}, "2024-100-05"}, {{2024, 5, 100}, "2024-05-100"},
      {{1, 1, 1}, "0001-01-01"},      {{9999, 12, 31}, "9999-12-31"},  {{1000, 10, 10}, "1000-10-10"},
  };
  for (const auto& [date, text] : cases) {
    EXPECT_EQ(date.to_date_str(), text);
  }
}

TEST(LegalDateTest, FromDateStrAcceptsOnlyRealDatesInTheFixedForm) {
  const std::pair<const char*, std::optional<LegalDate>> cases[] = {
      {"2024-04-01", LegalDate{2024, 4, 1}}, {"+999-01-01", LegalDate{999, 1, 1}},
      {"2024-+5-+1", LegalDate{2024, 5, 1}}, {"2024-02-29", LegalDate{2024, 2, 29}},
      {"0001-01-01", LegalDate{1, 1, 1}},    {"9999-12-31", LegalDate{9999, 12, 31}},
      {"2024-4-01", std::nullopt},           {"2024-1-1", std::nullopt},
      {"2024/04/01", std::nullopt},          {"2024-02-30", std::nullopt},
      {"2023-02-29", std::nullopt},          {"0000-01-01", std::nullopt},
      {"2024-00-01", std::nullopt},          {"2024-13-01", std::nullopt},
      {"2024-01-00", std::nullopt},          {" 2024-04-01", std::nullopt},
      {"2024-04-01 ", std::nullopt},         {"-999-01-01", std::nullopt},
      {"2024--1-01", std::nullopt},          {"++99-01-01", std::nullopt},
      {"20+4-01-01", std::nullopt},          {"2024-0+-01", std::nullopt},
      {"+-99-01-01", std::nullopt},          {"2024-04-0a", std::nullopt},
      {"12345-01-01", std::nullopt},         {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(LegalDate::from_date_str(text), expected) << text;
  }
}

TEST(LegalDateTest, NextDayRollsOverMonthsYearsAndLeapDays) {
  const std::pair<LegalDate, LegalDate> cases[] = {
      {{1997, 3, 31}, {1997, 4, 1}},  {{2019, 9, 30}, {2019, 10, 1}},  {{2024, 2, 28}, {2024, 2, 29}},
      {{2024, 2, 29}, {2024, 3, 1}},  {{2023, 2, 28}, {2023, 3, 1}},   {{1900, 2, 28}, {1900, 3, 1}},
      {{2019, 12, 31}, {2020, 1, 1}}, {{9999, 12, 31}, {10000, 1, 1}}, {{2024, 4, 15}, {2024, 4, 16}},
  };
  for (const auto& [date, next] : cases) {
    EXPECT_EQ(date.next_day(), next) << date.to_date_str();
  }
}

// The period checks ask whether a text is the day after an end without
// writing that day: the answer must be the written text's.
TEST(LegalDateTest, IsNextDayTextAnswersAsTheWrittenNextDay) {
  using tavro::core::CalendarDate;
  const CalendarDate dates[] = {
      {1997, 3, 31}, {2024, 2, 28},  {2024, 2, 29},  {2023, 2, 28}, {2019, 12, 31},
      {1, 1, 1},     {9998, 12, 31}, {9999, 12, 31}, {0, 1, 1},     {4294967295, 12, 31},
  };
  const char* const texts[] = {
      "1997-04-01",  "2024-02-29",  "2024-03-01", "2023-03-01",       "2020-01-01", "0001-01-02",
      "9999-01-01",  "10000-01-01", "0000-01-02", "4294967296-01-01", "+997-04-01", "1997-4-01",
      "1997-04-01 ", "1997/04/01",  "1997-04-1a", "2024-03-00",       "",
  };
  for (const CalendarDate& date : dates) {
    for (const char* text : texts) {
      EXPECT_EQ(tavro::core::is_next_day_text(date, text), tavro::core::next_day_text(date) == text)
          << date.year << "-" << int{date.month} << "-" << int{date.day} << " against " << text;
    }
  }
}

// The period checks' shortcut on the end's own text must answer as reading
// the end and comparing the written next day: for every day of a common, a
// leap and a century year, each against its true next day and a near miss,
// and for ends that are no fixed-form date or no date at all.
TEST(LegalDateTest, FixedNextDayIsAnswersAsReadingTheEnd) {
  using tavro::core::DateTextForm;
  const auto reference = [](std::string_view end, std::string_view next) -> std::optional<bool> {
    const auto date = tavro::core::read_date_text(end, DateTextForm::Fixed);
    if (!date) {
      return std::nullopt;
    }
    return tavro::core::next_day_text(*date) == next;
  };
  std::vector<std::string> ends = {
      "0000-12-31", "0001-01-01", "9998-12-31", "9999-12-30",  "9999-12-31", "+999-12-31",
      "2023-02-29", "2023-13-01", "2023-00-10", "2023-04-31",  "2023-04-00", "2023-4-30",
      "2023/04/30", "2023-04-3a", "",           "2023-04-30 ",
  };
  for (const std::uint16_t year : {std::uint16_t{2023}, std::uint16_t{2024}, std::uint16_t{1900}}) {
    for (tavro::core::LegalDate day{year, 1, 1}; day.year == year; day = day.next_day()) {
      ends.push_back(day.to_date_str());
    }
  }
  for (const std::string& end : ends) {
    std::vector<std::string> nexts = {"10000-01-01", "1000-01-01", "2024-01-01",
                                      "+024-01-01",  "",           "2024-1-01"};
    if (const auto date = tavro::core::read_date_text(end, DateTextForm::Fixed)) {
      std::string next = tavro::core::next_day_text(*date);
      nexts.push_back(next);
      for (const std::size_t at : {std::size_t{3}, next.size() - 4, next.size() - 1}) {
        std::string near = next;
        near[at] = near[at] == '9' ? '0' : static_cast<char>(near[at] + 1);
        nexts.push_back(near);
      }
    }
    for (const std::string& next : nexts) {
      EXPECT_EQ(tavro::core::fixed_next_day_is(end, next), reference(end, next)) << end << " then " << next;
    }
  }
}

}  // namespace
