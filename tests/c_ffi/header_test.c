/* The public header as a C11 caller sees it: it compiles without extensions,
 * its records have the layout the platform ABI gives their field lists, and
 * the functions link and answer. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "tavro.h"

_Static_assert(TAVRO_C_FFI_VERSION == 4, "interface version");

_Static_assert(offsetof(TavroConsumptionTaxResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, amount_with_tax) == 8, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, amount_without_tax) == 16, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, applied_rate_numer) == 24, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, applied_rate_denom) == 32, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, is_reduced_rate) == 40, "layout");
_Static_assert(sizeof(TavroConsumptionTaxResult) == 48, "layout");

static int failures = 0;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  TavroConsumptionTaxResult result;
  char error[128];

  check(tavro_c_ffi_version() == TAVRO_C_FFI_VERSION, "the loaded library matches the header");

  check(tavro_calc_consumption_tax(1000, 2024, 1, 1, 1, &result, error, (int32_t)sizeof error) == 0,
        "status 0");
  check(result.tax_amount == 80 && result.amount_with_tax == 1080 && result.amount_without_tax == 1000 &&
            result.applied_rate_numer == 8 && result.applied_rate_denom == 100 && result.is_reduced_rate == 1,
        "reduced-rate record");

  check(tavro_calc_consumption_tax(1000, 2024, 1, 1, 0, NULL, error, (int32_t)sizeof error) == -1,
        "null result");
  check(
      tavro_calc_consumption_tax(1000, 2023, 2, 30, 0, &result, error, (int32_t)sizeof error) == 1 &&
          strcmp(error,
                 "無効な日付です: date=2023-02-30, reason=指定された月の日数を超えています: max_day=28") == 0,
      "invalid date text");

  if (failures == 0) {
    printf("C header test: all checks passed\n");
  }
  return failures == 0 ? 0 : 1;
}
