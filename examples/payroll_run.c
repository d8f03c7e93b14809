/* A small payroll run: employees in (a CSV), payslips out (a CSV), every
 * payslip through one law handle opened once.
 *
 *   payroll_run employees.csv > payslips.csv
 *
 * The input's columns: id, payday (YYYY-MM-DD), taxable and non-taxable pay,
 * the premium month collected (YYYY-MM; empty: none), the standard monthly
 * remuneration, the birth date, the 協会けんぽ prefecture, the employment
 * insurance industry (0: not insured), the dependents, the resident tax and
 * the other deductions of the month. */

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tavro.h"

enum { kColumns = 12 };

/* Splits `line` at its commas in place; answers the number of fields. */
static int split(char* line, char* fields[], int capacity) {
  int n = 0;
  char* at = line;
  line[strcspn(line, "\r\n")] = '\0';
  while (n < capacity) {
    fields[n++] = at;
    char* comma = strchr(at, ',');
    if (comma == NULL) {
      break;
    }
    *comma = '\0';
    at = comma + 1;
  }
  return n;
}

static uint64_t number(const char* text) { return strtoull(text, NULL, 10); }

/* YYYY-MM-DD or YYYY-MM (day 0); an empty text is all 0. */
static void date(const char* text, uint16_t* year, uint8_t* month, uint8_t* day) {
  unsigned y = 0, m = 0, d = 0;
  if (*text != '\0' && sscanf(text, "%u-%u-%u", &y, &m, &d) < 2) {
    y = m = d = 0;
  }
  *year = (uint16_t)y;
  *month = (uint8_t)m;
  if (day != NULL) {
    *day = (uint8_t)d;
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s employees.csv\n", argv[0]);
    return 2;
  }
  FILE* in = fopen(argv[1], "r");
  if (in == NULL) {
    perror(argv[1]);
    return 2;
  }
  char error[256];
  TavroLaw* law = NULL;
  if (tavro_law_open(&law, error, (int32_t)sizeof error) != 0) {
    fprintf(stderr, "tavro: %s\n", error);
    fclose(in);
    return 1;
  }
  char line[1024];
  int status = 0;
  printf("id,gross_pay,health_insurance,pension_insurance,employment_insurance,income_tax,resident_tax,"
         "other_deduction,total_deduction,net_pay,employer_social_insurance,employer_cost\n");
  if (fgets(line, sizeof line, in) == NULL) { /* the header */
    line[0] = '\0';
  }
  while (fgets(line, sizeof line, in) != NULL) {
    char* f[kColumns];
    if (split(line, f, kColumns) != kColumns) {
      continue;
    }
    TavroPayslipInput input;
    memset(&input, 0, sizeof input);
    date(f[1], &input.year, &input.month, &input.day);
    input.column = TAVRO_PAYROLL_COLUMN_KO;
    input.method = TAVRO_PAYROLL_METHOD_TABLE;
    input.taxable_pay_amount = number(f[2]);
    input.non_taxable_pay_amount = number(f[3]);
    date(f[4], &input.premium_year, &input.premium_month, NULL);
    input.standard_monthly_remuneration = number(f[5]);
    date(f[6], &input.birth_year, &input.birth_month, &input.birth_day);
    input.insurer = TAVRO_HEALTH_INSURER_KYOKAI;
    input.prefecture = (uint32_t)number(f[7]);
    input.rounding = TAVRO_PREMIUM_ROUNDING_PAYROLL;
    input.employment_industry = (uint32_t)number(f[8]);
    input.dependents_count = (uint32_t)number(f[9]);
    input.resident_tax_amount = number(f[10]);
    input.other_deduction_amount = number(f[11]);
    TavroPayslipResult p;
    if (tavro_law_calc_payslip(law, &input, &p, error, (int32_t)sizeof error) != 0) {
      fprintf(stderr, "%s: %s\n", f[0], error);
      status = 1;
      continue;
    }
    printf("%s,%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64
           ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 "\n",
           f[0], p.gross_pay_amount, p.health_insurance_amount, p.pension_insurance_amount,
           p.employment_insurance_amount, p.income_tax_amount, p.resident_tax_amount, p.other_deduction_amount,
           p.total_deduction_amount, p.net_pay_amount, p.employer_social_insurance_amount, p.employer_cost_amount);
  }
  tavro_law_close(law);
  fclose(in);
  return status;
}
