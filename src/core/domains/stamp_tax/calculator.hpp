#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// The one line of a stamp tax breakdown.
struct StampTaxStep {
  std::string_view rule_code;  // the applied special rule's code, or "base"
  std::string_view label;
  Amount tax_amount = 0;
};

// Its texts borrow from the parameters (or are the fixed default label and
// "base"), so a result lives no longer than they do.
struct StampTaxResult {
  Amount tax_amount = 0;
  std::string_view rule_label;           // what was charged: a bracket, the fixed amount, a rule
  SmallList<StampTaxStep, 1> breakdown;  // always exactly one step
  std::optional<std::string_view> applied_special_rule_code;  // absent when the base rule charged
};

// What an amount table charges: a label and a tax. The label borrows from
// the table (or is the fixed default label), so it lives as long as they do.
struct StampTaxCharge {
  std::string_view label;
  Amount tax_amount = 0;
};

// The label used when no amount is stated and the table gives none.
inline constexpr std::string_view kStampTaxNoAmountLabel = "記載金額の記載のないもの";

// Looks a stated amount up in `brackets` (the first bracket that covers it),
// or, with no amount stated, charges the no-amount tax. `document` names the
// kind of document in the messages.
[[nodiscard]] Result<StampTaxCharge> resolve_amount_table(
    const std::optional<Amount>& stated_amount, std::span<const StampTaxBracket> brackets,
    const std::optional<Amount>& no_amount_tax_amount, const std::optional<std::string>& no_amount_rule_label,
    const StampTaxDocumentParams& document);

// The stamp tax of one taxable document (印紙税法 別表第一): the document's
// amount table or fixed amount, unless the policy picks one of its special
// rules (a reduced table, or an exemption the caller asserts by a flag).
// Checks first that an amount is stated where one must be and absent where
// none may be, and that every flag belongs to this kind of document.
[[nodiscard]] Result<StampTaxResult> calculate_stamp_tax(const StampTaxContext& context,
                                                         const StampTaxParams& params);

}  // namespace tavro::core
