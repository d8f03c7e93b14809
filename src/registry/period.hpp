#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/errors.hpp"
#include "registry/schema_common.hpp"

namespace tavro::registry {

// How the end of an earlier period is read when a later period starts after
// it: the text of the day after it, or absent when the end is no date, and
// the error of an end that is none. By default the end is read in the fixed
// form of a LegalDate's text and an unreadable end is an InvalidDateFormat.
struct EndDateReading {
  std::optional<std::string> (*next_day_text)(std::string_view end);
  core::TavroError (*unreadable)(std::string_view domain, std::string_view end);
  // Where given, whether the day after `end` is `next` (absent when the end
  // is no date): the same answer as comparing next_day_text's, without
  // writing that text, since every call checks its document's periods.
  std::optional<bool> (*next_day_is)(std::string_view end, std::string_view next) = nullptr;
};

// The text of the day after `end` read in `form` (core::read_date_text).
template <core::DateTextForm form>
[[nodiscard]] std::optional<std::string> next_day_text(std::string_view end) {
  const auto date = core::read_date_text(end, form);
  if (!date) {
    return std::nullopt;
  }
  return core::next_day_text(*date);
}

template <core::DateTextForm form>
[[nodiscard]] std::optional<bool> next_day_is(std::string_view end, std::string_view next) {
  if constexpr (form == core::DateTextForm::Fixed) {
    return core::fixed_next_day_is(end, next);
  }
  const auto date = core::read_date_text(end, form);
  if (!date) {
    return std::nullopt;
  }
  return core::is_next_day_text(*date, next);
}

inline constexpr EndDateReading kStandardEndDate{
    &next_day_text<core::DateTextForm::Fixed>, &invalid_date_format, &next_day_is<core::DateTextForm::Fixed>};

// The periods must follow each other without gap or overlap once ordered by
// their start texts (a stable, byte-wise order). Each neighbouring pair is
// checked in that order and the first fault is returned: an open-ended
// earlier period overlaps whatever follows; an end at or after the next start
// overlaps it; an end before it must be a readable date whose next day is
// exactly the next start. Start texts are only ever compared, never read.
[[nodiscard]] core::Result<void> check_periods(std::string_view domain,
                                               std::span<const PeriodDates* const> periods,
                                               const EndDateReading& reading = kStandardEndDate);

// The first period in the given (document) order that covers `date_text`,
// comparing texts byte by byte.
[[nodiscard]] std::optional<std::size_t> select_period(std::span<const PeriodDates* const> periods,
                                                       std::string_view date_text);

// The periods of a document's history (a json::List or a std::vector), in
// document order.
template <class History>
[[nodiscard]] std::vector<const PeriodDates*> period_dates(const History& history) {
  std::vector<const PeriodDates*> periods;
  periods.reserve(history.size());
  for (const auto& entry : history) {
    periods.push_back(&entry);
  }
  return periods;
}

// The same list, held on the stack for histories as short as law documents
// keep (every call lists its document's periods), on the heap beyond.
class PeriodList {
 public:
  template <class History>
  explicit PeriodList(const History& history) {
    if (history.size() > kInline) {
      heap_ = period_dates(history);
      view_ = heap_;
      return;
    }
    for (std::size_t i = 0; i < history.size(); ++i) {
      inline_[i] = &history[i];
    }
    view_ = std::span<const PeriodDates* const>(inline_.data(), history.size());
  }
  PeriodList(const PeriodList&) = delete;
  PeriodList& operator=(const PeriodList&) = delete;

  [[nodiscard]] std::span<const PeriodDates* const> view() const noexcept { return view_; }

  static constexpr std::size_t kInline = 16;

 private:
  std::array<const PeriodDates*, kInline> inline_;  // the first view_.size() set
  std::vector<const PeriodDates*> heap_;
  std::span<const PeriodDates* const> view_;
};

// The date's text as periods are compared with it.
class DateText {
 public:
  explicit DateText(const core::LegalDate& date) noexcept : size_(core::write_date_text(date, text_)) {}
  [[nodiscard]] std::string_view view() const noexcept { return {text_, size_}; }

 private:
  char text_[core::kMaxDateTextLength];
  std::size_t size_;
};

}  // namespace tavro::registry
