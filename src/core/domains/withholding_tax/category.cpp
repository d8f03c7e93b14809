/*
 * Converts withholding tax categories to and from their text codes and C codes. One table in
 * ordinal order serves both directions, and failed lookups share an error helper.
 */
#include "core/domains/withholding_tax/category.hpp"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>

#include "core/vocabulary.hpp"

namespace tavro::core::withholding_tax_category {

namespace {

// Indexed by ordinal.
constexpr std::array<std::string_view, 3> kTextCodes = {
    "manuscript_and_lecture",
    "professional_fee",
    "exclusive_contract_fee",
};
// Adding a category to the list without adding its text here stops the build; the matching order
// is left to whoever edits the table.
static_assert(kTextCodes.size() == kWithholdingTaxCategories.size());

// Fixes the field name for both parsers, so they differ only in the reason, which quotes the
// rejected text or number.
std::unexpected<InputError> invalid_category(std::string reason) {
  return std::unexpected(InputError{InputError::InvalidWithholdingInput{"category", std::move(reason)}});
}

}  // namespace

std::string_view text_code(WithholdingTaxCategory category) noexcept {
  return vocabulary::key_of(kTextCodes, category);
}

std::uint32_t ffi_code(WithholdingTaxCategory category) noexcept { return vocabulary::c_code(category); }

std::expected<WithholdingTaxCategory, InputError> from_text(std::string_view text) {
  if (const auto category = vocabulary::find_key<WithholdingTaxCategory>(kTextCodes, text)) {
    return *category;
  }
  return invalid_category(fmt::format("未知のカテゴリです: {}", text));
}

// The code is the ordinal plus one, so 3 gives the last category, while 0 and 4 are rejected.
std::expected<WithholdingTaxCategory, InputError> from_ffi_code(std::uint32_t code) {
  if (const auto category = vocabulary::from_c_code<WithholdingTaxCategory>(kTextCodes, code)) {
    return *category;
  }
  return invalid_category(fmt::format("未知のカテゴリコードです: {}", code));
}

}  // namespace tavro::core::withholding_tax_category
