#include "registry/stamp_tax/documents.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/stamp_tax/loader.hpp"

namespace tavro::registry {

namespace {

using core::StampTaxDocumentCode;
using stamp_tax::StampTaxBracketEntry;
using stamp_tax::StampTaxDocumentParamsEntry;

// Builds the error only once a fault is found: nothing is formatted while a
// sound document loads.
std::unexpected<core::TavroError> report(std::string_view field, std::string reason) {
  return core::fail(registry_parse_error(core::invalid_stamp_tax_input(field, std::move(reason))));
}

std::unexpected<core::TavroError> report(const core::InputError& error) {
  return core::fail(registry_parse_error(error));
}

// The value of E whose text key is exactly `text`, the value `hint` tried
// first (a document lists its keys mostly in the vocabulary's order), or
// absent, when the caller asks the vocabulary itself for its error. Every
// call checks every document of its period, so this stays off the path that
// builds an error value for each lookup.
template <class E>
std::optional<E> find_key(std::string_view text, std::size_t hint = 0) noexcept {
  if (text.empty()) {
    return std::nullopt;  // no key is empty; an empty key marks the end of the vocabulary
  }
  if (core::text_key(static_cast<E>(hint)) == text) {
    return static_cast<E>(hint);
  }
  for (std::size_t i = 0;; ++i) {
    const std::string_view key = core::text_key(static_cast<E>(i));
    if (key.empty()) {
      return std::nullopt;
    }
    if (key == text) {
      return static_cast<E>(i);
    }
  }
}

std::optional<std::string> copy(const std::optional<std::string_view>& text) {
  if (!text) {
    return std::nullopt;
  }
  return std::string(*text);
}

std::vector<core::StampTaxBracket> copy_brackets(const json::List<StampTaxBracketEntry>& entries) {
  std::vector<core::StampTaxBracket> brackets;
  brackets.reserve(entries.size());
  for (const StampTaxBracketEntry& entry : entries) {
    brackets.push_back(core::StampTaxBracket{
        .label = std::string(entry.label),
        .amount_from = entry.amount_from,
        .amount_to_inclusive = entry.amount_to_inclusive,
        .tax_amount = entry.tax_amount,
    });
  }
  return brackets;
}

// Each bracket with an upper bound must be followed by one that starts the
// yen after it. Reads the brackets as the document gives them or as copied.
template <class Bracket>
core::Result<void> check_brackets(StampTaxDocumentCode code, std::span<const Bracket> brackets) {
  for (std::size_t i = 1; i < brackets.size(); ++i) {
    const Bracket& previous = brackets[i - 1];
    const Bracket& next = brackets[i];
    if (!previous.amount_to_inclusive) {
      continue;
    }
    const core::Amount previous_to = *previous.amount_to_inclusive;
    if (next.amount_from <= previous_to) {
      return report(core::text_key(code),
                    fmt::format("ブラケットが重複または未整列です: {} starts at {} after {}", next.label,
                                next.amount_from, previous_to));
    }
    // next.amount_from > previous_to here, so this cannot wrap.
    if (next.amount_from - 1 != previous_to) {
      return report(core::text_key(code),
                    fmt::format("ブラケットに空白があります: previous_to={}, next_from={}", previous_to,
                                next.amount_from));
    }
  }
  return {};
}

// The checks of one special rule: every required flag must be a flag key
// (all are read before any owner is looked at) owned by the document `code`,
// and its brackets must follow each other. Nothing is copied.
core::Result<void> check_special_rule(StampTaxDocumentCode code,
                                      const stamp_tax::StampTaxSpecialRuleEntry& entry) {
  // One pass: a flag of another document is reported only once every flag
  // has been read as a flag key.
  std::optional<core::StampTaxFlag> foreign;
  for (const std::string_view text : entry.required_flags) {
    const auto flag = find_key<core::StampTaxFlag>(text);
    if (!flag) {
      return report(core::stamp_tax_flag_from_str(text).error());
    }
    if (!foreign && core::owning_document(*flag) != code) {
      foreign = flag;
    }
  }
  if (foreign) {
    return report(core::text_key(code), fmt::format("特例ルール {} で許可されない flag {} を参照しています",
                                                    entry.code, core::text_key(*foreign)));
  }
  return check_brackets(code, std::span<const StampTaxBracketEntry>(entry.brackets));
}

core::StampTaxSpecialRule copy_special_rule(const stamp_tax::StampTaxSpecialRuleEntry& entry) {
  std::vector<core::StampTaxFlag> flags;
  flags.reserve(entry.required_flags.size());
  for (const std::string_view text : entry.required_flags) {
    flags.push_back(*find_key<core::StampTaxFlag>(text));
  }
  return core::StampTaxSpecialRule{
      .code = std::string(entry.code),
      .label = std::string(entry.label),
      .priority = entry.priority,
      .effective_from = copy(entry.effective_from),
      .effective_until = copy(entry.effective_until),
      .required_flags = std::move(flags),
      .tax_amount = entry.tax_amount,
      .rule_label = copy(entry.rule_label),
      .brackets = copy_brackets(entry.brackets),
      .no_amount_tax_amount = entry.no_amount_tax_amount,
      .no_amount_rule_label = copy(entry.no_amount_rule_label),
  };
}

struct DocumentModes {
  core::StampTaxChargeMode charge_mode;
  core::StampTaxAmountUsage amount_usage;
};

// The checks of one document, in the order its faults are reported: the
// charge mode and amount usage keys, the brackets, the special rules, then
// whether the charge mode and the amount usage fit the amounts given.
// Nothing is copied: a period's every document is checked, but a call needs
// only one of them.
core::Result<DocumentModes> check_document(StampTaxDocumentCode code,
                                           const StampTaxDocumentParamsEntry& entry) {
  const auto charge_mode = find_key<core::StampTaxChargeMode>(entry.charge_mode);
  if (!charge_mode) {
    return report(core::stamp_tax_charge_mode_from_str(entry.charge_mode).error());
  }
  const auto amount_usage = find_key<core::StampTaxAmountUsage>(entry.amount_usage);
  if (!amount_usage) {
    return report(core::stamp_tax_amount_usage_from_str(entry.amount_usage).error());
  }
  if (auto valid = check_brackets(code, std::span<const StampTaxBracketEntry>(entry.brackets)); !valid) {
    return core::fail(std::move(valid));
  }
  for (const auto& rule_entry : entry.special_rules) {
    if (auto valid = check_special_rule(code, rule_entry); !valid) {
      return core::fail(std::move(valid));
    }
  }

  const std::string_view key = core::text_key(code);
  if (*charge_mode == core::StampTaxChargeMode::AmountBrackets) {
    if (entry.brackets.empty()) {
      return report(key, "amount_brackets には brackets が必要です");
    }
    if (entry.base_tax_amount) {
      return report(key, "amount_brackets に base_tax_amount は指定できません");
    }
  } else {
    if (!entry.base_tax_amount) {
      return report(key, "固定税額文書には base_tax_amount が必要です");
    }
    if (!entry.brackets.empty()) {
      return report(key, "固定税額文書の base brackets は空である必要があります");
    }
  }
  if (*amount_usage == core::StampTaxAmountUsage::Unsupported && entry.no_amount_tax_amount) {
    return report(key, "amount_usage=unsupported では no_amount_tax_amount を指定できません");
  }
  return DocumentModes{*charge_mode, *amount_usage};
}

// A checked document as the calculator reads it.
core::StampTaxDocumentParams copy_document(StampTaxDocumentCode code,
                                           const StampTaxDocumentParamsEntry& entry, DocumentModes modes) {
  std::vector<core::StampTaxSpecialRule> special_rules;
  special_rules.reserve(entry.special_rules.size());
  for (const auto& rule_entry : entry.special_rules) {
    special_rules.push_back(copy_special_rule(rule_entry));
  }
  return core::StampTaxDocumentParams{
      .code = code,
      .label = std::string(entry.label),
      .citation = {std::string(entry.citation.law_name), std::string(entry.citation.article)},
      .charge_mode = modes.charge_mode,
      .amount_usage = modes.amount_usage,
      .base_rule_label = std::string(entry.base_rule_label),
      .base_tax_amount = entry.base_tax_amount,
      .brackets = copy_brackets(entry.brackets),
      .no_amount_tax_amount = entry.no_amount_tax_amount,
      .no_amount_rule_label = copy(entry.no_amount_rule_label),
      .special_rules = std::move(special_rules),
  };
}

}  // namespace

namespace {

using Member = std::pair<std::string_view, StampTaxDocumentParamsEntry>;

// The documents checked in the order their faults are reported, the first
// fault found returned.
core::Result<core::StampTaxParams> convert_in_key_order(std::span<const Member> members,
                                                        std::optional<StampTaxDocumentCode> wanted) {
  // Keys in ascending byte order ("article10_..." before "article1_...",
  // since '0' sorts before '_'); of a key given twice only the later member
  // counts. The pointers run in document order, so ordering equal keys by
  // them keeps the later member last among its equals.
  std::vector<const Member*> order;
  order.reserve(members.size());
  for (const Member& member : members) {
    order.push_back(&member);
  }
  std::ranges::sort(order, [](const Member* a, const Member* b) {
    return a->first != b->first ? a->first < b->first : std::less<>{}(a, b);
  });

  core::StampTaxParams params;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size() && order[i + 1]->first == order[i]->first) {
      continue;
    }
    const auto& [key, entry] = *order[i];
    const auto code = core::stamp_tax_document_code_from_str(key);
    if (!code) {
      return report(code.error());
    }
    const auto modes = check_document(*code, entry);
    if (!modes) {
      return core::fail(modes.error());
    }
    if (!wanted || *wanted == *code) {
      params.documents.insert_or_assign(copy_document(*code, entry, *modes));
    }
  }
  return params;
}

}  // namespace

