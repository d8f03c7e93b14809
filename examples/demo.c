/* A tour of the library through its C interface: a few calculations with
 * readable inputs, their breakdowns, and one error. */
#include <inttypes.h>
#include <stdio.h>

#include "tavro.h"

static void consumption_tax(const char* title, uint64_t amount, uint16_t year, uint8_t month, uint8_t day,
                            int32_t reduced) {
  TavroConsumptionTaxResult result;
  char error[256];
  printf("%s\n", title);
  printf("  消費税  amount=%" PRIu64 "  date=%04u-%02u-%02u  reduced=%d\n", amount, year, month, day,
         reduced);
  const int32_t status =
      tavro_calc_consumption_tax(amount, year, month, day, reduced, &result, error, (int32_t)sizeof error);
  if (status == 0) {
    printf("  rate %" PRIu64 "/%" PRIu64 "%s\n", result.applied_rate_numer, result.applied_rate_denom,
           result.is_reduced_rate ? " (軽減税率)" : "");
    printf("  tax %" PRIu64 " yen, total %" PRIu64 " yen\n\n", result.tax_amount, result.amount_with_tax);
  } else {
    printf("  status %d: %s\n\n", status, error);
  }
}

int main(void) {
  printf("tavro C interface version %u\n\n", tavro_c_ffi_version());
  consumption_tax("Standard rate today", 12345, 2024, 4, 1, 0);
  consumption_tax("Reduced rate (food and drink) today", 12345, 2024, 4, 1, 1);
  consumption_tax("Before the 2019 rise", 12345, 2019, 9, 30, 0);
  consumption_tax("Reduced rate asked before it existed (an error)", 12345, 2019, 9, 30, 1);
  return 0;
}
