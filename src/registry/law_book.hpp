#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/date_index.hpp"
#include "registry/errors.hpp"
#include "registry/period.hpp"

namespace tavro::registry {

// Every period of one law document, checked and converted once, with the
// index of which is in force on each date. Immutable once built: any number
// of threads may look dates up in it at once.
template <class Params>
class LawBook {
 public:
  // `params[s]` are the parameters of slot s of `index`. `uncovered`, when
  // given, answers a date no period covers, as the consumption tax loader
  // does; otherwise such a date is a DateOutOfRange.
  LawBook(DateIndex index, std::vector<Params> params, std::optional<Params> uncovered = std::nullopt)
      : index_(std::move(index)), params_(std::move(params)), uncovered_(std::move(uncovered)) {}

  // What the document's loader answers for `date`, without reading the
  // document: an invalid date is its InvalidDate, a date no period covers a
  // DateOutOfRange (or the uncovered answer), any other the parameters of
  // the period in force. They live as long as the book.
  [[nodiscard]] core::Result<const Params*> at(const core::LegalDate& date) const {
    if (date.is_valid()) [[likely]] {
      const std::uint32_t slot = index_.slot(date);
      if (slot != DateIndex::kNone) [[likely]] {
        return &params_[slot];
      }
      if (uncovered_) {
        return &*uncovered_;
      }
    }
    return fault(date);
  }

  [[nodiscard]] const DateIndex& index() const noexcept { return index_; }

  [[nodiscard]] const std::vector<Params>& params() const noexcept { return params_; }
  [[nodiscard]] const std::optional<Params>& uncovered() const noexcept { return uncovered_; }

 private:
  // Why `date` has no parameters: out of line, so that the lookup of every
  // call stays small enough to inline.
  [[gnu::cold, gnu::noinline]] static core::Result<const Params*> fault(const core::LegalDate& date) {
    if (auto valid = date.validate(); !valid) {
      return core::fail(std::move(valid));
    }
    return core::fail(date_out_of_range(DateText(date).view()));
  }

  DateIndex index_;
  std::vector<Params> params_;
  std::optional<Params> uncovered_;
};

}  // namespace tavro::registry
