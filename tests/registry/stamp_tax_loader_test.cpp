// The stamp tax loader on small edited documents, each breaking one thing,
// so that every report shows with the fault that causes it and in its order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/stamp_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "loader_test_support.hpp"
#include "registry/stamp_tax/loader.hpp"

namespace {

using namespace tavro::core;
using tavro::registry::load_stamp_tax_document_params_from_text;
using tavro::registry::load_stamp_tax_params_from_text;
using tavro::registry::registry_parse_error;
using tavro::registry::validate_brackets;

// Lies inside the period that one_period() builds, which starts on 2014-04-01 and has no end, so
// tests that don't care about dates can leave the date out of failure().
constexpr LegalDate kToday{2024, 4, 1};

// One member of the documents object, each value as JSON text; an empty
// text leaves the key out.
struct Doc {
  // Plain text, unlike the other members: json() adds the quotes and also builds the label from
  // it, so "article9" gives "label of article9". With just this set, the remaining defaults
  // describe a fixed document that loads.
  std::string key{};
  // The value holds its own JSON quotes, since json() copies it in as it stands. An edit must
  // therefore write R"("fixed")" and not "fixed", and can just as well write null or a number.
  std::string charge_mode = R"("fixed_per_document")";
  std::string amount_usage = R"("unsupported")";
  std::string base_tax_amount = "200";
  std::string brackets = "[]";
  std::string no_amount_tax_amount{};
  std::string no_amount_rule_label{};
  std::string special_rules = "[]";

  // Gives a bare member, key and object, without braces around it, because period() joins several
  // of them inside one documents object. Charge mode, amount usage, brackets and special rules are
  // written whatever they hold, so clearing one of those would break the JSON instead of dropping
  // the key.
  [[nodiscard]] std::string json() const {
    std::string out = "\"" + key + R"(": { "label": "label of )" + key +
                      R"(", "citation": { "law_name": "印紙税法", "article": "別表第一" }, "charge_mode": )" +
                      charge_mode + R"(, "amount_usage": )" + amount_usage + R"(, "base_rule_label": "base")";
    // An empty value and the text "null" are different inputs here: the first omits the key, the
    // second writes it with a JSON null. Tests use both to show that either counts as no value.
    auto optional = [&](std::string_view name, const std::string& value) {
      if (!value.empty()) {
        out += ", \"" + std::string(name) + "\": " + value;
      }
    };
    optional("base_tax_amount", base_tax_amount);
    out += R"(, "brackets": )" + brackets;
    optional("no_amount_tax_amount", no_amount_tax_amount);
    optional("no_amount_rule_label", no_amount_rule_label);
    return out + R"(, "special_rules": )" + special_rules + " }";
  }
};

// A document priced by an amount table.
Doc table_doc(std::string key, std::string brackets) {
  // Members not named here keep the defaults of a fixed document, so the lines below must replace
  // the ones that don't fit a table.
  Doc d{.key = std::move(key)};
  d.charge_mode = R"("amount_brackets")";
  d.amount_usage = R"("optional")";
  // A table document may not state a base amount, not even 0, so the default of 200 has to go or
  // every table document would fail.
  d.base_tax_amount = "";
  d.brackets = std::move(brackets);
  return d;
}

// The upper bound is JSON text so that it can be "null" for an open-ended bracket, while the lower
// bound is a number. bracket("high", 100001, "null", 400) covers 100001 and everything above it.
std::string bracket(std::string_view label, std::uint64_t from, std::string_view to, std::uint64_t tax) {
  return R"({ "label": ")" + std::string(label) + R"(", "amount_from": )" + std::to_string(from) +
         R"(, "amount_to_inclusive": )" + std::string(to) + R"(, "tax_amount": )" + std::to_string(tax) +
         " }";
}

// Items are joined exactly as given, so strings must already be quoted, as rule() does with its
// flags. No items give "[]", which serves as an empty bracket list and as an empty history.
std::string list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += (i == 0 ? "" : ", ") + items[i];
  }
  return out + "]";
}

