#pragma once

#include <span>
#include <string_view>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"
#include "registry/stamp_tax/schema.hpp"

namespace tavro::registry {

// The stamp tax parameters in force on `date`, from the built-in document:
// every kind of document the period defines, with its amount table or fixed
// amount and its special rules. A date no period covers is DateOutOfRange.
// A fault in the selected period (an unknown key, brackets out of order, a
// flag on a document that does not own it, a charge mode that does not fit
// the amounts given) is a ParseError of the document whose cause is the
// InvalidStampTaxInput describing it.
[[nodiscard]] core::Result<core::StampTaxParams> load_stamp_tax_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::StampTaxParams> load_stamp_tax_params_from_text(std::string_view json,
                                                                                 core::LegalDate date);

// What a call needs: the same load, every check of the period run on every
// kind of document and the same first fault reported, but only the document
// `code` copied into the parameters (absent if the period leaves it out).
[[nodiscard]] core::Result<core::StampTaxParams> load_stamp_tax_document_params(
    core::LegalDate date, core::StampTaxDocumentCode code);
[[nodiscard]] core::Result<core::StampTaxParams> load_stamp_tax_document_params_from_text(
    std::string_view json, core::LegalDate date, core::StampTaxDocumentCode code);

// Converts one special rule of the document `code`: every required flag must
// be a flag key (all are read before any owner is looked at) owned by that
// document, and its brackets must follow each other.
[[nodiscard]] core::Result<core::StampTaxSpecialRule> to_special_rule(
    core::StampTaxDocumentCode code, const stamp_tax::StampTaxSpecialRuleEntry& entry);

// Each bracket with an upper bound must be followed by one that starts the
// yen after it: not at or below it (overlap or disorder), not later (gap).
// A bracket after an open-ended one is not compared.
[[nodiscard]] core::Result<void> validate_brackets(core::StampTaxDocumentCode code,
                                                   std::span<const core::StampTaxBracket> brackets);

// A fault of the selected period as the loader reports it: a ParseError of
// stamp_tax/stamp_tax.json whose cause is the rendered `error`.
[[nodiscard]] core::TavroError registry_parse_error(const core::InputError& error);

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle; the first fault a load could meet ends it.
[[nodiscard]] core::Result<LawBook<core::StampTaxParams>> load_stamp_tax_book();

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::StampTaxParams>> load_stamp_tax_book_from_text(
    std::string_view json);

}  // namespace tavro::registry
