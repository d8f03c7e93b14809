#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/stamp_tax/context.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// How the tax of a kind of document is fixed. The two fixed modes charge
// alike: the document's base tax amount.
enum class StampTaxChargeMode : std::uint8_t {
  AmountBrackets = 0,    // looked up by the stated amount in a table of brackets
  FixedPerDocument = 1,  // a fixed tax per document
  FixedPerYear = 2,      // a fixed tax per year (passbooks and similar books)
};

// Whether the caller may or must state the amount written on the document.
enum class StampTaxAmountUsage : std::uint8_t {
  Required = 0,
  Optional = 1,
  Unsupported = 2,
};

[[nodiscard]] std::string_view text_key(StampTaxChargeMode mode) noexcept;
[[nodiscard]] std::string_view text_key(StampTaxAmountUsage usage) noexcept;

// Exact matches against the three keys of each; a failure is an
// InvalidStampTaxInput for "charge_mode" or "amount_usage".
[[nodiscard]] std::expected<StampTaxChargeMode, InputError> stamp_tax_charge_mode_from_str(
    std::string_view text);
[[nodiscard]] std::expected<StampTaxAmountUsage, InputError> stamp_tax_amount_usage_from_str(
    std::string_view text);

// Where the law fixes a document's tax; carried along, never used.
struct StampTaxCitation {
  std::string law_name{};
  std::string article{};

  friend bool operator==(const StampTaxCitation&, const StampTaxCitation&) = default;
};

// One row of an amount table: the tax of a document whose stated amount lies
// from `amount_from` to `amount_to_inclusive` (no upper bound when absent).
struct StampTaxBracket {
  std::string label{};
  Amount amount_from = 0;
  std::optional<Amount> amount_to_inclusive{};
  Amount tax_amount = 0;

  [[nodiscard]] bool covers(Amount amount) const noexcept {
    return amount_from <= amount && (!amount_to_inclusive || amount <= *amount_to_inclusive);
  }

  friend bool operator==(const StampTaxBracket&, const StampTaxBracket&) = default;
};

// A rule that replaces a document's own tax when it applies: a reduced
// table or an exemption asserted by flags. Its dates stay the texts of the
// law document and are only ever compared byte by byte.
struct StampTaxSpecialRule {
  std::string code{};  // reported as the applied special rule
  std::string label{};
  std::uint16_t priority = 0;  // lower wins
  std::optional<std::string> effective_from{};
  std::optional<std::string> effective_until{};
  std::vector<StampTaxFlag> required_flags{};  // document order; a repeat stays
  std::optional<Amount> tax_amount{};
  std::optional<std::string> rule_label{};
  std::vector<StampTaxBracket> brackets{};
  std::optional<Amount> no_amount_tax_amount{};
  std::optional<std::string> no_amount_rule_label{};

  friend bool operator==(const StampTaxSpecialRule&, const StampTaxSpecialRule&) = default;
};

// How one kind of document is charged in the period in force.
struct StampTaxDocumentParams {
  StampTaxDocumentCode code = StampTaxDocumentCode::Article1RealEstateTransfer;
  std::string label{};
  StampTaxCitation citation{};
  StampTaxChargeMode charge_mode = StampTaxChargeMode::AmountBrackets;
  StampTaxAmountUsage amount_usage = StampTaxAmountUsage::Optional;
  std::string base_rule_label{};
  std::optional<Amount> base_tax_amount{};  // the fixed modes' tax
  std::vector<StampTaxBracket> brackets{};  // the amount table, ascending
  std::optional<Amount> no_amount_tax_amount{};
  std::optional<std::string> no_amount_rule_label{};
  std::vector<StampTaxSpecialRule> special_rules{};

  friend bool operator==(const StampTaxDocumentParams&, const StampTaxDocumentParams&) = default;
};

// The documents a period defines, keyed and ordered by their code's ordinal.
// A kind of document the period leaves out is simply absent.
class StampTaxDocumentMap {
 public:
  [[nodiscard]] const StampTaxDocumentParams* find(StampTaxDocumentCode code) const noexcept {
    const auto& slot = slots_[static_cast<std::size_t>(code)];
    return slot ? &*slot : nullptr;
  }

  // Puts `document` under its own code, replacing what was there.
  void insert_or_assign(StampTaxDocumentParams document) {
    auto& slot = slots_[static_cast<std::size_t>(document.code)];
    if (!slot) {
      ++size_;
    }
    slot = std::move(document);
  }

  void erase(StampTaxDocumentCode code) noexcept {
    auto& slot = slots_[static_cast<std::size_t>(code)];
    if (slot) {
      --size_;
      slot.reset();
    }
  }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }

  // Calls f(document) for each document, lowest ordinal first.
  template <class F>
  void for_each(F&& f) const {
    for (const auto& slot : slots_) {
      if (slot) {
        f(*slot);
      }
    }
  }

 private:
  std::array<std::optional<StampTaxDocumentParams>, kStampTaxDocumentCodeCount> slots_;
  std::size_t size_ = 0;
};

// The stamp tax parameters of the period in force.
struct StampTaxParams {
  StampTaxDocumentMap documents{};
};

}  // namespace tavro::core
