/*
 * Maps the charge modes and amount usages to their text keys and back. Each enum has a table in
 * ordinal order, and both parsers go through one template that differs only by enum, table and
 * field name.
 */
#include "core/domains/stamp_tax/params.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "core/vocabulary.hpp"

namespace tavro::core {

namespace {

// Indexed by ordinal.
constexpr std::array<std::string_view, 3> kChargeModeKeys = {"amount_brackets", "fixed_per_document",
                                                             "fixed_per_year"};
// Same type as the table above, so the compiler will not notice if the two are swapped in a call.
constexpr std::array<std::string_view, 3> kAmountUsageKeys = {"required", "optional", "unsupported"};

// Both vocabularies name the field in the reason of a failure.
template <class E, std::size_t N>
std::expected<E, InputError> find_key(const std::array<std::string_view, N>& keys, std::string_view text,
                                      std::string_view field) {
  // `E` cannot be deduced from the arguments and is named by the caller; it must be the enum whose
  // ordinals the table follows, because the position found becomes the value.
  if (const auto value = vocabulary::find_key<E>(keys, text)) {
    return *value;
  }
  return std::unexpected(invalid_stamp_tax_input(field, fmt::format("未知の {} です: {}", field, text)));
}

}  // namespace

std::string_view text_key(StampTaxChargeMode mode) noexcept {
  return vocabulary::key_of(kChargeModeKeys, mode);
}

std::string_view text_key(StampTaxAmountUsage usage) noexcept {
  return vocabulary::key_of(kAmountUsageKeys, usage);
}

std::expected<StampTaxChargeMode, InputError> stamp_tax_charge_mode_from_str(std::string_view text) {
  return find_key<StampTaxChargeMode>(kChargeModeKeys, text, "charge_mode");
}

std::expected<StampTaxAmountUsage, InputError> stamp_tax_amount_usage_from_str(std::string_view text) {
  return find_key<StampTaxAmountUsage>(kAmountUsageKeys, text, "amount_usage");
}

}  // namespace tavro::core