// A special rule requiring `flags`; `rest` adds keys, and an empty bracket
// list stands in when it gives none (the key is required).
std::string rule(std::string_view code, const std::vector<std::string>& flags, std::string_view rest = "",
                 int priority = 1) {
  std::vector<std::string> quoted;
  for (const auto& f : flags) {
    quoted.push_back("\"" + f + "\"");
  }
  std::string more(rest);
  // This looks for the quoted key anywhere in the added text. A rule that brings its own brackets,
  // even an empty list, keeps them and gets no second key.
  if (more.find("\"brackets\"") == std::string::npos) {
    // The comma is put in just when other keys come before it. After this step the text is never
    // empty, which the ", " written in front of it below relies on.
    more += std::string(more.empty() ? "" : ", ") + R"("brackets": [])";
  }
  return R"({ "code": ")" + std::string(code) + R"(", "label": "rule", "priority": )" +
         std::to_string(priority) + R"(, "required_flags": )" + list(quoted) + ", " + more + " }";
}

// The start is quoted here, but the end is raw JSON text: pass "null" for an open end or
// R"("2014-03-31")" for a date. Documents stay in the order given and a repeated key is written
// twice, which the tests on order and on duplicates depend on.
std::string period(std::string_view from, std::string_view until, const std::vector<Doc>& docs) {
  std::string members;
  for (std::size_t i = 0; i < docs.size(); ++i) {
    members += (i == 0 ? "" : ", ") + docs[i].json();
  }
  return R"({ "effective_from": ")" + std::string(from) + R"(", "effective_until": )" + std::string(until) +
         R"(, "params": { "documents": { )" + members + " } } }";
}

// With no periods this still writes the history key, with an empty list, so the text passes the
// reader and the fault found is that no period covers the date.
std::string document(const std::vector<std::string>& periods) {
  return R"({ "domain": "stamp_tax", "history": )" + list(periods) + " }\n";
}

// The fixed start makes 2014-04-01 the first day covered and 2014-03-31 the last day that is not.
std::string one_period(const std::vector<Doc>& docs) {
  return document({period("2014-04-01", "null", docs)});
}

// Turns a load into one comparable string: the rendered error, or "(loaded)" when the text is
// accepted. Accepted and rejected cases can so share one table and one kind of check.
std::string failure(std::string_view text, LegalDate date = kToday) {
  return registry_test::failure(load_stamp_tax_params_from_text(text, date));
}

// The loader's report of a fault in the selected period.
std::string report(std::string_view field, std::string_view reason) {
  // Only field and reason vary. Overlaps, gaps and dates outside the history have messages of
  // their own, so tests of those spell out the whole text instead of calling this.
  return "JSONのパースに失敗しました: path=stamp_tax/stamp_tax.json, cause=印紙税入力が無効です: field=" +
         std::string(field) + ", reason=" + std::string(reason);
}

// A sound table: each bracket starts one above the end of the last, 9999 then 10000 and 100000
// then 100001, and the final one is open-ended. Tests use it where the brackets must not be the
// cause of a fault.
const std::string kTable = list({bracket("low", 0, "9999", 0), bracket("mid", 10000, "100000", 200),
                                 bracket("high", 100001, "null", 400)});

