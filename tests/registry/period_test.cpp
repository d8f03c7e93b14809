// Periods of law as their documents give them: date texts that must chain
// once sorted, and a date text matched against them in document order.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "registry/period.hpp"
#include "registry/schema_common.hpp"

namespace {

using tavro::core::RegistryError;
using tavro::core::TavroError;
using tavro::registry::check_periods;
using tavro::registry::EndDateReading;
using tavro::registry::period_dates;
using tavro::registry::PeriodDates;
using tavro::registry::select_period;

constexpr std::optional<std::string_view> kOpen = std::nullopt;

std::string outcome(const std::vector<PeriodDates>& periods,
                    const EndDateReading& reading = tavro::registry::kStandardEndDate) {
  const auto checked = check_periods("consumption_tax", period_dates(periods), reading);
  return checked ? std::string("ok") : checked.error().render();
}

std::string overlap(std::string_view from, std::string_view until) {
  return "法令データに適用期間の重複があります: domain=consumption_tax, from=" + std::string(from) +
         ", until=" + std::string(until);
}

std::string gap(std::string_view end, std::string_view next_start) {
  return "法令データに適用期間の空白があります: domain=consumption_tax, end=" + std::string(end) +
         ", next_start=" + std::string(next_start);
}

std::string invalid_format(std::string_view value) {
  return "日付の形式が不正です: domain=consumption_tax, value=" + std::string(value);
}

struct CheckCase {
  const char* label;
  std::vector<PeriodDates> periods;
  std::string expected;
};

void expect_outcomes(const std::vector<CheckCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(c.periods), c.expected) << c.label;
  }
}

TEST(CheckPeriods, NeighboursThatChainExactlyPass) {
  expect_outcomes({
      {"within a month", {{"2020-01-01", "2020-01-14"}, {"2020-01-15", kOpen}}, "ok"},
      {"31-day month end", {{"2020-01-01", "2020-01-31"}, {"2020-02-01", kOpen}}, "ok"},
      {"30-day month end", {{"2020-04-01", "2020-04-30"}, {"2020-05-01", kOpen}}, "ok"},
      {"year end", {{"2019-01-01", "2019-12-31"}, {"2020-01-01", kOpen}}, "ok"},
      {"leap day", {{"2024-01-01", "2024-02-29"}, {"2024-03-01", kOpen}}, "ok"},
      {"February of a common year", {{"2023-01-01", "2023-02-28"}, {"2023-03-01", kOpen}}, "ok"},
      {"February of 1900", {{"1900-01-01", "1900-02-28"}, {"1900-03-01", kOpen}}, "ok"},
      {"last period closed", {{"1989-04-01", "1997-03-31"}, {"1997-04-01", "2014-03-31"}}, "ok"},
      {"plus-sign end", {{"0999-01-01", "+999-12-31"}, {"1000-01-01", kOpen}}, "ok"},
  });
}

TEST(CheckPeriods, OverlapsAreReportedWithTheEarlierEnd) {
  expect_outcomes({
      {"open-ended earlier period",
       {{"2019-10-01", kOpen}, {"2020-01-01", kOpen}},
       overlap("2020-01-01", "open-ended")},
      {"end on the next start",
       {{"2019-10-01", "2020-01-01"}, {"2020-01-01", kOpen}},
       overlap("2020-01-01", "2020-01-01")},
      {"end after the next start",
       {{"2019-10-01", "2020-06-30"}, {"2020-01-01", kOpen}},
       overlap("2020-01-01", "2020-06-30")},
      // Byte-wise "2014-3" sorts after "2014-0": an overlap, not a bad date.
      {"unpadded end",
       {{"1997-04-01", "2014-3-31"}, {"2014-04-01", kOpen}},
       overlap("2014-04-01", "2014-3-31")},
  });
}

