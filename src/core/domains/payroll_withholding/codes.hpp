#pragma once

#include <cstdint>
#include <expected>

#include "core/error.hpp"

namespace tavro::core {

// The column of the monthly table a salary is taxed by: 甲 for an employee who
// filed the 扶養控除等申告書 with this payer, 乙 for anyone else. The values keep
// this order; their C codes are the ordinal plus one.
enum class PayrollColumn : std::uint8_t {
  Ko = 0,    // 甲欄, C code 1
  Otsu = 1,  // 乙欄, C code 2
};

// How a salary's tax is found: the monthly table itself, or the electronic
// computation rule that the law allows in its place for the 甲 column.
enum class PayrollMethod : std::uint8_t {
  Table = 0,       // 月額表, C code 1
  Electronic = 1,  // 電算機計算の特例, C code 2
};

// The most dependents a call may count (扶養親族等の数).
inline constexpr std::uint32_t kMaxPayrollDependents = 65535;

namespace payroll_codes {

[[nodiscard]] std::uint32_t ffi_code(PayrollColumn column) noexcept;
[[nodiscard]] std::uint32_t ffi_code(PayrollMethod method) noexcept;

// 1 or 2; anything else is an InvalidWithholdingInput on "column" or "method".
[[nodiscard]] std::expected<PayrollColumn, InputError> column_from_ffi_code(std::uint32_t code);
[[nodiscard]] std::expected<PayrollMethod, InputError> method_from_ffi_code(std::uint32_t code);

// What no date can make right: the electronic rule asked for the 乙 column
// (it exists for 甲 only), or more than kMaxPayrollDependents dependents.
[[nodiscard]] std::expected<void, InputError> check_salary_input(PayrollColumn column, PayrollMethod method,
                                                                 std::uint32_t dependents_count);
[[nodiscard]] std::expected<void, InputError> check_dependents(std::uint32_t dependents_count);

}  // namespace payroll_codes

}  // namespace tavro::core
