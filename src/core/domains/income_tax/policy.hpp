#pragma once

#include <cstdint>
#include <string_view>

#include "core/domains/income_tax/context.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The decisions the law leaves to whoever applies it: whether the special
// reconstruction income tax is levied and how each product is rounded.
class IncomeTaxPolicy {
 public:
  virtual ~IncomeTaxPolicy() = default;

  [[nodiscard]] virtual std::string_view describe() const = 0;
  [[nodiscard]] virtual bool should_apply_reconstruction_tax(const LegalDate& date,
                                                             const IncomeTaxFlags& flags) const = 0;
  [[nodiscard]] virtual RoundingStrategy bracket_rounding() const = 0;
  [[nodiscard]] virtual RoundingStrategy reconstruction_rounding() const = 0;
};

// The reconstruction tax when the caller asks for it and the year lies in
// the years of the levy, 2013 to 2037 (the years stored in the law data are
// not consulted); fractions of a yen dropped everywhere. Its answers are
// inline, so a calculation that borrows it where its type is known asks
// nothing at run time.
class StandardIncomeTaxPolicy final : public IncomeTaxPolicy {
 public:
  static constexpr std::uint16_t kReconstructionFirstYear = 2013;
  static constexpr std::uint16_t kReconstructionLastYear = 2037;

  [[nodiscard]] std::string_view describe() const override;
  [[nodiscard]] bool should_apply_reconstruction_tax(const LegalDate& date,
                                                     const IncomeTaxFlags& flags) const override {
    return flags.contains(IncomeTaxFlag::ApplyReconstructionTax) && date.year >= kReconstructionFirstYear &&
           date.year <= kReconstructionLastYear;
  }
  [[nodiscard]] RoundingStrategy bracket_rounding() const override { return RoundingStrategy::Floor; }
  [[nodiscard]] RoundingStrategy reconstruction_rounding() const override { return RoundingStrategy::Floor; }
};

}  // namespace tavro::core
