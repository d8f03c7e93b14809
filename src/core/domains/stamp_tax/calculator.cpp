#include "core/domains/stamp_tax/calculator.hpp"

#include <fmt/format.h>

#include "core/domains/stamp_tax/policy.hpp"

namespace tavro::core {

namespace {

std::unexpected<TavroError> invalid_input(std::string_view field, std::string reason) {
  return fail(invalid_stamp_tax_input(field, std::move(reason)));
}

std::unexpected<TavroError> amount_required(const StampTaxDocumentParams& document) {
  return invalid_input("stated_amount",
                       fmt::format("{} には記載金額の指定が必要です", text_key(document.code)));
}

// The amount rules of the document and its flags, each flag in ascending
// ordinal order so that the one reported is always the same.
Result<void> check_inputs(const StampTaxContext& context, const StampTaxDocumentParams& document) {
  const std::string_view key = text_key(context.document_code);
  switch (document.amount_usage) {
    case StampTaxAmountUsage::Required:
      if (!context.stated_amount) {
        return amount_required(document);
      }
      break;
    case StampTaxAmountUsage::Unsupported:
      if (context.stated_amount) {
        return invalid_input("stated_amount", fmt::format("{} では記載金額を指定できません", key));
      }
      break;
    case StampTaxAmountUsage::Optional:
      break;
  }
  for (std::size_t i = 0; i < kStampTaxFlagCount; ++i) {
    const auto flag = static_cast<StampTaxFlag>(i);
    if (!context.flags.contains(flag)) {
      continue;
    }
    if (owning_document(flag) != context.document_code) {
      return invalid_input("flags", fmt::format("{} は {} には指定できません", text_key(flag), key));
    }
    // The small-deposit exemption depends on the amount deposited.
    if (flag == StampTaxFlag::Article8SmallDepositExempt && !context.stated_amount) {
      return invalid_input("stated_amount",
                           fmt::format("{} を指定する場合は記載金額が必要です", text_key(flag)));
    }
  }
  return {};
}

StampTaxResult make_result(StampTaxCharge charge, const StampTaxSpecialRule* rule) {
  StampTaxResult result;
  result.tax_amount = charge.tax_amount;
  result.rule_label = charge.label;
  result.breakdown.push_back(StampTaxStep{
      .rule_code = rule != nullptr ? std::string_view(rule->code) : std::string_view("base"),
      .label = result.rule_label,
      .tax_amount = charge.tax_amount,
  });
  if (rule != nullptr) {
    result.applied_special_rule_code = rule->code;
  }
  return result;
}

}  // namespace

Result<StampTaxCharge> resolve_amount_table(const std::optional<Amount>& stated_amount,
                                            std::span<const StampTaxBracket> brackets,
                                            const std::optional<Amount>& no_amount_tax_amount,
                                            const std::optional<std::string>& no_amount_rule_label,
                                            const StampTaxDocumentParams& document) {
  if (stated_amount) {
    for (const StampTaxBracket& bracket : brackets) {
      if (bracket.covers(*stated_amount)) {
        return StampTaxCharge{bracket.label, bracket.tax_amount};
      }
    }
    return not_applicable(fmt::format("{} の記載金額 {}円 に対応する税額区分が見つかりません",
                                      text_key(document.code), *stated_amount));
  }
  if (no_amount_tax_amount) {
    return StampTaxCharge{
        no_amount_rule_label ? std::string_view(*no_amount_rule_label) : kStampTaxNoAmountLabel,
        *no_amount_tax_amount};
  }
  return amount_required(document);
}

Result<StampTaxResult> calculate_stamp_tax(const StampTaxContext& context, const StampTaxParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  const StampTaxDocumentParams* document = params.documents.find(context.document_code);
  if (document == nullptr) {
    return invalid_input("document_code", fmt::format("対象文書コードのパラメータが存在しません: {}",
                                                      text_key(context.document_code)));
  }
  if (auto checked = check_inputs(context, *document); !checked) {
    return fail(std::move(checked));
  }

  const StampTaxSpecialRule* rule = context.policy->select_special_rule(context, *document);
  if (rule != nullptr) {
    if (rule->tax_amount) {
      const std::string& label = rule->rule_label ? *rule->rule_label : rule->label;
      return make_result(StampTaxCharge{label, *rule->tax_amount}, rule);
    }
    // Only a policy other than the standard one can pick a rule that
    // charges nothing.
    if (rule->brackets.empty() && !rule->no_amount_tax_amount) {
      return not_applicable(fmt::format("特例ルールの税額定義が不正です: {}", rule->code));
    }
    auto charge = resolve_amount_table(context.stated_amount, rule->brackets, rule->no_amount_tax_amount,
                                       rule->no_amount_rule_label, *document);
    if (!charge) {
      return fail(std::move(charge));
    }
    return make_result(*charge, rule);
  }

  if (document->charge_mode == StampTaxChargeMode::AmountBrackets) {
    auto charge =
        resolve_amount_table(context.stated_amount, document->brackets, document->no_amount_tax_amount,
                             document->no_amount_rule_label, *document);
    if (!charge) {
      return fail(std::move(charge));
    }
    return make_result(*charge, nullptr);
  }
  // Both fixed modes charge the base amount; a stated amount plays no part.
  if (!document->base_tax_amount) {
    return not_applicable(fmt::format("固定税額が未設定です: {}", text_key(context.document_code)));
  }
  return make_result(StampTaxCharge{document->base_rule_label, *document->base_tax_amount}, nullptr);
}

}  // namespace tavro::core
