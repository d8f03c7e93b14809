#pragma once

// A payslip is the entries it composes, run as they are: each part calls the
// part's own tavro_calc_* entry, or its twin on the caller's law handle, so
// that every figure and every refusal is exactly that entry's. A refusal is
// the payslip's, its message prefixed by the part's name.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "c_ffi/frame.hpp"
#include "core/error.hpp"
#include "tavro.h"

namespace tavro::c_ffi {

// Runs `entry` (no handle) or `twin` (on `handle`) on `input` into `output`.
template <class Input, class Output>
[[nodiscard]] core::Result<void> run_part(const TavroLaw* handle, std::string_view part,
                                          std::int32_t (*entry)(const Input*, Output*, char*, std::int32_t),
                                          std::int32_t (*twin)(const TavroLaw*, const Input*, Output*, char*,
                                                               std::int32_t),
                                          const Input& input, Output& output) {
  char message[1024];
  const std::int32_t status =
      handle == nullptr ? entry(&input, &output, message, static_cast<std::int32_t>(sizeof message))
                        : twin(handle, &input, &output, message, static_cast<std::int32_t>(sizeof message));
  if (status == 0) {
    return {};
  }
  // The arguments are the payslip's own and always usable: only a refusal (1)
  // comes back. Memory running out in a part is the payslip's own fault, and
  // is reported as any call's.
  if (std::string_view(message) == kOutOfMemory) {
    throw std::bad_alloc();
  }
  return core::fail(core::TavroError::InPart{std::string(part), std::string(message)});
}

// The insured's members, named alike in every record that holds them.
template <class To, class From>
void copy_insured(const From& from, To& to) noexcept {
  to.birth_year = from.birth_year;
  to.birth_month = from.birth_month;
  to.birth_day = from.birth_day;
  to.insurer = from.insurer;
  to.prefecture = from.prefecture;
  to.rounding = from.rounding;
  to.health_rate_numer = from.health_rate_numer;
  to.health_rate_denom = from.health_rate_denom;
  to.health_employee_rate_numer = from.health_employee_rate_numer;
  to.health_employee_rate_denom = from.health_employee_rate_denom;
  to.care_rate_numer = from.care_rate_numer;
  to.care_rate_denom = from.care_rate_denom;
  to.care_employee_rate_numer = from.care_employee_rate_numer;
  to.care_employee_rate_denom = from.care_employee_rate_denom;
}

}  // namespace tavro::c_ffi
