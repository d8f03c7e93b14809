#include "core/error.hpp"

#include <fmt/format.h>

#include "core/escape.hpp"

namespace tavro::core {

namespace {

// The message table: one template per variant, filled in field order.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string render_input(const InputError& error) {
  using E = InputError;
  return std::visit(
      Overloaded{
          [](const E::InvalidDate& e) {
            return fmt::format("無効な日付です: date={}, reason={}", e.date, e.reason);
          },
          [](const E::DateOutOfRange& e) {
            return fmt::format("指定した日付は法令の適用期間外です: date={}", e.date);
          },
          [](const E::InvalidDeductionInput& e) {
            return fmt::format("所得控除の入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::InvalidWithholdingInput& e) {
            return fmt::format("源泉徴収入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::InvalidStampTaxInput& e) {
            return fmt::format("印紙税入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::ZeroDenominator&) { return std::string("分母にゼロが指定されました"); },
          [](const E::InvalidYearEndAdjustmentInput& e) {
            return fmt::format("年末調整の入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::NotAdjustable& e) {
            return fmt::format(
                "給与等の金額が上限を超えるため年末調整の対象外です: salary_amount={}, limit={}",
                e.salary_amount, e.limit_amount);
          },
          [](const E::InvalidInvoiceInput& e) {
            return fmt::format("請求書の入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::InvalidSocialInsuranceInput& e) {
            return fmt::format("社会保険料の入力が無効です: field={}, reason={}", e.field, e.reason);
          },
          [](const E::InvalidRetirementIncomeInput& e) {
            return fmt::format("退職所得の入力が無効です: field={}, reason={}", e.field, e.reason);
          },
      },
      error.kind);
}

std::string render_registry(const RegistryError& error) {
  using E = RegistryError;
  return std::visit(
      Overloaded{
          [](const E::PeriodOverlap& e) {
            return fmt::format("法令データに適用期間の重複があります: domain={}, from={}, until={}", e.domain,
                               e.from, e.until);
          },
          [](const E::PeriodGap& e) {
            return fmt::format("法令データに適用期間の空白があります: domain={}, end={}, next_start={}",
                               e.domain, e.end, e.next_start);
          },
          [](const E::ZeroDenominator& e) {
            return fmt::format("分母にゼロが含まれています: path={}", e.path);
          },
          [](const E::InvalidDateFormat& e) {
            return fmt::format("日付の形式が不正です: domain={}, value={}", e.domain, e.value);
          },
          [](const E::ParseError& e) {
            return fmt::format("JSONのパースに失敗しました: path={}, cause={}", e.path, e.cause);
          },
      },
      error.kind);
}

// A message is one line of text. The texts it quotes may come from an edited
// law document, whose strings can hold control characters (a line break, a
// NUL that would cut the text short for a C caller); each is written as a
// JSON string writes it. A text without them is returned unchanged.
std::string one_line(std::string text) {
  if (!needs_escaping(text, ControlEscapes::Json)) {
    return text;
  }
  std::string escaped;
  escaped.reserve(text.size() + 16);
  append_escaped(escaped, text, ControlEscapes::Json);
  return escaped;
}

}  // namespace

std::string InputError::render() const { return one_line(render_input(*this)); }

std::string RegistryError::render() const { return one_line(render_registry(*this)); }

std::string TavroError::render() const {
  return std::visit(
      Overloaded{
          [](const RegistryError& e) { return e.render(); },
          [](const InputError& e) { return e.render(); },
          [](const Overflow& e) {
            return one_line(fmt::format("計算中に整数オーバーフローが発生しました: step={}", e.step));
          },
          [](const PolicyNotApplicable& e) {
            return one_line(fmt::format("このコンテキストにポリシーを適用できません: {}", e.reason));
          },
          [](const InPart& e) { return one_line(fmt::format("{}: {}", e.part, e.message)); },
      },
      kind);
}

}  // namespace tavro::core