core::Result<core::StampTaxParams> convert_documents(const stamp_tax::StampTaxHistoryEntry& period,
                                                     std::optional<StampTaxDocumentCode> wanted) {
  const auto& members = period.params.documents.entries;
  if (members.empty()) {
    return report("documents", "印紙税文書コードが1件も定義されていません");
  }
  // A sound document, as every built-in one is: every key a document code,
  // every document passing its checks. Then the order of the checks decides
  // nothing, so they run by code, the later member of a key given twice in
  // its place, with no ordering of the keys. At the first key that is no
  // code or the first fault, the documents are gone through again in key
  // order, which finds the fault that order reports first.
  std::array<const Member*, core::kStampTaxDocumentCodeCount> latest{};
  std::size_t hint = 0;
  for (const Member& member : members) {
    const auto code = find_key<StampTaxDocumentCode>(member.first, hint);
    if (!code) {
      return convert_in_key_order(members, wanted);
    }
    const auto ordinal = static_cast<std::size_t>(*code);
    latest[ordinal] = &member;
    hint = ordinal + 1 < latest.size() ? ordinal + 1 : 0;
  }
  core::StampTaxParams params;
  for (std::size_t ordinal = 0; ordinal < latest.size(); ++ordinal) {
    if (latest[ordinal] == nullptr) {
      continue;
    }
    const auto code = static_cast<StampTaxDocumentCode>(ordinal);
    const StampTaxDocumentParamsEntry& entry = latest[ordinal]->second;
    const auto modes = check_document(code, entry);
    if (!modes) {
      return convert_in_key_order(members, wanted);
    }
    if (!wanted || *wanted == code) {
      params.documents.insert_or_assign(copy_document(code, entry, *modes));
    }
  }
  return params;
}

core::TavroError registry_parse_error(const core::InputError& error) {
  return parse_error(stamp_tax_document().path, error.render());
}

core::Result<void> validate_brackets(StampTaxDocumentCode code,
                                     std::span<const core::StampTaxBracket> brackets) {
  return check_brackets(code, brackets);
}

core::Result<core::StampTaxSpecialRule> to_special_rule(StampTaxDocumentCode code,
                                                        const stamp_tax::StampTaxSpecialRuleEntry& entry) {
  if (auto valid = check_special_rule(code, entry); !valid) {
    return core::fail(std::move(valid));
  }
  return copy_special_rule(entry);
}

}  // namespace tavro::registry
