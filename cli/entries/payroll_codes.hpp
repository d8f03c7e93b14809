#pragma once

// The names of the payroll entries' codes, for people (the JSON keeps the codes).

#include <cstdint>
#include <string_view>

#include <tavro.h>

namespace tavro::cli {

[[nodiscard]] constexpr std::string_view payroll_column_name(std::uint32_t column) {
  switch (column) {
    case TAVRO_PAYROLL_COLUMN_KO:
      return "甲欄";
    case TAVRO_PAYROLL_COLUMN_OTSU:
      return "乙欄";
    default:
      return {};
  }
}

[[nodiscard]] constexpr std::string_view payroll_method_name(std::uint32_t method) {
  switch (method) {
    case TAVRO_PAYROLL_METHOD_TABLE:
      return "月額表";
    case TAVRO_PAYROLL_METHOD_ELECTRONIC:
      return "電算機計算の特例";
    default:
      return {};
  }
}

}  // namespace tavro::cli