// Loads two documents that between them use both kinds of pricing, then compares the fields of
// each. The deposit certificate comes first in the text, but results are looked up by code, so the
// order doesn't matter here.
TEST(StampTaxLoaderTest, ConvertsEveryFieldOfASmallDocument) {
  Doc transfer = table_doc("article1_real_estate_transfer", kTable);
  transfer.no_amount_tax_amount = "200";
  transfer.special_rules = list({
      rule("reduced", {},
           R"("effective_from": "2014-4-1", "effective_until": "x", "brackets": [)" +
               bracket("r", 100001, "null", 100) + "]"),
      // A rule that charges nothing loads; only a calculation that picks it fails.
      rule("empty", {}),
  });
  // This one keeps the default base amount of 200, which a document charged per year needs just as
  // one charged per document does.
  Doc deposit{.key = "article8_deposit_certificate"};
  deposit.charge_mode = R"("fixed_per_year")";
  deposit.amount_usage = R"("optional")";
  // Zero rather than a larger number, so that a stated amount of 0 can be told from an amount left
  // out, which loads as nullopt.
  deposit.no_amount_tax_amount = "0";
  deposit.no_amount_rule_label = R"("none stated")";
  // The same flag is given twice on purpose: both entries must survive in the loaded rule. The tax
  // of 0 checks again that zero counts as a value.
  deposit.special_rules =
      list({rule("twice", {"article8_small_deposit_exempt", "article8_small_deposit_exempt"},
                 R"("tax_amount": 0, "rule_label": "rl", "no_amount_tax_amount": 5, "brackets": [])", 7)});
  // Documents a period leaves out are simply absent.
  const auto params = load_stamp_tax_params_from_text(one_period({deposit, transfer}), kToday);
  // Must be an ASSERT: the lines below dereference params, which holds no value if the load
  // failed.
  ASSERT_TRUE(params) << params.error().render();
  ASSERT_EQ(params->documents.size(), 2U);
  EXPECT_EQ(params->documents.find(StampTaxDocumentCode::Article5MergerOrSplit), nullptr);

  const StampTaxDocumentParams& t = *params->documents.find(StampTaxDocumentCode::Article1RealEstateTransfer);
  EXPECT_EQ(t.code, StampTaxDocumentCode::Article1RealEstateTransfer);
  EXPECT_EQ(t.label, "label of article1_real_estate_transfer");
  EXPECT_EQ(t.citation, (StampTaxCitation{"印紙税法", "別表第一"}));
  EXPECT_EQ(t.charge_mode, StampTaxChargeMode::AmountBrackets);
  EXPECT_EQ(t.amount_usage, StampTaxAmountUsage::Optional);
  EXPECT_EQ(t.base_rule_label, "base");
  // Absent because table_doc() clears the text and json() then omits the key.
  EXPECT_EQ(t.base_tax_amount, std::nullopt);
  EXPECT_EQ(t.brackets,
            (std::vector<StampTaxBracket>{
                {"low", 0, 9999, 0}, {"mid", 10000, 100000, 200}, {"high", 100001, std::nullopt, 400}}));
  EXPECT_EQ(t.no_amount_tax_amount, std::optional<Amount>(200));
  EXPECT_EQ(t.no_amount_rule_label, std::nullopt);
  ASSERT_EQ(t.special_rules.size(), 2U);
  // Rule dates are kept as written, never read as dates.
  EXPECT_EQ(t.special_rules[0].effective_from, std::optional<std::string>("2014-4-1"));
  EXPECT_EQ(t.special_rules[0].effective_until, std::optional<std::string>("x"));
  EXPECT_EQ(t.special_rules[0].brackets, (std::vector<StampTaxBracket>{{"r", 100001, std::nullopt, 100}}));
  // Comparing the whole rule also checks what isn't named: its flags and brackets must be empty
  // and its optional fields unset.
  EXPECT_EQ(t.special_rules[1], (StampTaxSpecialRule{.code = "empty", .label = "rule", .priority = 1}));

  const StampTaxDocumentParams& d = *params->documents.find(StampTaxDocumentCode::Article8DepositCertificate);
  EXPECT_EQ(d.charge_mode, StampTaxChargeMode::FixedPerYear);
  EXPECT_EQ(d.base_tax_amount, std::optional<Amount>(200));
  EXPECT_EQ(d.no_amount_tax_amount, std::optional<Amount>(0));
  EXPECT_EQ(d.no_amount_rule_label, std::optional<std::string>("none stated"));
  EXPECT_EQ(d.special_rules, (std::vector<StampTaxSpecialRule>{{
                                 .code = "twice",
                                 .label = "rule",
                                 .priority = 7,
                                 .required_flags = {StampTaxFlag::Article8SmallDepositExempt,
                                                    StampTaxFlag::Article8SmallDepositExempt},
                                 .tax_amount = 0,
                                 .rule_label = "rl",
                                 .no_amount_tax_amount = 5,
                             }}));
}

