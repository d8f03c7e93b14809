#include "core/domains/stamp_tax/params.hpp"

#include <array>

#include <fmt/format.h>

namespace tavro::core {

namespace {

// Indexed by ordinal.
constexpr std::array<std::string_view, 3> kChargeModeKeys = {"amount_brackets", "fixed_per_document",
                                                             "fixed_per_year"};
constexpr std::array<std::string_view, 3> kAmountUsageKeys = {"required", "optional", "unsupported"};

template <class E, std::size_t N>
std::expected<E, InputError> find_key(const std::array<std::string_view, N>& keys, std::string_view text,
                                      std::string_view field) {
  for (std::size_t i = 0; i < N; ++i) {
    if (keys[i] == text) {
      return static_cast<E>(i);
    }
  }
  return std::unexpected(InputError{
      InputError::InvalidStampTaxInput{std::string(field), fmt::format("未知の {} です: {}", field, text)}});
}

}  // namespace

std::string_view text_key(StampTaxChargeMode mode) noexcept {
  return kChargeModeKeys[static_cast<std::size_t>(mode)];
}

std::string_view text_key(StampTaxAmountUsage usage) noexcept {
  return kAmountUsageKeys[static_cast<std::size_t>(usage)];
}

std::expected<StampTaxChargeMode, InputError> stamp_tax_charge_mode_from_str(std::string_view text) {
  return find_key<StampTaxChargeMode>(kChargeModeKeys, text, "charge_mode");
}

std::expected<StampTaxAmountUsage, InputError> stamp_tax_amount_usage_from_str(std::string_view text) {
  return find_key<StampTaxAmountUsage>(kAmountUsageKeys, text, "amount_usage");
}

}  // namespace tavro::core