TEST(CheckPeriods, EndBeforeTheNextStartMustBeTheDayBeforeIt) {
  expect_outcomes({
      {"one day missing",
       {{"1989-04-01", "1997-03-30"}, {"1997-04-01", kOpen}},
       gap("1997-03-30", "1997-04-01")},
      {"leap day skipped",
       {{"2024-01-01", "2024-02-28"}, {"2024-03-01", kOpen}},
       gap("2024-02-28", "2024-03-01")},
      {"day past the month end",
       {{"1989-04-01", "1997-03-32"}, {"1997-04-01", kOpen}},
       invalid_format("1997-03-32")},
      {"February 30", {{"1997-04-01", "2014-02-30"}, {"2014-04-01", kOpen}}, invalid_format("2014-02-30")},
      {"not a date at all", {{"1997-04-01", "2014"}, {"2014-04-01", kOpen}}, invalid_format("2014")},
      // Starts are compared, never read: an unpadded start is just a gap.
      {"unpadded start",
       {{"1989-04-01", "1997-03-31"}, {"1997-4-01", kOpen}},
       gap("1997-03-31", "1997-4-01")},
  });
}

TEST(CheckPeriods, SortsByStartTextBeforeChecking) {
  expect_outcomes({
      {"document out of order",
       {{"2019-10-01", kOpen},
        {"1989-04-01", "1997-03-31"},
        {"2014-04-01", "2019-09-30"},
        {"1997-04-01", "2014-03-31"}},
       "ok"},
      // The earliest start is never read.
      {"unreadable earliest start", {{"0000-00-00", "1997-03-31"}, {"1997-04-01", kOpen}}, "ok"},
      // A prefix sorts first.
      {"prefix start",
       {{"2020-01-01x", kOpen}, {"2020-01-01", "2020-01-01"}},
       gap("2020-01-01", "2020-01-01x")},
      // Bytes compare unsigned, so a non-ASCII start sorts after every digit.
      {"non-ASCII start",
       {{"令和3年1月1日", kOpen}, {"2020-01-01", "2020-12-31"}},
       gap("2020-12-31", "令和3年1月1日")},
      // Equal starts keep their document order.
      {"equal starts, closed first",
       {{"2020-01-01", "2020-06-30"}, {"2020-01-01", kOpen}},
       overlap("2020-01-01", "2020-06-30")},
      {"equal starts, open first",
       {{"2020-01-01", kOpen}, {"2020-01-01", "2020-06-30"}},
       overlap("2020-01-01", "open-ended")},
  });
}