// Every case holds one document in one period, so the single message can come only from that
// document. The paired cases fix the order of checks: the charge mode's text, then the base
// brackets, then the special rules, then whether charge mode and amounts agree, and last whether
// the amount usage allows a no-amount tax. Moving a check in the loader changes which message
// those cases give.
TEST(StampTaxLoaderTest, ReportsEachFaultOfADocument) {
  struct Case {
    const char* name;
    Doc doc;
    std::string message;
  };
  // Takes the document by value and edits the copy, so the shared fixed and table documents stay
  // sound for the cases that follow.
  auto with = [](Doc d, auto edit) {
    edit(d);
    return d;
  };
  const Doc fixed{.key = "article5_merger_or_split"};
  const Doc table = table_doc("article1_real_estate_transfer", kTable);
  const Case cases[] = {
      {"unknown key", Doc{.key = "article21_lease"},
       report("document_code", "未知の印紙税文書コードです: article21_lease")},
      {"unknown charge mode", with(fixed, [](Doc& d) { d.charge_mode = R"("fixed")"; }),
       report("charge_mode", "未知の charge_mode です: fixed")},
      {"unknown amount usage", with(fixed, [](Doc& d) { d.amount_usage = R"("none")"; }),
       report("amount_usage", "未知の amount_usage です: none")},
      {"fixed without a base amount", with(fixed, [](Doc& d) { d.base_tax_amount = "null"; }),
       report("article5_merger_or_split", "固定税額文書には base_tax_amount が必要です")},
      {"fixed per year without a base amount",
       with(fixed, [](Doc& d) { d.charge_mode = R"("fixed_per_year")", d.base_tax_amount = ""; }),
       report("article5_merger_or_split", "固定税額文書には base_tax_amount が必要です")},
      {"fixed with brackets", with(fixed, [&](Doc& d) { d.brackets = kTable; }),
       report("article5_merger_or_split", "固定税額文書の base brackets は空である必要があります")},
      {"table without brackets", with(table, [](Doc& d) { d.brackets = "[]"; }),
       report("article1_real_estate_transfer", "amount_brackets には brackets が必要です")},
      {"table with a base amount", with(table, [](Doc& d) { d.base_tax_amount = "0"; }),
       report("article1_real_estate_transfer", "amount_brackets に base_tax_amount は指定できません")},
      {"no-amount tax where no amount may be stated",
       with(fixed, [](Doc& d) { d.no_amount_tax_amount = "0"; }),
       report("article5_merger_or_split",
              "amount_usage=unsupported では no_amount_tax_amount を指定できません")},
      // Each pair below shows which of two faults of one document comes first.
      {"missing base amount before brackets on a fixed document",
       with(fixed, [&](Doc& d) { d.base_tax_amount = "", d.brackets = kTable; }),
       report("article5_merger_or_split", "固定税額文書には base_tax_amount が必要です")},
      {"empty brackets before a base amount on a table document",
       with(table, [](Doc& d) { d.brackets = "[]", d.base_tax_amount = "1"; }),
       report("article1_real_estate_transfer", "amount_brackets には brackets が必要です")},
      {"charge mode before amount usage",
       with(fixed, [](Doc& d) { d.charge_mode = R"("x")", d.amount_usage = R"("y")"; }),
       report("charge_mode", "未知の charge_mode です: x")},
      {"unknown charge mode before a bracket fault",
       with(table,
            [](Doc& d) {
              d.charge_mode = R"("tiered")";
              // A gap: after an end of 10 the next bracket would have to start at 11, not 20. The
              // unknown charge mode must still be the one reported.
              d.brackets = list({bracket("a", 0, "10", 0), bracket("b", 20, "null", 1)});
            }),
       report("charge_mode", "未知の charge_mode です: tiered")},
      {"a bracket fault before a rule fault",
       with(table,
            [](Doc& d) {
              d.brackets = list({bracket("a", 0, "10", 0), bracket("b", 20, "null", 1)});
              // The second fault, an unknown flag, which must stay unreported because the base
              // brackets are checked first.
              d.special_rules = list({rule("r", {"no_such_flag"})});
            }),
       report("article1_real_estate_transfer", "ブラケットに空白があります: previous_to=10, next_from=20")},
      {"a rule fault before a charge mode inconsistency",
       with(fixed,
            [](Doc& d) {
              // Leaves a fixed document without its base amount. That is judged only after the
              // rules have been converted, so the flag below is reported instead.
              d.base_tax_amount = "";
              d.special_rules = list({rule("r", {"no_such_flag"})});
            }),
       report("flags", "未知の印紙税フラグです: no_such_flag")},
      {"charge mode inconsistency before amount usage inconsistency",
       with(fixed, [](Doc& d) { d.base_tax_amount = "", d.no_amount_tax_amount = "0"; }),
       report("article5_merger_or_split", "固定税額文書には base_tax_amount が必要です")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(one_period({c.doc})), c.message) << c.name;
  }

  // Accepted: no-amount tax given as null where none may be, or on an
  // optional fixed document.
  EXPECT_EQ(failure(one_period({with(fixed, [](Doc& d) { d.no_amount_tax_amount = "null"; })})), "(loaded)");
  // With optional usage the same amount of 0 that is refused under unsupported usage is allowed,
  // even though the document is priced at a fixed tax.
  EXPECT_EQ(failure(one_period({with(
                fixed, [](Doc& d) { d.amount_usage = R"("optional")", d.no_amount_tax_amount = "0"; })})),
            "(loaded)");
}

