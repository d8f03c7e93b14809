/* Uses the installed tavro.h, built with the flags pkg-config gives. */
#include <stdio.h>
#include <string.h>

#include <tavro.h>

int main(void) {
  TavroConsumptionTaxResult tax;
  char error[256];
  if (tavro_c_ffi_version() != TAVRO_C_FFI_VERSION) {
    fprintf(stderr, "library %u, header %d\n", tavro_c_ffi_version(), TAVRO_C_FFI_VERSION);
    return 1;
  }
  if (tavro_calc_consumption_tax(12345, 2024, 4, 1, 1, &tax, error, (int32_t)sizeof error) != 0 ||
      tax.tax_amount != 987 || tax.amount_with_tax != 13332) {
    fprintf(stderr, "unexpected consumption tax\n");
    return 1;
  }
  if (tavro_calc_consumption_tax(1000, 2023, 2, 30, 0, &tax, error, (int32_t)sizeof error) != 1 ||
      strcmp(error, "無効な日付です: date=2023-02-30, reason=指定された月の日数を超えています: max_day=28") !=
          0) {
    fprintf(stderr, "unexpected error\n");
    return 1;
  }
  printf("pkg-config consumer: tax %llu\n", (unsigned long long)tax.tax_amount);
  return 0;
}