// Short histories are sorted on the stack, long ones on the heap: both alike.
TEST(CheckPeriods, LongHistoriesSortAlike) {
  std::vector<std::string> starts;
  std::vector<std::string> ends;
  for (int year = 2000; year < 2040; ++year) {
    starts.push_back(std::to_string(year) + "-01-01");
    ends.push_back(std::to_string(year) + "-12-31");
  }
  // `count` chained yearly periods, written latest first, the last open-ended.
  auto reversed = [&](std::size_t count) {
    std::vector<PeriodDates> periods;
    for (std::size_t i = count; i-- > 0;) {
      periods.push_back({starts[i], i + 1 == count ? kOpen : std::optional<std::string_view>(ends[i])});
    }
    return periods;
  };
  for (const std::size_t count : {std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(outcome(reversed(count)), "ok");
    // Equal starts keep their document order.
    auto open_first = reversed(count);
    open_first.insert(open_first.end() - 1, {starts[0], kOpen});
    EXPECT_EQ(outcome(open_first), overlap(starts[0], "open-ended"));
    auto closed_first = reversed(count);
    closed_first.push_back({starts[0], kOpen});
    EXPECT_EQ(outcome(closed_first), overlap(starts[0], ends[0]));
  }
}

TEST(CheckPeriods, FewerThanTwoPeriodsAreNotChecked) {
  expect_outcomes({
      {"none", {}, "ok"},
      {"one open", {{"2019-10-01", kOpen}}, "ok"},
      {"one with an unreadable end", {{"not a date", "1997-03-32"}}, "ok"},
  });
}

TEST(CheckPeriods, FirstFailingPairInSortedOrderWins) {
  expect_outcomes({
      // In document order the first pair is an open-ended overlap; sorted,
      // the gap after 1997-03-30 comes first.
      {"gap before overlap",
       {{"2014-04-01", kOpen},
        {"2019-10-01", kOpen},
        {"1989-04-01", "1997-03-30"},
        {"1997-04-01", "2014-03-31"}},
       gap("1997-03-30", "1997-04-01")},
      {"bad date before gap",
       {{"1989-04-01", "1997-03-32"}, {"1997-04-01", "2014-03-30"}, {"2014-04-01", kOpen}},
       invalid_format("1997-03-32")},
      {"overlap before bad date",
       {{"1989-04-01", "1997-04-01"}, {"1997-04-01", "2014-02-30"}, {"2014-04-01", kOpen}},
       overlap("1997-04-01", "1997-04-01")},
  });
}

// A document with its own way of writing dates: 2019/12/31 is read, a
// standard date is not.
std::optional<std::string> slash_next_day(std::string_view end) {
  if (end == "2019/12/31") {
    return "2020-01-01";
  }
  if (end == "2019/12/30") {
    return "2019-12-31";
  }
  return std::nullopt;
}

TavroError slash_unreadable(std::string_view domain, std::string_view end) {
  return RegistryError{RegistryError::InvalidDateFormat{"slash:" + std::string(domain), std::string(end)}};
}

TEST(CheckPeriods, CustomEndDateReadingReplacesTheStandardOne) {
  const EndDateReading slash{&slash_next_day, &slash_unreadable};
  struct Case {
    const char* label;
    std::vector<PeriodDates> periods;
    std::string standard;
    std::string custom;
  };
  const std::vector<Case> cases = {
      {"custom text",
       {{"2019-01-01", "2019/12/31"}, {"2020-01-01", kOpen}},
       invalid_format("2019/12/31"),
       "ok"},
      {"standard text",
       {{"2019-01-01", "2019-12-31"}, {"2020-01-01", kOpen}},
       "ok",
       "日付の形式が不正です: domain=slash:consumption_tax, value=2019-12-31"},
      {"custom text, gap",
       {{"2019-01-01", "2019/12/30"}, {"2020-01-01", kOpen}},
       invalid_format("2019/12/30"),
       gap("2019/12/30", "2020-01-01")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(c.periods), c.standard) << c.label;
    EXPECT_EQ(outcome(c.periods, slash), c.custom) << c.label;
  }
}

TEST(SelectPeriod, TakesTheFirstCoveringPeriodInDocumentOrder) {
  // Overlapping on purpose: selection does not check, it only scans.
  const std::vector<PeriodDates> periods = {
      {"2019-10-01", kOpen},
      {"1989-04-01", "1997-03-31"},
      {"1997-04-01", "2019-09-30"},
      {"2019-01-01", "2019-12-31"},
  };
  const auto list = period_dates(periods);
  const std::vector<std::pair<std::string_view, std::optional<std::size_t>>> cases = {
      {"1989-04-01", 1},  // first day included
      {"1997-03-31", 1},  // last day included
      {"1997-04-01", 2},  //
      {"2019-09-30", 2},  // also inside period 3, which comes later
      {"2019-10-01", 0},  // also inside period 3, which comes later
      {"9999-12-31", 0},  // open end
      {"1989-03-31", std::nullopt},
      {"1900-01-01", std::nullopt},
      {"10000-01-01", std::nullopt},  // byte-wise below 1989
  };
  for (const auto& [date, expected] : cases) {
    EXPECT_EQ(select_period(list, date), expected) << date;
  }
  EXPECT_EQ(select_period({}, "2020-01-01"), std::nullopt);
}

}  // namespace