// Runs each list twice, once as the base brackets and once inside a special rule, since both must
// obey the same order and name the same field.
TEST(StampTaxLoaderTest, BracketsMustFollowEachOther) {
  struct Case {
    const char* name;
    std::string brackets;
    std::string reason;  // empty when the list is sound
  };
  // Upper bounds are inclusive, so a bracket must start exactly one above the previous end: after
  // 9999, 10000 is right, 10001 is a gap and 9999 an overlap. The largest 64-bit amount is the
  // edge case: adding one to it would wrap round to 0, yet a next start equal to it has to be
  // reported as an overlap.
  const Case cases[] = {
      {"gap", list({bracket("a", 0, "9999", 0), bracket("b", 10001, "null", 1)}),
       "ブラケットに空白があります: previous_to=9999, next_from=10001"},
      {"overlap", list({bracket("a", 0, "9999", 0), bracket("second", 9999, "null", 1)}),
       "ブラケットが重複または未整列です: second starts at 9999 after 9999"},
      {"out of order",
       list({bracket("a", 100, "199", 0), bracket("b", 200, "299", 1), bracket("c", 0, "99", 1)}),
       "ブラケットが重複または未整列です: c starts at 0 after 299"},
      {"the first fault in list order",
       list({bracket("a", 0, "9", 0), bracket("b", 11, "20", 1), bracket("c", 5, "null", 1)}),
       "ブラケットに空白があります: previous_to=9, next_from=11"},
      {"upper bound at the largest amount",
       list({bracket("a", 0, "18446744073709551615", 0), bracket("b", 18446744073709551615U, "null", 1)}),
       "ブラケットが重複または未整列です: b starts at 18446744073709551615 after 18446744073709551615"},
      // Not compared: whatever follows an open-ended bracket.
      {"after an open-ended bracket", list({bracket("a", 5, "null", 0), bracket("b", 0, "3", 1)}), ""},
      {"one bracket anywhere, closed", list({bracket("a", 7, "7", 0)}), ""},
  };
  for (const auto& c : cases) {
    const std::string expected = c.reason.empty() ? "(loaded)" : report("article1_transportation", c.reason);
    EXPECT_EQ(failure(one_period({table_doc("article1_transportation", c.brackets)})), expected) << c.name;
    // In a special rule the field is still the document's key.
    Doc with_rule = table_doc("article1_transportation", kTable);
    // The base table stays sound here, so a bracket fault can come only from the rule.
    with_rule.special_rules = list({rule("reduced", {}, R"("brackets": )" + c.brackets)});
    EXPECT_EQ(failure(one_period({with_rule})), expected) << c.name << " in a rule";
  }
  // An empty list is in order as far as this check goes. That a table document needs at least one
  // bracket is a separate check with its own message.
  EXPECT_TRUE(validate_brackets(StampTaxDocumentCode::Article1Transportation, {}).has_value());
}

// A flag has to pass two tests: its text must be a known key, and the document using it must own
// it. The cases show both and where they stand in the order of checks.
TEST(StampTaxLoaderTest, RuleFlagsMustBeKeysOwnedByTheDocument) {
  Doc bill = table_doc("article3_bill_amount_table", kTable);
  bill.special_rules =
      list({rule("article3_copy_or_transcript_exempt", {"article3_copy_or_transcript_exempt"}),
            rule("article3_copy_or_transcript_exempt", {"article4_specified_issuer_exempt"})});
  // Both rules have the same code, but the first uses a flag that belongs to this document and
  // passes. The message therefore names the flag of the second, which is a known key owned by
  // another document.
  EXPECT_EQ(failure(one_period({bill})),
            report("article3_bill_amount_table",
                   "特例ルール article3_copy_or_transcript_exempt で許可されない flag "
                   "article4_specified_issuer_exempt を参照しています"));
  // Every text is read before any owner is looked at.
  bill.special_rules =
      list({rule("r", {"article4_specified_issuer_exempt", "Article3_copy_or_transcript_exempt"})});
  // The unowned flag stands first in the list, yet the unknown one is reported. It differs from a
  // real key only in its capital A, so matching is case-sensitive.
  EXPECT_EQ(failure(one_period({bill})),
            report("flags", "未知の印紙税フラグです: Article3_copy_or_transcript_exempt"));
  // Owners are checked before the rule's brackets.
  bill.special_rules =
      list({rule("r", {"article6_notary_copy_exempt"},
                 R"("brackets": )" + list({bracket("a", 0, "1", 0), bracket("b", 5, "null", 0)}))});
  // The rule's brackets also have a gap, from 1 to 5, which would be reported if they were checked
  // first.
  EXPECT_EQ(failure(one_period({bill})),
            report("article3_bill_amount_table",
                   "特例ルール r で許可されない flag article6_notary_copy_exempt を参照しています"));
}

