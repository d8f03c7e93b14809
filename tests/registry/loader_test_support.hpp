#pragma once

// What the loader tests share: rendering a load's outcome, editing a copy of a
// document, the shape of a built-in text, and trying a faulty document on a
// sweep of dates.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace registry_test {

// The rendered error of a load, or a marker that it loaded.
template <class T>
std::string failure(const tavro::core::Result<T>& result) {
  return result ? std::string("(loaded)") : result.error().render();
}

// The same for a law handle's lookup.
template <class Params>
std::string failure(const tavro::registry::Lookup<Params>& lookup) {
  return lookup ? std::string("(loaded)") : lookup.error().render();
}

// Where an edit applies: the `occurrence`-th place (from 0) of the text to
// replace, counted from the first place of `after` (from the start of the
// document when `after` is empty).
struct Place {
  std::string_view after{};
  std::size_t occurrence = 0;
};

// `text` with `from` replaced by `to` at one place. A text to replace that is
// not there fails the test, so that no case passes on an unedited document.
inline std::string edit(std::string text, std::string_view from, std::string_view to, Place place = {}) {
  const std::size_t start = place.after.empty() ? 0 : text.find(place.after);
  std::size_t at = start == std::string::npos ? start : text.find(from, start);
  for (std::size_t n = 0; n < place.occurrence && at != std::string::npos; ++n) {
    at = text.find(from, at + from.size());
  }
  if (at == std::string::npos) {
    ADD_FAILURE() << "text to replace not found: " << from << " (occurrence " << place.occurrence << " after "
                  << place.after << ")";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// `text` with every place of `from` replaced by `to`; a replacement is not
// searched again. As with edit(), a text not there at all fails the test.
inline std::string edit_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "text to replace not found: " << from;
    return text;
  }
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    at = text.find(from, at + to.size());
  }
  return text;
}

// A built-in document is its exact text ending with exactly one newline.
inline void expect_one_final_newline(std::string_view text) {
  ASSERT_GE(text.size(), 2U);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text[text.size() - 2], '\n');
  EXPECT_NE(text[text.size() - 2], '\r');
}

// The message of a zero denominator at `path`, as a loader builds it.
inline std::string zero_denominator(std::string_view path) {
  return "分母にゼロが含まれています: path=" + std::string(path);
}

// A document edited to fail, and the message it must fail with.
struct TextCase {
  const char* label;
  std::string text;
  std::string message;
};

// Each case fails the same way on every one of `dates`, since a loader
// checks its document before it selects a period. `load` is the loader's
// text twin, called as load(text, date).
template <class Load>
void expect_for_every_date(Load load, const std::vector<tavro::core::LegalDate>& dates,
                           const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    for (const auto& date : dates) {
      EXPECT_EQ(failure(load(c.text, date)), c.message) << c.label << " on " << date.to_date_str();
    }
  }
}

}  // namespace registry_test
