#pragma once

#include <string_view>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"

namespace tavro::core {

// The choice among a document's special rules, which the law leaves to
// whoever applies it.
class StampTaxPolicy {
 public:
  virtual ~StampTaxPolicy() = default;

  [[nodiscard]] virtual std::string_view describe() const = 0;
  // One of `document.special_rules`, or null when none applies.
  [[nodiscard]] virtual const StampTaxSpecialRule* select_special_rule(
      const StampTaxContext& context, const StampTaxDocumentParams& document) const = 0;
};

// The rules as the law document gives them: a rule applies on the dates of
// its own period (both limits inclusive), when every flag it requires is
// asserted, and only where it yields a tax for this document (a fixed tax, a
// bracket covering the stated amount, or a no-amount tax when none is
// stated). Of those that apply the lowest priority wins, and among equal
// priorities the first listed.
class StandardNtaPolicy final : public StampTaxPolicy {
 public:
  [[nodiscard]] std::string_view describe() const override;
  [[nodiscard]] const StampTaxSpecialRule* select_special_rule(
      const StampTaxContext& context, const StampTaxDocumentParams& document) const override;
};

}  // namespace tavro::core