// With a fault in each of two documents, the one reported shows which was converted first.
TEST(StampTaxLoaderTest, DocumentsAreConvertedInByteOrderOfTheirKeys) {
  const Doc faulty_insurance{.key = "article10_insurance_certificate", .base_tax_amount = ""};
  Doc faulty_transfer = table_doc("article1_real_estate_transfer", "[]");
  const std::string insurance_fault =
      report("article10_insurance_certificate", "固定税額文書には base_tax_amount が必要です");
  // '0' sorts before '_', whatever the order in the text or the ordinals.
  EXPECT_EQ(failure(one_period({faulty_transfer, faulty_insurance})), insurance_fault);
  // The same two documents the other way round. An equal result shows that their place in the text
  // has no effect.
  EXPECT_EQ(failure(one_period({faulty_insurance, faulty_transfer})), insurance_fault);
  // An unknown key is met in the same order.
  EXPECT_EQ(failure(one_period({faulty_transfer, Doc{.key = "article0"}})),
            report("document_code", "未知の印紙税文書コードです: article0"));
  // The unknown key comes first in the text but sorts later, since '9' follows '1', so the table
  // document's fault is met before it.
  EXPECT_EQ(failure(one_period({Doc{.key = "article9"}, faulty_transfer})),
            report("article1_real_estate_transfer", "amount_brackets には brackets が必要です"));
}

// Covers repeated keys in the documents object alone. A repeated key at the top level of the text
// is refused by the reader instead.
TEST(StampTaxLoaderTest, OfAKeyGivenTwiceTheLaterCounts) {
  const Doc sound{.key = "article5_merger_or_split", .base_tax_amount = "40000"};
  const Doc other{.key = "article5_merger_or_split", .base_tax_amount = "50000"};
  const Doc faulty{.key = "article5_merger_or_split", .base_tax_amount = ""};

  const auto later = load_stamp_tax_params_from_text(
      one_period({sound, Doc{.key = "article9_transport_certificate"}, other}), kToday);
  ASSERT_TRUE(later) << later.error().render();
  // Three members with two distinct keys give two documents. The repeated ones are kept apart by
  // another document, so they needn't be neighbours.
  EXPECT_EQ(later->documents.size(), 2U);
  EXPECT_EQ(later->documents.find(StampTaxDocumentCode::Article5MergerOrSplit)->base_tax_amount,
            std::optional<Amount>(50000));
  // An earlier member that is overridden is never converted.
  EXPECT_EQ(failure(one_period({faulty, sound})), "(loaded)");
  // The later member replaces the earlier one whole: the base amount of 40000 is not carried over
  // to fill the one left out.
  EXPECT_EQ(failure(one_period({sound, faulty})),
            report("article5_merger_or_split", "固定税額文書には base_tax_amount が必要です"));
  // Still read by the JSON rules, like everything in the document.
  EXPECT_TRUE(failure(one_period({Doc{.key = "article5_merger_or_split", .base_tax_amount = "-1"}, sound}))
                  .starts_with("JSONのパースに失敗しました: path=stamp_tax/stamp_tax.json, cause="));
}

