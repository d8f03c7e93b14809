#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <variant>

namespace tavro::core {

// Input the law cannot be applied to. The variants keep this order; each
// renders one fixed Japanese template (error.cpp holds them side by side).
struct InputError {
  struct InvalidDate {
    std::string date;
    std::string reason;
  };
  struct DateOutOfRange {
    std::string date;
  };
  struct InvalidDeductionInput {
    std::string field;
    std::string reason;
  };
  struct InvalidWithholdingInput {
    std::string field;
    std::string reason;
  };
  struct InvalidStampTaxInput {
    std::string field;
    std::string reason;
  };
  struct ZeroDenominator {};
  struct InvalidYearEndAdjustmentInput {
    std::string field;
    std::string reason;
  };
  // A salary the year-end adjustment does not settle (above 20 million yen):
  // the employee files a return instead.
  struct NotAdjustable {
    std::uint64_t salary_amount = 0;
    std::uint64_t limit_amount = 0;
  };
  struct InvalidInvoiceInput {
    std::string field;
    std::string reason;
  };
  struct InvalidSocialInsuranceInput {
    std::string field;
    std::string reason;
  };
  struct InvalidRetirementIncomeInput {
    std::string field;
    std::string reason;
  };

  std::variant<InvalidDate, DateOutOfRange, InvalidDeductionInput, InvalidWithholdingInput,
               InvalidStampTaxInput, ZeroDenominator, InvalidYearEndAdjustmentInput, NotAdjustable,
               InvalidInvoiceInput, InvalidSocialInsuranceInput, InvalidRetirementIncomeInput>
      kind;

  [[nodiscard]] std::string render() const;
};

// Law data that cannot be used.
struct RegistryError {
  struct PeriodOverlap {
    std::string domain;
    std::string from;
    std::string until;  // the earlier period's end, or "open-ended"
  };
  struct PeriodGap {
    std::string domain;
    std::string end;
    std::string next_start;
  };
  struct ZeroDenominator {
    std::string path;
  };
  struct InvalidDateFormat {
    std::string domain;
    std::string value;
  };
  struct ParseError {
    std::string path;
    std::string cause;
  };

  std::variant<PeriodOverlap, PeriodGap, ZeroDenominator, InvalidDateFormat, ParseError> kind;

  [[nodiscard]] std::string render() const;
};

// The error of every calculation and every loader. Registry and input errors
// are carried unchanged and render without any prefix of their own.
struct TavroError {
  struct Overflow {
    std::string step;  // the computation that left the 64-bit range
  };
  struct PolicyNotApplicable {
    std::string reason;
  };
  // The error of one part of a composed calculation (a payslip's premiums),
  // rendered after the part's name so that the caller knows which refused.
  struct InPart {
    std::string part;
    std::string message;  // the part's own error, rendered
  };

  std::variant<RegistryError, InputError, Overflow, PolicyNotApplicable, InPart> kind;

  TavroError(RegistryError error) : kind(std::move(error)) {}
  TavroError(InputError error) : kind(std::move(error)) {}
  TavroError(Overflow error) : kind(std::move(error)) {}
  TavroError(PolicyNotApplicable error) : kind(std::move(error)) {}
  TavroError(InPart error) : kind(std::move(error)) {}

  [[nodiscard]] std::string render() const;
};

// The result of every fallible operation: its value or the error that ended it.
template <class T>
using Result = std::expected<T, TavroError>;

// Shorthands for the failing branch of a Result-returning function.
[[nodiscard]] inline std::unexpected<TavroError> fail(TavroError error) {
  return std::unexpected(std::move(error));
}
[[nodiscard]] inline std::unexpected<TavroError> overflow(std::string step) {
  return std::unexpected(TavroError{TavroError::Overflow{std::move(step)}});
}
[[nodiscard]] inline std::unexpected<TavroError> not_applicable(std::string reason) {
  return std::unexpected(TavroError{TavroError::PolicyNotApplicable{std::move(reason)}});
}

// Passes the error of a failed step on unchanged, wrapped as a TavroError
// where it is an InputError or a RegistryError (a failed validate(), say):
// `if (!step) return fail(std::move(step));`. Only for a step that failed.
template <class T, class E>
[[nodiscard]] std::unexpected<TavroError> fail(std::expected<T, E>&& failed) {
  return fail(TavroError(std::move(failed).error()));
}

// The same for a failed step that builds its error by value only when asked
// (a law handle's lookup); an expected, whose error() is a reference, takes
// the overload above.
template <class Failed>
requires requires(const Failed& failed) {
  { failed.error() } -> std::same_as<TavroError>;
}
[[nodiscard]] std::unexpected<TavroError> fail(const Failed& failed) { return fail(failed.error()); }

}  // namespace tavro::core
