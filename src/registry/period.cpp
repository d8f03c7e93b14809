#include "registry/period.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace tavro::registry {

namespace {

// std::string_view orders byte-wise on unsigned values, a prefix first.
bool starts_before(const PeriodDates* a, const PeriodDates* b) noexcept {
  return a->effective_from < b->effective_from;
}

// A stable sort in place that needs no buffer: each period goes after every
// one that does not start after it. Law documents keep a handful of periods.
void insertion_sort(std::span<const PeriodDates*> periods) noexcept {
  for (std::size_t i = 1; i < periods.size(); ++i) {
    const PeriodDates* moving = periods[i];
    std::size_t at = i;
    for (; at > 0 && starts_before(moving, periods[at - 1]); --at) {
      periods[at] = periods[at - 1];
    }
    periods[at] = moving;
  }
}

}  // namespace

core::Result<void> check_periods(std::string_view domain, std::span<const PeriodDates* const> given,
                                 const EndDateReading& reading) {
  // Ordered on the stack where the history is short, as every call's is.
  std::array<const PeriodDates*, PeriodList::kInline> on_stack{};
  std::vector<const PeriodDates*> on_heap;
  std::span<const PeriodDates*> periods;
  if (given.size() <= on_stack.size()) {
    std::ranges::copy(given, on_stack.begin());
    periods = std::span(on_stack.data(), given.size());
    insertion_sort(periods);
  } else {
    on_heap.assign(given.begin(), given.end());
    periods = on_heap;
    std::ranges::stable_sort(periods, starts_before);
  }
  for (std::size_t i = 1; i < periods.size(); ++i) {
    const PeriodDates& earlier = *periods[i - 1];
    const PeriodDates& later = *periods[i];
    if (!earlier.effective_until) {
      return core::fail(period_overlap(domain, later.effective_from, "open-ended"));
    }
    const std::string_view end = *earlier.effective_until;
    if (end >= later.effective_from) {
      return core::fail(period_overlap(domain, later.effective_from, end));
    }
    const auto next_start = reading.next_day_text(end);
    if (!next_start) {
      return core::fail(reading.unreadable(domain, end));
    }
    if (*next_start != later.effective_from) {
      return core::fail(period_gap(domain, end, later.effective_from));
    }
  }
  return {};
}

std::optional<std::size_t> select_period(std::span<const PeriodDates* const> periods,
                                         std::string_view date_text) {
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const PeriodDates& period = *periods[i];
    if (period.effective_from <= date_text &&
        (!period.effective_until || date_text <= *period.effective_until)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace tavro::registry