// A call loads only the document it asks for, yet every document of the
// period is still checked: the same first fault, or the same document.
TEST(StampTaxLoaderTest, LoadingOneDocumentChecksThemAll) {
  // The amount differs from the default of 200, so in the case that gives this key twice the two
  // members can be told apart.
  const Doc merger{.key = "article5_merger_or_split", .base_tax_amount = "40000"};
  Doc transfer = table_doc("article1_real_estate_transfer", kTable);
  transfer.special_rules =
      list({rule("reduced", {}, R"("brackets": [)" + bracket("r", 0, "null", 100) + "]")});
  Doc bad_flag = table_doc("article3_bill_amount_table", kTable);
  // A known flag that a different document owns. The key article3 sorts between the two documents
  // asked for below that have one, so the fault lies after one of them and before the other.
  bad_flag.special_rules = list({rule("r", {"article6_notary_copy_exempt"})});
  // Its key sorts before those of the documents asked for, so the loader meets this fault before
  // it reaches either.
  const Doc missing_amount{.key = "article10_insurance_certificate", .base_tax_amount = ""};
  const struct {
    const char* name;
    std::string text;
    std::string message;  // of both loads
  } cases[] = {
      {"sound", one_period({transfer, merger}), "(loaded)"},
      {"a fault in a document sorted after", one_period({merger, transfer, bad_flag}),
       report("article3_bill_amount_table",
              "特例ルール r で許可されない flag article6_notary_copy_exempt を参照しています")},
      {"a fault in a document sorted before", one_period({transfer, merger, missing_amount}),
       report("article10_insurance_certificate", "固定税額文書には base_tax_amount が必要です")},
      {"an unknown key", one_period({merger, Doc{.key = "article99"}, transfer}),
       report("document_code", "未知の印紙税文書コードです: article99")},
      {"the asked document given twice",
       one_period({Doc{.key = "article5_merger_or_split"}, transfer, merger}), "(loaded)"},
  };
  for (const auto& c : cases) {
    // The first two codes occur in the texts; the third is in none of them, so asking for it in a
    // sound text must give a successful load with no documents.
    for (const StampTaxDocumentCode code :
         {StampTaxDocumentCode::Article5MergerOrSplit, StampTaxDocumentCode::Article1RealEstateTransfer,
          StampTaxDocumentCode::Article7ContinuingTransactionBasic}) {
      // Names the case and the code in every failure below, which would otherwise not show which
      // pass of the two loops it came from.
      SCOPED_TRACE(std::string(c.name) + ", asking for " + std::string(text_key(code)));
      const auto whole = load_stamp_tax_params_from_text(c.text, kToday);
      const auto one = load_stamp_tax_document_params_from_text(c.text, kToday, code);
      EXPECT_EQ(registry_test::failure(whole), c.message);
      EXPECT_EQ(registry_test::failure(one), c.message);
      // Failed loads have had their messages compared above and hold no documents to look at.
      if (!whole || !one) {
        continue;
      }
      // Only the asked document, as the whole load has it; absent if the period leaves it out.
      const StampTaxDocumentParams* asked = whole->documents.find(code);
      // The whole load is the yardstick: one document if it has the code, none if it hasn't.
      EXPECT_EQ(one->documents.size(), asked == nullptr ? 0U : 1U);
      if (asked != nullptr) {
        // Stops before the next line can dereference a null pointer.
        ASSERT_NE(one->documents.find(code), nullptr);
        EXPECT_EQ(*one->documents.find(code), *asked);
      }
    }
  }
}

TEST(StampTaxLoaderTest, APeriodWithoutDocumentsIsAFault) {
  // The documents key is present but its object is empty. Leaving the key out is a different
  // fault, reported by the reader as a missing key.
  EXPECT_EQ(failure(one_period({})), report("documents", "印紙税文書コードが1件も定義されていません"));
}

