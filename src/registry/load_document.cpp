#include "registry/load_document.hpp"

namespace tavro::registry::detail {

core::Result<void> check_date_texts(std::string_view domain, const PeriodDates& period) {
  if (!core::read_date_text(period.effective_from, core::DateTextForm::Fixed)) {
    return core::fail(invalid_date_format(domain, period.effective_from));
  }
  if (period.effective_until && !core::read_date_text(*period.effective_until, core::DateTextForm::Fixed)) {
    return core::fail(invalid_date_format(domain, *period.effective_until));
  }
  return {};
}

core::Result<std::optional<std::size_t>> select_period_in_force(std::span<const PeriodDates* const> periods,
                                                                core::LegalDate date, Uncovered uncovered) {
  const DateText date_text(date);
  const auto selected = select_period(periods, date_text.view());
  if (!selected && uncovered == Uncovered::DateOutOfRange) {
    return core::fail(date_out_of_range(date_text.view()));
  }
  return selected;
}

}  // namespace tavro::registry::detail
