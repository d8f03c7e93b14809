#include "core/domains/withholding_tax/category.hpp"

#include <fmt/format.h>

#include <string>

namespace tavro::core::withholding_tax_category {

namespace {

std::unexpected<InputError> invalid_category(std::string reason) {
  return std::unexpected(InputError{InputError::InvalidWithholdingInput{"category", std::move(reason)}});
}

}  // namespace

std::string_view text_code(WithholdingTaxCategory category) noexcept {
  switch (category) {
    case WithholdingTaxCategory::ManuscriptAndLecture:
      return "manuscript_and_lecture";
    case WithholdingTaxCategory::ProfessionalFee:
      return "professional_fee";
    case WithholdingTaxCategory::ExclusiveContractFee:
      return "exclusive_contract_fee";
  }
  return {};
}

std::uint32_t ffi_code(WithholdingTaxCategory category) noexcept {
  return static_cast<std::uint32_t>(category) + 1;
}

std::expected<WithholdingTaxCategory, InputError> from_text(std::string_view text) {
  for (const WithholdingTaxCategory category : kWithholdingTaxCategories) {
    if (text == text_code(category)) {
      return category;
    }
  }
  return invalid_category(fmt::format("未知のカテゴリです: {}", text));
}

std::expected<WithholdingTaxCategory, InputError> from_ffi_code(std::uint32_t code) {
  for (const WithholdingTaxCategory category : kWithholdingTaxCategories) {
    if (code == ffi_code(category)) {
      return category;
    }
  }
  return invalid_category(fmt::format("未知のカテゴリコードです: {}", code));
}

}  // namespace tavro::core::withholding_tax_category
