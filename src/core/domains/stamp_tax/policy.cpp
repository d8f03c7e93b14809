/*
 * Picks the special rule that replaces a document's own tax. Each rule passes through date, flag
 * and tax filters, and the survivors compete on priority in a single pass.
 */
#include "core/domains/stamp_tax/policy.hpp"

#include <algorithm>

#include "core/types/date.hpp"

namespace tavro::core {

namespace {

// A fixed tax settles it whatever the amount. A stated amount, zero included, must fall in a
// bracket and never falls back to the no-amount tax. Presence is what counts, so a tax of 0 still
// qualifies.
bool yields_a_tax(const StampTaxSpecialRule& rule, const std::optional<Amount>& stated_amount) {
  if (rule.tax_amount) {
    return true;
  }
  if (stated_amount) {
    return std::ranges::any_of(
        rule.brackets, [&](const StampTaxBracket& bracket) { return bracket.covers(*stated_amount); });
  }
  return rule.no_amount_tax_amount.has_value();
}

}  // namespace

std::string_view StandardNtaPolicy::describe() const { return "StandardNtaPolicy"; }

const StampTaxSpecialRule* StandardNtaPolicy::select_special_rule(
    const StampTaxContext& context, const StampTaxDocumentParams& document) const {
  // `date` only views this buffer, so the buffer has to outlive the loop.
  char text[kMaxDateTextLength];
  const std::string_view date(text, write_date_text(context.date, text));

  const StampTaxSpecialRule* chosen = nullptr;
  for (const StampTaxSpecialRule& rule : document.special_rules) {
    // Dates compare as texts, byte by byte.
    if (rule.effective_from && date < std::string_view(*rule.effective_from)) {
      continue;
    }
    if (rule.effective_until && date > std::string_view(*rule.effective_until)) {
      continue;
    }
    // A rule that requires no flags passes this test.
    const bool flags_asserted = std::ranges::all_of(
        rule.required_flags, [&](StampTaxFlag flag) { return context.flags.contains(flag); });
    if (!flags_asserted || !yields_a_tax(rule, context.stated_amount)) {
      continue;
    }
    // Strictly lower: among equal priorities the first listed stays.
    if (chosen == nullptr || rule.priority < chosen->priority) {
      chosen = &rule;
    }
  }
  // Points into `document.special_rules`, so it is valid only while that vector is unchanged.
  return chosen;
}

}  // namespace tavro::core