TEST(StampTaxLoaderTest, PeriodsAreCheckedAndSelected) {
  // The three sets differ in what they reveal: a base amount of 200 or 30000 tells which period
  // was selected, and the unknown key shows whether a period's documents were converted at all.
  const std::vector<Doc> sound = {Doc{.key = "article5_merger_or_split"}};
  const std::vector<Doc> older = {Doc{.key = "article5_merger_or_split", .base_tax_amount = "30000"}};
  const std::vector<Doc> broken = {Doc{.key = "article21_lease"}};
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Ends are inclusive, so before a start of 2014-04-01 the one fitting end is 2014-03-31:
  // 2014-03-30 leaves a gap and 2014-04-01 overlaps. The first two cases give the later period
  // first, yet the report still has its start as from and the earlier period's end as until, so
  // neighbours are compared by start date and not by place in the text.
  const Case cases[] = {
      {"earlier period open-ended",
       document({period("2014-04-01", "null", sound), period("2010-01-01", "null", older)}),
       "法令データに適用期間の重複があります: domain=stamp_tax, from=2014-04-01, until=open-ended"},
      {"end after the next start",
       document({period("2014-04-01", "null", sound), period("2010-01-01", R"("2014-04-01")", older)}),
       "法令データに適用期間の重複があります: domain=stamp_tax, from=2014-04-01, until=2014-04-01"},
      {"gap", document({period("2010-01-01", R"("2014-03-30")", older), period("2014-04-01", "null", sound)}),
       "法令データに適用期間の空白があります: domain=stamp_tax, end=2014-03-30, next_start=2014-04-01"},
      {"end no date",
       document({period("2010-01-01", R"("2014-02-30")", older), period("2014-04-01", "null", sound)}),
       "日付の形式が不正です: domain=stamp_tax, value=2014-02-30"},
      // As text 2014-3-31 sorts after 2014-04-01: an overlap, not a bad date.
      {"end without zero padding",
       document({period("2010-01-01", R"("2014-3-31")", older), period("2014-04-01", "null", sound)}),
       "法令データに適用期間の重複があります: domain=stamp_tax, from=2014-04-01, until=2014-3-31"},
      {"no period", document({}), "指定した日付は法令の適用期間外です: date=2024-04-01"},
      {"a single period", one_period(sound), "(loaded)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), c.message) << c.name;
  }
  // One day before the only period starts. A single period passes the checks between periods, so
  // the date itself is what fails.
  EXPECT_EQ(failure(one_period(sound), {2014, 3, 31}), "指定した日付は法令の適用期間外です: date=2014-03-31");

  // Selection runs in document order, and only the selected period's
  // documents are converted.
  const std::string two =
      document({period("2014-04-01", "null", sound), period("2010-01-01", R"("2014-03-31")", older)});
  const auto now = load_stamp_tax_params_from_text(two, kToday);
  // The last day of the older period, which must still select it because the end is inclusive.
  const auto then = load_stamp_tax_params_from_text(two, {2014, 3, 31});
  ASSERT_TRUE(now && then);
  EXPECT_EQ(now->documents.find(StampTaxDocumentCode::Article5MergerOrSplit)->base_tax_amount,
            std::optional<Amount>(200));
  EXPECT_EQ(then->documents.find(StampTaxDocumentCode::Article5MergerOrSplit)->base_tax_amount,
            std::optional<Amount>(30000));
  const std::string broken_before =
      document({period("2010-01-01", R"("2014-03-31")", broken), period("2014-04-01", "null", sound)});
  // The older period's unknown key does no harm while the date selects the newer one.
  EXPECT_EQ(failure(broken_before), "(loaded)");
  // A date in the older period selects it, and the same text now fails on that key.
  EXPECT_EQ(failure(broken_before, {2013, 1, 1}),
            report("document_code", "未知の印紙税文書コードです: article21_lease"));
}

TEST(StampTaxLoaderTest, FaultsOfFormAreTheReadersAndTheDateComesFirst) {
  const std::string prefix = "JSONのパースに失敗しました: path=stamp_tax/stamp_tax.json, cause=";
  Doc priority = table_doc("article1_transportation", kTable);
  // 70000 is above the 65535 a priority can hold. The rule also lacks the required brackets key,
  // but the priority is what gets reported.
  priority.special_rules = R"([{ "code": "r", "label": "l", "priority": 70000, "required_flags": [] }])";
  EXPECT_EQ(failure(one_period({priority})),
            prefix +
                "history[0].params.documents.article1_transportation.special_rules[0].priority: expected an "
                "integer from 0 to 65535, found 70000");
  // The amount is stored unsigned, so the reader refuses the sign and names the full path of the
  // value, before any stamp tax check is made.
  Doc negative{.key = "article5_merger_or_split", .base_tax_amount = "-200"};
  EXPECT_EQ(failure(one_period({negative})), prefix +
                                                 "history[0].params.documents.article5_merger_or_split.base_"
                                                 "tax_amount: expected an integer from 0 to "
                                                 "18446744073709551615, found a negative integer");
  EXPECT_EQ(
      failure(R"({ "domain": "stamp_tax", "history": [{ "effective_from": "2014-04-01", "params": {} }] })"),
      prefix + "missing key `documents` in history[0].params");
  EXPECT_EQ(failure(R"({ "domain": "stamp_tax", "domain": "x", "history": [] })"),
            prefix + "duplicate key `domain` in the document");
  // Nothing at all, a cut-off object, and valid JSON that isn't an object. Just the prefix and
  // some text after it are required, so the exact wording for these is left open.
  for (const std::string_view text : {"", "{", "[]"}) {
    const std::string message = failure(text);
    EXPECT_TRUE(message.starts_with(prefix) && message.size() > prefix.size()) << message;
  }
  // The date is checked before the document is read at all.
  EXPECT_EQ(failure("{", {2023, 2, 29}),
            "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28");
  // Ties report() to the function that builds the message: the same field and reason must render
  // to the same text without going through a load.
  EXPECT_EQ(registry_parse_error(InputError{InputError::InvalidStampTaxInput{"f", "r"}}).render(),
            report("f", "r"));
}

}  // namespace
