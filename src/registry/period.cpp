#include "registry/period.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace tavro::registry {

namespace {

// Byte-wise on unsigned values, a prefix first, as std::string_view orders
// texts; two dates of ten bytes each are compared as two big-endian words
// rather than by a call, since every call sorts and compares its periods.
[[gnu::always_inline]] inline int compare_texts(std::string_view a, std::string_view b) noexcept {
  if (a.size() == 10 && b.size() == 10) {
    std::uint64_t a8 = 0;
    std::uint64_t b8 = 0;
    std::memcpy(&a8, a.data(), sizeof a8);
    std::memcpy(&b8, b.data(), sizeof b8);
    if (a8 != b8) {
      return __builtin_bswap64(a8) < __builtin_bswap64(b8) ? -1 : 1;
    }
    std::uint16_t a2 = 0;
    std::uint16_t b2 = 0;
    std::memcpy(&a2, a.data() + 8, sizeof a2);
    std::memcpy(&b2, b.data() + 8, sizeof b2);
    if (a2 != b2) {
      return __builtin_bswap16(a2) < __builtin_bswap16(b2) ? -1 : 1;
    }
    return 0;
  }
  return a.compare(b);
}

bool starts_before(const PeriodDates* a, const PeriodDates* b) noexcept {
  return compare_texts(a->effective_from, b->effective_from) < 0;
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
  std::array<const PeriodDates*, PeriodList::kInline> on_stack;  // the first given.size() set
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
    if (compare_texts(end, later.effective_from) >= 0) {
      return core::fail(period_overlap(domain, later.effective_from, end));
    }
    std::optional<bool> follows;
    if (reading.next_day_is != nullptr) {
      follows = reading.next_day_is(end, later.effective_from);
    } else if (const auto next_start = reading.next_day_text(end)) {
      follows = *next_start == later.effective_from;
    }
    if (!follows) {
      return core::fail(reading.unreadable(domain, end));
    }
    if (!*follows) {
      return core::fail(period_gap(domain, end, later.effective_from));
    }
  }
  return {};
}

std::optional<std::size_t> select_period(std::span<const PeriodDates* const> periods,
                                         std::string_view date_text) {
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const PeriodDates& period = *periods[i];
    if (compare_texts(period.effective_from, date_text) <= 0 &&
        (!period.effective_until || compare_texts(date_text, *period.effective_until) <= 0)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace tavro::registry
