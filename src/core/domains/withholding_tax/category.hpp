#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

#include "core/error.hpp"

namespace tavro::core {

// The kinds of payment to an individual from which income tax is withheld.
// The values keep this order.
enum class WithholdingTaxCategory : std::uint8_t {
  ManuscriptAndLecture = 0,  // manuscript_and_lecture, C code 1
  ProfessionalFee = 1,       // professional_fee, C code 2
  ExclusiveContractFee = 2,  // exclusive_contract_fee, C code 3
};

inline constexpr std::array kWithholdingTaxCategories = {
    WithholdingTaxCategory::ManuscriptAndLecture,
    WithholdingTaxCategory::ProfessionalFee,
    WithholdingTaxCategory::ExclusiveContractFee,
};

// The category's text code (as in the law document) and its C code.
namespace withholding_tax_category {

[[nodiscard]] std::string_view text_code(WithholdingTaxCategory category) noexcept;
[[nodiscard]] std::uint32_t ffi_code(WithholdingTaxCategory category) noexcept;

// Exactly one of the three text codes, case-sensitive; anything else is an
// InvalidWithholdingInput on the field "category".
[[nodiscard]] std::expected<WithholdingTaxCategory, InputError> from_text(std::string_view text);

// 1, 2 or 3; anything else is an InvalidWithholdingInput on "category".
[[nodiscard]] std::expected<WithholdingTaxCategory, InputError> from_ffi_code(std::uint32_t code);

}  // namespace withholding_tax_category

}  // namespace tavro::core
