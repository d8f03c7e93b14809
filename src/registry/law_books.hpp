#pragma once

// The books of the law documents, one for each document of the list that a
// loader reads (data/documents.cmake), in two kinds: a law handle's
// (LawBooks: every period of every document, opened at once) and a call's
// (CallBooks: of the one date the call asks, each document's opened when the
// call first looks it up). Both are opened by the same loaders
// (load_<name>_book) and looked up by the same Lookup, and their lookups are
// named after the documents, so every entry is written once over either:
// `compute(law, ...)` with a CallBooks for tavro_calc_X and the handle's
// LawBooks for tavro_law_calc_X, one order of checks for both.
//
// Both are generated from the list (TAVRO_LAW_DOCUMENTS): a document added
// there has its book in each, opened by its loader's load_<name>_book, and
// its lookup <name>(date, ...), which takes what else that loader takes to
// choose what it copies (the withholding category, the stamp tax document).

#include <optional>
#include <utility>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/income_tax/loader.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/law_book.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/real_estate/loader.hpp"
#include "registry/retirement_income/loader.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/stamp_tax/loader.hpp"
#include "registry/withholding_tax/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace tavro::registry {

// The book a loader's core::Result<LawBook<Params>> holds.
template <class Opened>
using OpenedBook = typename Opened::value_type;

// The book load_<name>_book opens.
#define TAVRO_BOOK_OF(name) OpenedBook<decltype(load_##name##_book(BookRequest{}))>

// Every document checked and converted once, every period: what a law handle
// holds. Each lookup answers for a date exactly what a call's book of that
// date answers, without reading the document again; what else a lookup is
// given (a category, a document code) only chooses what a call's book
// copies, and every one is here.
class LawBooks {
 public:
#define TAVRO_LOOKUP(name)                                                        \
  template <class... Only>                                                        \
  requires requires(Only... only) { load_##name##_book(BookRequest{}, only...); } \
  [[nodiscard]] auto name(core::LegalDate date, Only... /*only*/) const noexcept { return name##_.at(date); }
  TAVRO_LAW_DOCUMENTS(TAVRO_LOOKUP)
#undef TAVRO_LOOKUP

 private:
  friend core::Result<LawBooks> open_law_books();
  LawBooks() = default;

#define TAVRO_MEMBER(name) TAVRO_BOOK_OF(name) name##_;
  TAVRO_LAW_DOCUMENTS(TAVRO_MEMBER)
#undef TAVRO_MEMBER
};

// Parses every built-in document once, runs every check a call's book runs
// and converts every period. The documents are opened in the order of the
// list, and the first fault of the first faulty one is the answer, with the
// text a call that reads that document would give (the brokerage fee's own
// document before the consumption tax document it reads again to join; the
// payroll index before the table documents of its periods, in order).
[[nodiscard]] core::Result<LawBooks> open_law_books();

// The books of one call, of its date: each document's book is opened when
// the call first looks it up, holds only the period in force on the date
// (only the category or document asked for, where the lookup names one), and
// lives until the call ends, since the call's result borrows its labels from
// it. A lookup answers the book's fault, if opening it failed, with the text
// a handle's lookup or opening would give. Nothing outlives the call.
class CallBooks {
 public:
  // Given a body, not defaulted: with a defaulted constructor GCC clears the
  // whole object (an empty optional for every document's book, some 8 KB
  // with the payroll tables') before constructing it, on every call.
  CallBooks() noexcept {}  // NOLINT(modernize-use-equals-default)
  CallBooks(const CallBooks&) = delete;
  CallBooks& operator=(const CallBooks&) = delete;

#define TAVRO_LOOKUP(name)                                                                 \
  template <class... Only>                                                                 \
  [[nodiscard]] auto name(core::LegalDate date, Only... only) {                            \
    return look_up(name##_, load_##name##_book(BookRequest{.date = date}, only...), date); \
  }
  TAVRO_LAW_DOCUMENTS(TAVRO_LOOKUP)
#undef TAVRO_LOOKUP

 private:
  template <class Params>
  static core::Result<const Params*> look_up(std::optional<LawBook<Params>>& slot,
                                             core::Result<LawBook<Params>> opened,
                                             const core::LegalDate& date) {
    if (!opened) {
      return core::fail(std::move(opened));
    }
    const Lookup<Params> found = slot.emplace(std::move(*opened)).at(date);
    if (!found) {
      return core::fail(found.error());  // not met: a book of a date answers it
    }
    return *found;
  }

#define TAVRO_MEMBER(name) std::optional<TAVRO_BOOK_OF(name)> name##_;
  TAVRO_LAW_DOCUMENTS(TAVRO_MEMBER)
#undef TAVRO_MEMBER
};

#undef TAVRO_BOOK_OF

}  // namespace tavro::registry
