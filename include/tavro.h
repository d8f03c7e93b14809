/*
 * tavro: amounts fixed by Japanese law, behind a C interface.
 *
 * Every calculation takes its facts as plain arguments (amounts in whole yen
 * as uint64_t, the calculation date as year, month and day, flags as int32_t
 * where any non-zero value means set), selects the law in force on that date
 * from the law documents built into the library, and answers with a status:
 *
 *    0  success: the result record is written; the error buffer is untouched.
 *    1  the calculation or the law data failed: a Japanese UTF-8 message is
 *       written into the error buffer; the result record is untouched.
 *   -1  unusable arguments (a required pointer is null, or the buffer length
 *       is not positive): nothing at all is written.
 *
 * The error buffer: `error_buffer_length` counts the terminating NUL. The
 * first min(L, error_buffer_length - 1) bytes of the L-byte message are
 * copied, then a NUL, so the text is always terminated; the cut is by bytes
 * and may split a UTF-8 character. A buffer of length 1 receives only the NUL.
 * Nothing is written beyond `error_buffer_length` bytes.
 *
 * Text fields of result records are char[64]: at most 63 bytes of UTF-8 (cut
 * by bytes) followed by a NUL. Arrays in records come with a count; elements
 * beyond the count are left as they were.
 *
 * Threads: the library keeps no state between calls and takes no locks; any
 * number of calls may run at once on distinct result records and buffers.
 *
 * Argument types: C converts each argument to its parameter's type without
 * a word: -1000 passed as a uint64_t amount arrives as 18446744073709550616,
 * an int month of 260 arrives as the uint8_t 4, and the library computes on
 * what arrives. -Wall -Wextra warn about neither; -Wconversion and
 * -Wsign-conversion do, so compile callers with them and check values that
 * come from outside before passing them. The same holds in C++ (tavro.hpp
 * takes the same types); the Python package refuses a value of the wrong
 * type or outside its C type's range before it calls the library.
 *
 * For many calls, a law handle (tavro_law_open, at the end of this header)
 * reads the law documents once; its tavro_law_calc_* twins answer exactly as
 * the tavro_calc_* entries do, without parsing anything.
 */
#ifndef TAVRO_H
#define TAVRO_H

#include <stdint.h>

#if defined(TAVRO_BUILDING_LIBRARY)
#define TAVRO_API __attribute__((visibility("default")))
#else
#define TAVRO_API
#endif

/* The interface version this header describes; tavro_c_ffi_version() answers
 * the version of the library actually loaded. */
#define TAVRO_C_FFI_VERSION 4

#ifdef __cplusplus
extern "C" {
#endif

/* Result of tavro_calc_consumption_tax. */
typedef struct TavroConsumptionTaxResult {
  uint64_t tax_amount;         /* consumption tax, yen */
  uint64_t amount_with_tax;    /* amount plus tax, yen */
  uint64_t amount_without_tax; /* the amount passed in */
  uint64_t applied_rate_numer; /* rate applied, as in the law data (not reduced) */
  uint64_t applied_rate_denom;
  uint32_t is_reduced_rate; /* 1 when the reduced rate was applied, else 0 */
} TavroConsumptionTaxResult;

/* The version of the C interface the loaded library was built with: its
 * header's TAVRO_C_FFI_VERSION. Cannot fail. */
TAVRO_API uint32_t tavro_c_ffi_version(void);

/*
 * Consumption tax on `amount` (before tax) on the given date, at the standard
 * rate, or at the period's reduced rate when `apply_reduced_rate` is non-zero.
 * The fraction of a yen is dropped. A date before the first consumption tax
 * (1989-04-01) carries none: tax 0 at the rate 0/1.
 *
 * OUT: *result on status 0 only.
 * Status 1 (message in error_buffer) for an impossible date, the reduced rate
 * asked on a date whose period has none, or a result beyond 64 bits.
 * Status -1 when result or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_consumption_tax(uint64_t amount, uint16_t year, uint8_t month, uint8_t day,
                                             int32_t apply_reduced_rate, TavroConsumptionTaxResult* result,
                                             char* error_buffer, int32_t error_buffer_length);

/* ---- Withholding tax on fees paid to individuals (源泉徴収税額) ---- */

/* Category codes of tavro_calc_withholding_tax. */
#define TAVRO_WITHHOLDING_MANUSCRIPT_AND_LECTURE 1 /* 原稿料・講演料等 */
#define TAVRO_WITHHOLDING_PROFESSIONAL_FEE 2       /* 税理士等の報酬・料金 */
#define TAVRO_WITHHOLDING_EXCLUSIVE_CONTRACT_FEE 3 /* 専属契約金 */

/* One tier of a withholding tax breakdown. */
typedef struct TavroWithholdingTaxStep {
  char label[64];          /* "1000000円以下の部分" or "1000000円超の部分" */
  uint64_t taxable_amount; /* part of the taxable amount in this tier, yen */
  uint64_t rate_numer;     /* rate of the tier, as in the law data (not reduced) */
  uint64_t rate_denom;
  uint64_t tax_amount; /* tax of this tier, yen, rounded on its own */
} TavroWithholdingTaxStep;

/* Result of tavro_calc_withholding_tax. */
typedef struct TavroWithholdingTaxResult {
  uint64_t payment_amount;                     /* the payment passed in */
  uint64_t taxable_payment_amount;             /* payment minus the separated consumption tax */
  uint64_t withholding_tax_amount;             /* tax withheld: the sum of the steps' taxes */
  uint64_t net_payment_amount;                 /* payment minus the tax withheld */
  uint32_t category;                           /* the category code passed in, 1 to 3 */
  uint32_t submission_prize_exemption_applied; /* 1 when the prize exemption applied, else 0 */
  TavroWithholdingTaxStep steps[8];            /* the first step_count elements are written */
  uint32_t step_count; /* 0 (nothing taxed), 1, or 2 when the amount passes the threshold */
} TavroWithholdingTaxResult;

/*
 * Income tax withheld from a fee paid to an individual on the given date
 * (periods from 2013-01-01 to 2037-12-31). `payment_amount` is the total
 * paid; `separated_consumption_tax_amount` is the consumption tax stated
 * separately within it (0 when none), which is taken out before the tax is
 * computed. `category` is one of the TAVRO_WITHHOLDING_* codes. The taxable
 * amount is taxed at 10.21 % up to 1,000,000 yen and at 20.42 % above it,
 * each tier rounded down on its own. With `is_submission_prize` non-zero, a
 * manuscript and lecture payment that is prize money for a submitted work
 * is exempt when its taxable amount is at most 50,000 yen (no steps, tax 0).
 *
 * OUT: *result on status 0 only; steps beyond step_count and the label bytes
 * after each label's NUL are left as they were.
 * Status 1 (message in error_buffer) for an unknown category code (reported
 * before the date is looked at), an impossible date, a date outside the
 * periods of law, a separated consumption tax above the payment, or a
 * taxable amount so large that a tier's tax cannot be formed in 64 bits.
 * Status -1 when result or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_withholding_tax(uint64_t payment_amount,
                                             uint64_t separated_consumption_tax_amount, uint16_t year,
                                             uint8_t month, uint8_t day, uint32_t category,
                                             int32_t is_submission_prize, TavroWithholdingTaxResult* result,
                                             char* error_buffer, int32_t error_buffer_length);

/* ---- Income tax withheld from salaries and bonuses (給与・賞与の源泉徴収税額) ---- */

/* Columns of the monthly table (月額表) and ways of finding a salary's tax. */
#define TAVRO_PAYROLL_COLUMN_KO 1 /* 甲欄: the employee filed the 扶養控除等申告書 with this payer */
#define TAVRO_PAYROLL_COLUMN_OTSU 2       /* 乙欄: anyone else */
#define TAVRO_PAYROLL_METHOD_TABLE 1      /* the monthly table itself */
#define TAVRO_PAYROLL_METHOD_ELECTRONIC 2 /* 電算機計算の特例, for 甲欄 only */

/* Input of tavro_calc_salary_withholding. */
typedef struct TavroSalaryWithholdingInput {
  uint16_t year; /* payment date: chooses the tables */
  uint8_t month;
  uint8_t day;
  uint32_t column; /* TAVRO_PAYROLL_COLUMN_* */
  uint32_t method; /* TAVRO_PAYROLL_METHOD_* */
  uint64_t
      taxable_pay_amount; /* this month's pay after social insurance (社会保険料等控除後の給与等の金額) */
  uint32_t dependents_count; /* 扶養親族等の数, at most 65535; for 乙欄 those declared on the
                                従たる給与についての扶養控除等申告書 */
} TavroSalaryWithholdingInput;

/* Result of tavro_calc_salary_withholding. */
typedef struct TavroSalaryWithholdingResult {
  uint64_t tax_amount;         /* the tax to withhold, yen */
  uint32_t column;             /* the column passed in */
  uint32_t method;             /* the method passed in */
  uint64_t taxable_pay_amount; /* the pay passed in */
  uint32_t dependents_count;   /* the dependents passed in */
  /* The monthly table: the row of the pay as printed ("175,000円以上177,000円未満",
   * "740,000円を超え780,000円に満たない金額", "88,000円未満"), the row's tax in the
   * column, and 1,610 yen for each dependent beyond seven (甲) or declared
   * (乙) taken off it (the tax is 0 when that is more). "" and 0 for the
   * electronic rule. */
  char row_label[64];
  uint64_t table_tax_amount;
  uint64_t table_deduction_amount;
  /* The electronic rule: 給与所得控除, 基礎控除 and 扶養控除等 taken off the pay
   * leave B; the tax is B times the bracket's rate less its deduction, to
   * the nearest 10 yen. All 0 and "" for the monthly table. */
  uint64_t employment_income_deduction_amount;
  uint64_t basic_deduction_amount;
  uint64_t dependents_deduction_amount;
  uint64_t taxable_income_amount; /* B */
  uint64_t rate_numer;            /* the bracket's rate, as in the law data (5105/100000 is 5.105 %) */
  uint64_t rate_denom;
  uint64_t rate_deduction_amount;
  char rate_label[64]; /* "162,500円超275,000円以下: B×10.21%−8,296円" */
  char period_label[64]; /* the tables used: "令和2年分〜令和7年分", "令和8年分", "令和9年分以降" */
} TavroSalaryWithholdingResult;

/*
 * Income tax withheld from one month's salary paid on the input's date, with
 * the reconstruction surtax (and from 2027 the defence surtax) included, by
 * the NTA's tables of the date: 2020-01-01 to 2025-12-31, 2026, and from
 * 2027-01-01 on. `taxable_pay_amount` is the month's pay after social
 * insurance. By the monthly table (method 1): 甲欄 is 0 below the first row
 * (88,000 / 105,000 / 111,000 yen) and its printed tax in the rows; beyond
 * seven dependents the seven-dependent tax less 1,610 yen a further person;
 * 乙欄 is 3.063 % of the pay below the rows (fraction dropped), less 1,610 yen
 * a declared dependent. Above 740,000 yen the table's bands add the excess
 * times their rate, fractions dropped. By the electronic rule (method 2, 甲欄
 * only): see the steps above; the result can differ from the table's by tens
 * of yen, as the law allows.
 *
 * OUT: *result on status 0 only; label bytes after each NUL are left as
 * they were.
 * Status 1 (message in error_buffer), in this order: a column or method code
 * other than 1 or 2, the electronic rule asked for 乙欄, more than 65535
 * dependents (all reported whatever the date), an impossible date or one
 * before 2020-01-01, then a pay so large that a band's product leaves 64 bits.
 * Status -1 when input, result or error_buffer is NULL or
 * error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_salary_withholding(const TavroSalaryWithholdingInput* input,
                                                TavroSalaryWithholdingResult* result, char* error_buffer,
                                                int32_t error_buffer_length);

/* Input of tavro_calc_bonus_withholding. */
typedef struct TavroBonusWithholdingInput {
  uint16_t year; /* payment date: chooses the tables */
  uint8_t month;
  uint8_t day;
  uint32_t column;                            /* TAVRO_PAYROLL_COLUMN_* */
  uint64_t bonus_amount;                      /* the bonus after social insurance */
  uint64_t previous_month_taxable_pay_amount; /* last month's pay after social insurance; 0 when none */
  uint32_t dependents_count;                  /* 扶養親族等の数, at most 65535 */
  int32_t bonus_period_over_six_months;       /* non-zero: the bonus is reckoned over more than six months */
} TavroBonusWithholdingInput;

/* Result of tavro_calc_bonus_withholding. */
typedef struct TavroBonusWithholdingResult {
  uint64_t tax_amount;         /* the tax to withhold, yen */
  uint64_t applied_rate_numer; /* the rate of the bonus rate table, as written (4084/100000 is
                                  4.084 %); 0 and 0 on the monthly table's route */
  uint64_t applied_rate_denom;
  uint32_t used_monthly_table; /* 1 when the monthly table's route was taken, else 0 */
  uint32_t column;             /* the column passed in */
  uint64_t bonus_amount;       /* the bonus passed in */
  uint64_t previous_month_taxable_pay_amount;
  uint32_t dependents_count;
  char rate_label[64]; /* the band of last month's pay in the rate table: "68千円以上79千円未満"; "" on
                          the monthly table's route */
  /* The monthly table's route: the bonus divided by `divisor` (6, or 12 for
   * a bonus period over six months), fraction dropped, is added to last
   * month's pay; the monthly table's tax on that, less its tax on last
   * month's pay, times `divisor`, is the tax. All 0 and "" on the rate
   * table's route. */
  uint32_t divisor;
  uint64_t bonus_share_amount;
  uint64_t monthly_table_amount; /* bonus_share_amount + previous_month_taxable_pay_amount */
  uint64_t monthly_tax_amount;   /* the monthly table's tax on monthly_table_amount */
  uint64_t previous_month_tax_amount;
  char monthly_row_label[64]; /* the row of monthly_table_amount */
  char period_label[64];      /* the tables used */
} TavroBonusWithholdingResult;

/*
 * Income tax withheld from a bonus paid on the input's date (periods as for
 * tavro_calc_salary_withholding). Normally the bonus times the rate that the
 * bonus rate table (賞与に対する源泉徴収税額の算出率の表) gives for last month's
 * pay: 甲欄 by dependents 0 to 6 and 7 or more, 乙欄 on its own; fraction
 * dropped. When last month's pay is 0 or the bonus exceeds ten times it, the
 * monthly table's route described above is taken instead, in the same
 * column and with the same dependents.
 *
 * OUT: *result on status 0 only; label bytes after each NUL are left as
 * they were.
 * Status 1 (message in error_buffer), in this order: a column code other than
 * 1 or 2, more than 65535 dependents (both reported whatever the date), an
 * impossible date or one before 2020-01-01, then an amount so large that a
 * product leaves 64 bits.
 * Status -1 when input, result or error_buffer is NULL or
 * error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_bonus_withholding(const TavroBonusWithholdingInput* input,
                                               TavroBonusWithholdingResult* result, char* error_buffer,
                                               int32_t error_buffer_length);

/* One bracket step of an income tax breakdown. */
typedef struct TavroIncomeTaxStep {
  char label[64];          /* the bracket, such as 330万円超695万円以下: UTF-8, NUL-terminated */
  uint64_t taxable_income; /* the income the bracket was applied to, yen */
  uint64_t rate_numer;     /* the bracket's rate, as in the law data (not reduced) */
  uint64_t rate_denom;
  uint64_t deduction;  /* the bracket's quick-calculation deduction, yen */
  uint64_t tax_amount; /* taxable_income * rate, rounded down, minus deduction */
} TavroIncomeTaxStep;

/* Result of tavro_calc_income_tax. */
typedef struct TavroIncomeTaxResult {
  uint64_t base_tax_amount;            /* income tax before the reconstruction tax (基準所得税額) */
  uint64_t reconstruction_tax_amount;  /* special reconstruction income tax, 0 when not levied */
  uint64_t total_tax_amount;           /* the two summed, rounded down to a multiple of 100 yen */
  uint32_t reconstruction_tax_applied; /* 1 when the reconstruction tax was levied, else 0 */
  TavroIncomeTaxStep steps[8];         /* the first step_count entries are written */
  uint32_t step_count;                 /* 1, or 0 for a taxable income of 0 */
} TavroIncomeTaxResult;

/*
 * Income tax (所得税) on `taxable_income` on the given date: the bracket the
 * income falls in, taxed as income * rate - deduction (fractions of a yen
 * dropped), with the law of the date: brackets of 1989, 1995, 1999, 2007 and
 * 2015. When `apply_reconstruction_tax` is non-zero and the year lies in 2013
 * to 2037, the special reconstruction income tax (復興特別所得税, 2.1 % of the
 * income tax, fractions of a yen dropped) is added; in other years the flag
 * is ignored. Only the total is rounded down to a multiple of 100 yen. The
 * income is taxed as given; round it down to 1,000 yen first if it is not.
 *
 * OUT: *result on status 0 only. steps[0] describes the bracket applied;
 * for a taxable income of 0 nothing is taxed: step_count and
 * reconstruction_tax_applied are 0 and no step is written. Steps beyond
 * step_count, and label bytes after their NUL, are left as they were.
 * Status 1 (message in error_buffer) for an impossible date, a date before
 * 1989-01-01, or an income so large that income * rate leaves 64 bits.
 * Status -1 when result or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_income_tax(uint64_t taxable_income, uint16_t year, uint8_t month, uint8_t day,
                                        int32_t apply_reconstruction_tax, TavroIncomeTaxResult* result,
                                        char* error_buffer, int32_t error_buffer_length);

/* One tier of a brokerage fee: the part of the price the tier holds and the
 * fee on it. */
typedef struct TavroBrokerageFeeStep {
  char label[64];       /* the tier's label (tier1, tier2, tier3), NUL-terminated */
  uint64_t base_amount; /* part of the price falling in the tier, yen */
  uint64_t rate_numer;  /* the tier's rate, as in the law data (not reduced) */
  uint64_t rate_denom;
  uint64_t fee_amount; /* the tier's fee, yen, fraction dropped */
} TavroBrokerageFeeStep;

/* Result of tavro_calc_brokerage_fee. */
typedef struct TavroBrokerageFeeResult {
  uint64_t total_without_tax;        /* fee ceiling before consumption tax, yen */
  uint64_t total_with_tax;           /* fee ceiling including consumption tax, yen */
  uint64_t tax_amount;               /* consumption tax on the fee, yen */
  uint32_t low_cost_special_applied; /* 1 when the low-cost vacant house special applied, else 0 */
  TavroBrokerageFeeStep steps[8];    /* the tier steps; only the first step_count are written */
  uint32_t step_count;               /* steps written, at most 8 (0 to 3 with the built-in law) */
} TavroBrokerageFeeResult;

/*
 * Ceiling of a real-estate broker's fee for a sale at `price` (yen, before
 * consumption tax) on the given date, from 1970-12-01 on: each tier's rate on
 * the part of the price it holds (5 % up to 2,000,000 yen, 4 % up to
 * 4,000,000, 3 % above), fractions of a yen dropped per tier. When
 * `is_low_cost_vacant_house` is non-zero, a lower fee is raised to the
 * low-cost vacant house ceiling of the date where that covers the sale: from
 * 2018-01-01, 180,000 yen for a price up to 4,000,000, on the seller's side
 * only (`is_seller` non-zero); from 2024-07-01, 300,000 yen for a price up to
 * 8,000,000, on either side. A higher fee is never lowered, and
 * low_cost_special_applied is 1 whenever the special covered the sale. The
 * consumption tax of the date is added on the fee (none before 1989-04-01).
 *
 * OUT: *result on status 0 only; steps[step_count] and after are left as
 * they were, as are the bytes after each label's NUL.
 * Status 1 (message in error_buffer) for an impossible date, a date before
 * 1970-12-01, or a fee beyond 64 bits.
 * Status -1 when result or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_brokerage_fee(uint64_t price, uint16_t year, uint8_t month, uint8_t day,
                                           int32_t is_low_cost_vacant_house, int32_t is_seller,
                                           TavroBrokerageFeeResult* result, char* error_buffer,
                                           int32_t error_buffer_length);

/* ---- Stamp tax (印紙税) ---- */

/* Kinds of taxable document of 印紙税法 別表第一: the `document_code` of
 * tavro_calc_stamp_tax. */
/* clang-format off */
#define TAVRO_STAMP_ARTICLE1_REAL_ESTATE_TRANSFER 1          /* 第1号文書1 不動産の譲渡に関する契約書 */
#define TAVRO_STAMP_ARTICLE1_OTHER_TRANSFER 2                /* 第1号文書1 不動産以外の譲渡契約書 */
#define TAVRO_STAMP_ARTICLE1_LAND_LEASE_OR_SURFACE_RIGHT 3   /* 第1号文書2 地上権又は土地賃借権の設定又は譲渡 */
#define TAVRO_STAMP_ARTICLE1_CONSUMPTION_LOAN 4              /* 第1号文書3 消費貸借に関する契約書 */
#define TAVRO_STAMP_ARTICLE1_TRANSPORTATION 5                /* 第1号文書4 運送に関する契約書 */
#define TAVRO_STAMP_ARTICLE2_CONSTRUCTION_WORK 6             /* 第2号文書 建設工事の請負に関する契約書 */
#define TAVRO_STAMP_ARTICLE2_GENERAL_CONTRACT 7              /* 第2号文書 一般の請負に関する契約書 */
#define TAVRO_STAMP_ARTICLE3_BILL_AMOUNT_TABLE 8             /* 第3号文書 約束手形・為替手形 */
#define TAVRO_STAMP_ARTICLE3_BILL_SPECIAL_FLAT_200 9         /* 第3号文書 一覧払等の手形 */
#define TAVRO_STAMP_ARTICLE4_SECURITY_CERTIFICATE 10         /* 第4号文書 株券・出資証券等 */
#define TAVRO_STAMP_ARTICLE5_MERGER_OR_SPLIT 11              /* 第5号文書 合併契約書等 */
#define TAVRO_STAMP_ARTICLE6_ARTICLES_OF_INCORPORATION 12    /* 第6号文書 定款 */
#define TAVRO_STAMP_ARTICLE7_CONTINUING_TRANSACTION_BASIC 13 /* 第7号文書 継続的取引の基本となる契約書 */
#define TAVRO_STAMP_ARTICLE8_DEPOSIT_CERTIFICATE 14          /* 第8号文書 預金証書・貯金証書 */
#define TAVRO_STAMP_ARTICLE9_TRANSPORT_CERTIFICATE 15        /* 第9号文書 倉荷証券等 */
#define TAVRO_STAMP_ARTICLE10_INSURANCE_CERTIFICATE 16       /* 第10号文書 保険証券 */
#define TAVRO_STAMP_ARTICLE11_LETTER_OF_CREDIT 17            /* 第11号文書 信用状 */
#define TAVRO_STAMP_ARTICLE12_TRUST_CONTRACT 18              /* 第12号文書 信託行為に関する契約書 */
#define TAVRO_STAMP_ARTICLE13_DEBT_GUARANTEE 19              /* 第13号文書 債務の保証に関する契約書 */
#define TAVRO_STAMP_ARTICLE14_DEPOSIT_CONTRACT 20            /* 第14号文書 金銭又は有価証券の寄託に関する契約書 */
#define TAVRO_STAMP_ARTICLE15_ASSIGNMENT_OR_ASSUMPTION 21    /* 第15号文書 債権譲渡又は債務引受けに関する契約書 */
#define TAVRO_STAMP_ARTICLE16_DIVIDEND_RECEIPT 22            /* 第16号文書 配当金領収証・配当金振込通知書 */
#define TAVRO_STAMP_ARTICLE17_SALES_RECEIPT 23               /* 第17号文書1 売上代金に係る受取書 */
#define TAVRO_STAMP_ARTICLE17_OTHER_RECEIPT 24               /* 第17号文書2 売上代金以外の受取書 */
#define TAVRO_STAMP_ARTICLE18_PASSBOOK 25                    /* 第18号文書 預金通帳等 */
#define TAVRO_STAMP_ARTICLE19_MISC_PASSBOOK 26               /* 第19号文書 消費貸借通帳等 */
#define TAVRO_STAMP_ARTICLE20_SEAL_BOOK 27                   /* 第20号文書 判取帳 */
/* clang-format on */

/* Exemptions a caller asserts in the `flags` of tavro_calc_stamp_tax, one bit
 * each, each valid only on the kind of document it is listed under. */
/* on TAVRO_STAMP_ARTICLE3_BILL_AMOUNT_TABLE */
#define TAVRO_STAMP_FLAG_ARTICLE3_COPY_OR_TRANSCRIPT_EXEMPT 0x001
/* on TAVRO_STAMP_ARTICLE4_SECURITY_CERTIFICATE */
#define TAVRO_STAMP_FLAG_ARTICLE4_SPECIFIED_ISSUER_EXEMPT 0x002
#define TAVRO_STAMP_FLAG_ARTICLE4_RESTRICTED_BENEFICIARY_CERTIFICATE_EXEMPT 0x004
/* on TAVRO_STAMP_ARTICLE6_ARTICLES_OF_INCORPORATION */
#define TAVRO_STAMP_FLAG_ARTICLE6_NOTARY_COPY_EXEMPT 0x008
/* on TAVRO_STAMP_ARTICLE8_DEPOSIT_CERTIFICATE (with a stated amount) */
#define TAVRO_STAMP_FLAG_ARTICLE8_SMALL_DEPOSIT_EXEMPT 0x010
/* on TAVRO_STAMP_ARTICLE13_DEBT_GUARANTEE */
#define TAVRO_STAMP_FLAG_ARTICLE13_IDENTITY_GUARANTEE_EXEMPT 0x020
/* on TAVRO_STAMP_ARTICLE17_SALES_RECEIPT */
#define TAVRO_STAMP_FLAG_ARTICLE17_NON_BUSINESS_EXEMPT 0x040
#define TAVRO_STAMP_FLAG_ARTICLE17_APPENDED_RECEIPT_EXEMPT 0x080
/* on TAVRO_STAMP_ARTICLE18_PASSBOOK */
#define TAVRO_STAMP_FLAG_ARTICLE18_SPECIFIED_FINANCIAL_INSTITUTION_EXEMPT 0x100
#define TAVRO_STAMP_FLAG_ARTICLE18_INCOME_TAX_EXEMPT_PASSBOOK 0x200
#define TAVRO_STAMP_FLAG_ARTICLE18_TAX_RESERVE_DEPOSIT_PASSBOOK 0x400

/* Result of tavro_calc_stamp_tax. */
typedef struct TavroStampTaxResult {
  uint64_t tax_amount;                /* the stamp tax, yen */
  char rule_label[64];                /* what was charged: a bracket, the fixed amount or a special rule */
  char applied_special_rule_code[64]; /* the special rule that applied; "" when the document's own did */
} TavroStampTaxResult;

/*
 * Stamp tax of one taxable document of 印紙税法 別表第一 on the given date
 * (from 2014-04-01). `document_code` is the kind of document, one of the
 * TAVRO_STAMP_* codes (1 to 27).
 *
 * `stated_amount` is the amount written on the document (記載金額), read only
 * when `has_stated_amount` is non-zero; 0 with `has_stated_amount` set is a
 * stated amount of 0 yen. Some documents require an amount
 * (TAVRO_STAMP_ARTICLE4_SECURITY_CERTIFICATE), most fixed ones refuse one.
 * `flags` asserts exemptions: TAVRO_STAMP_FLAG_* bits, or 0 for none.
 *
 * The reduced rates for real-estate transfer (from 100,001 yen) and
 * construction contracts (from 1,000,001 yen) apply until 2027-03-31.
 *
 * OUT: *result on status 0 only; each label holds at most 63 bytes and a NUL.
 * Status 1 (message in error_buffer), reported in this order: a document
 * code outside 1 to 27 (the message starts "unsupported stamp tax document
 * code: "), a bit above 0x400 in `flags`, an impossible date or one before
 * 2014-04-01, then the calculation's own faults (an amount where none may be
 * stated or missing where one must be, a flag on another document).
 * Status -1 when result or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_stamp_tax(uint32_t document_code, uint64_t stated_amount,
                                       int32_t has_stated_amount, uint16_t year, uint8_t month, uint8_t day,
                                       uint64_t flags, TavroStampTaxResult* result, char* error_buffer,
                                       int32_t error_buffer_length);

/* ---- Income deductions (所得控除) and the income tax assessment ---- */

/* A taxpayer's facts, read by tavro_calc_income_deductions and
 * tavro_calc_income_tax_assessment. The has_* flags (non-zero means set)
 * say which optional parts are claimed; the fields of a part not claimed are
 * ignored. */
typedef struct TavroIncomeDeductionInput {
  uint64_t total_income_amount; /* 総所得金額等, yen: net of 給与所得控除 etc. */
  uint16_t year;                /* calculation date: chooses the law in force */
  uint8_t month;
  uint8_t day;
  int32_t has_spouse;                          /* the three spouse fields are used */
  uint64_t spouse_total_income_amount;         /* the spouse's own total income, yen */
  int32_t spouse_is_same_household;            /* required for the spouse deduction */
  int32_t spouse_is_elderly;                   /* selects the elderly amount */
  uint64_t dependent_general_count;            /* numbers of dependents, each at most 65535 */
  uint64_t dependent_specific_count;           /* 特定扶養親族 */
  uint64_t dependent_elderly_cohabiting_count; /* 同居老親等 */
  uint64_t dependent_elderly_other_count;
  uint64_t social_insurance_paid_amount; /* deducted in full */
  int32_t has_medical;                   /* the two medical fields are used */
  uint64_t medical_paid_amount;
  uint64_t medical_reimbursed_amount;    /* 補填額: at most medical_paid_amount */
  int32_t has_life_insurance;            /* the five premium fields are used */
  uint64_t life_new_general_paid_amount; /* premiums of new-style contracts (新契約) */
  uint64_t life_new_pension_paid_amount;
  uint64_t life_new_care_medical_paid_amount; /* care and medical: new-style contracts only */
  uint64_t life_old_general_paid_amount;      /* premiums of old-style contracts (旧契約) */
  uint64_t life_old_pension_paid_amount;
  int32_t has_donation; /* donation_amount is used */
  uint64_t donation_amount;
} TavroIncomeDeductionInput;

/* Kinds of TavroIncomeDeductionLine, in the order every result lists them. */
#define TAVRO_DEDUCTION_BASIC 1            /* 基礎控除 */
#define TAVRO_DEDUCTION_SPOUSE 2           /* 配偶者控除 */
#define TAVRO_DEDUCTION_DEPENDENT 3        /* 扶養控除 */
#define TAVRO_DEDUCTION_SOCIAL_INSURANCE 4 /* 社会保険料控除 */
#define TAVRO_DEDUCTION_MEDICAL 5          /* 医療費控除 */
#define TAVRO_DEDUCTION_LIFE_INSURANCE 6   /* 生命保険料控除 */
#define TAVRO_DEDUCTION_DONATION 7         /* 寄附金控除 */

/* One deduction of a breakdown. */
typedef struct TavroIncomeDeductionLine {
  uint32_t kind;   /* a TAVRO_DEDUCTION_* value; never 0 in a written line */
  char label[64];  /* the deduction's name, such as 基礎控除: UTF-8, NUL-terminated */
  uint64_t amount; /* the deduction, yen; 0 when it does not apply */
} TavroIncomeDeductionLine;

/* Result of tavro_calc_income_deductions. */
typedef struct TavroIncomeDeductionResult {
  uint64_t total_income_amount;           /* the total income passed in */
  uint64_t total_deduction_amount;        /* sum of the lines */
  uint64_t taxable_income_amount;         /* total income minus deductions, at least 0 */
  uint64_t rounded_taxable_income_amount; /* the same rounded down to a multiple of 1000 yen */
  TavroIncomeDeductionLine lines[8];      /* the first line_count entries are written */
  uint32_t line_count;                    /* 7: every kind, in kind order */
} TavroIncomeDeductionResult;

/*
 * The income deductions of a taxpayer on the input's date (from 2018-01-01):
 * basic, spouse, dependents, social insurance, medical expenses, life
 * insurance premiums and donations, with the law of the date's year:
 * 2018-2019, 2020-2024, 2025, 2026-2027 or 2028 on. The taxpayer is a
 * resident (居住者): from 2025 the basic deduction includes the additions by
 * total income of 租税特別措置法41条の16の2, which the law grants residents
 * only, so the amounts are not a non-resident's.
 * Every line is reported, 0 where a deduction does not apply. The taxable
 * income is the total income less the deductions (never below 0), and also
 * rounded down to 1,000 yen: the amount the income tax is computed on.
 * A life insurance category paid under both kinds of contract is held to the
 * mixed ceiling (40,000 yen); to claim its old-style premiums alone, pass its
 * new-style premium as 0.
 *
 * OUT: *result on status 0 only; lines beyond line_count, and label bytes
 * after each NUL, are left as they were.
 * Status 1 (message in error_buffer), in this order: a dependent count above
 * 65535 (the first in field order), an impossible date or one before
 * 2018-01-01, then the calculation's own faults (medical_reimbursed_amount
 * above medical_paid_amount, an amount so large that a share of it or a sum
 * leaves 64 bits).
 * Status -1 when input, result or error_buffer is NULL or
 * error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_income_deductions(const TavroIncomeDeductionInput* input,
                                               TavroIncomeDeductionResult* result, char* error_buffer,
                                               int32_t error_buffer_length);

/* Result of tavro_calc_income_tax_assessment. */
typedef struct TavroIncomeTaxAssessmentResult {
  uint64_t total_income_amount;                /* the total income passed in */
  uint64_t total_deduction_amount;             /* sum of the deduction lines */
  uint64_t taxable_income_amount;              /* total income minus deductions, at least 0 */
  uint64_t rounded_taxable_income_amount;      /* the same rounded down to 1000 yen: the amount taxed */
  uint64_t base_tax_amount;                    /* income tax before the reconstruction tax */
  uint64_t reconstruction_tax_amount;          /* special reconstruction income tax, 0 when not levied */
  uint64_t total_tax_amount;                   /* the two summed, rounded down to a multiple of 100 yen */
  uint32_t reconstruction_tax_applied;         /* 1 when the reconstruction tax was levied, else 0 */
  TavroIncomeDeductionLine deduction_lines[8]; /* the first deduction_line_count entries are written */
  uint32_t deduction_line_count;               /* 7 */
  TavroIncomeTaxStep tax_steps[8];             /* the first tax_step_count entries are written */
  uint32_t tax_step_count;                     /* 1, or 0 when the rounded taxable income is 0 */
} TavroIncomeTaxAssessmentResult;

/*
 * A taxpayer's income tax in one call: the deductions of
 * tavro_calc_income_deductions, then the income tax of tavro_calc_income_tax
 * on the rounded taxable income, on the input's date. When
 * `apply_reconstruction_tax` is non-zero and the year lies in 2013 to 2037
 * the special reconstruction income tax is added.
 *
 * OUT: *result on status 0 only; elements beyond each count, and label bytes
 * after each NUL, are left as they were.
 * Status 1 (message in error_buffer), in this order: a dependent count above
 * 65535, an impossible date or one before 2018-01-01 (the deductions' law
 * begins then), then the faults of the deductions and of the income tax.
 * Status -1 when input, result or error_buffer is NULL or
 * error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_income_tax_assessment(const TavroIncomeDeductionInput* input,
                                                   int32_t apply_reconstruction_tax,
                                                   TavroIncomeTaxAssessmentResult* result, char* error_buffer,
                                                   int32_t error_buffer_length);

/* ---- Year-end adjustment (年末調整) ---- */

/* Disability codes (spouse_disability, taxpayer_disability). */
#define TAVRO_DISABILITY_NONE 0
#define TAVRO_DISABILITY_GENERAL 1            /* 障害者 */
#define TAVRO_DISABILITY_SPECIAL 2            /* 特別障害者 */
#define TAVRO_DISABILITY_SPECIAL_COHABITING 3 /* 同居特別障害者: a spouse living with the taxpayer only */

/* Family status codes (taxpayer_family_status). */
#define TAVRO_FAMILY_STATUS_NONE 0
#define TAVRO_FAMILY_STATUS_WIDOW 1         /* 寡婦 */
#define TAVRO_FAMILY_STATUS_SINGLE_PARENT 2 /* ひとり親 */

/* The specific relatives one input can hold. */
#define TAVRO_MAX_SPECIFIC_RELATIVES 8

/* One employee's year, read by tavro_calc_year_end_adjustment. Amounts are
 * yen; counts are persons, each at most 65535, by age on 31 December; yes/no
 * fields count as set when non-zero. Zero everywhere but `year` and
 * `salary_amount` is an employee with nothing else to declare. */
typedef struct TavroYearEndAdjustmentInput {
  uint16_t year;                    /* the year adjusted: 2025 or 2026 */
  uint64_t salary_amount;           /* every salary and bonus of the year (給与等の金額) */
  uint64_t withheld_tax_amount;     /* the tax withheld from them during the year */
  uint64_t other_income_amount;     /* total income besides the salary; only for the income limits */
  uint64_t social_insurance_amount; /* 社会保険料: deducted in full */
  uint64_t small_enterprise_mutual_aid_amount; /* 小規模企業共済等掛金: deducted in full */
  uint64_t life_general_new_premium;           /* 一般の生命保険料, new-style contracts (新契約) */
  uint64_t life_general_old_premium;           /* 一般の生命保険料, old-style contracts (旧契約) */
  uint64_t life_care_medical_premium;          /* 介護医療保険料 (new-style contracts only) */
  uint64_t life_pension_new_premium;           /* 個人年金保険料, new-style contracts */
  uint64_t life_pension_old_premium;           /* 個人年金保険料, old-style contracts */
  uint64_t earthquake_premium;                 /* 地震保険料 */
  uint64_t old_long_term_damage_premium;       /* 旧長期損害保険料 */
  int32_t has_spouse; /* a spouse in the taxpayer's household (生計を一にする配偶者) */
  uint64_t spouse_total_income_amount; /* the spouse's own total income (合計所得金額) */
  int32_t spouse_is_elderly;           /* the spouse is 70 or over */
  uint32_t spouse_disability;          /* a TAVRO_DISABILITY_* code */
  uint32_t dependents_16_to_18_count;  /* the taxpayer's dependents (扶養親族) by age: */
  uint32_t dependents_19_to_22_count;  /*   特定扶養親族 */
  uint32_t dependents_23_to_69_count;
  uint32_t dependents_elderly_cohabiting_parent_count; /* 70 or over: 同居老親等 */
  uint32_t dependents_elderly_other_count;             /* 70 or over: the others */
  uint32_t dependents_under_16_count;                  /* no dependent deduction, but counted as under 23 */
  uint32_t other_dependents_under_23_count; /* under 23, claimed by another person: count only as under 23 */
  uint32_t disabled_general_count;          /* among the taxpayer's dependents (under 16 included): */
  uint32_t disabled_special_count;
  uint32_t disabled_special_cohabiting_count;
  uint32_t taxpayer_disability;                 /* TAVRO_DISABILITY_NONE to _SPECIAL */
  uint32_t taxpayer_family_status;              /* a TAVRO_FAMILY_STATUS_* code */
  int32_t taxpayer_is_working_student;          /* 勤労学生 */
  uint32_t specific_relative_count;             /* 特定親族 (19 to 22), at most 8 */
  uint64_t specific_relative_income_amounts[8]; /* each one's total income (TAVRO_MAX_SPECIFIC_RELATIVES) */
  uint64_t housing_loan_credit_amount;          /* 住宅借入金等特別控除 allowed for the year */
} TavroYearEndAdjustmentInput;

/* Kinds of TavroYearEndAdjustmentLine, in the order every result lists them. */
#define TAVRO_YEAR_END_DEDUCTION_SOCIAL_INSURANCE 1            /* 社会保険料控除 (⑫⑬) */
#define TAVRO_YEAR_END_DEDUCTION_SMALL_ENTERPRISE_MUTUAL_AID 2 /* 小規模企業共済等掛金控除 (⑭) */
#define TAVRO_YEAR_END_DEDUCTION_LIFE_INSURANCE 3              /* 生命保険料控除 (⑮) */
#define TAVRO_YEAR_END_DEDUCTION_EARTHQUAKE_INSURANCE 4        /* 地震保険料控除 (⑯) */
#define TAVRO_YEAR_END_DEDUCTION_SPOUSE 5                      /* 配偶者控除 (⑰) */
#define TAVRO_YEAR_END_DEDUCTION_SPOUSE_SPECIAL 6              /* 配偶者特別控除 (⑰) */
#define TAVRO_YEAR_END_DEDUCTION_SPECIFIC_RELATIVE 7           /* 特定親族特別控除 (⑱) */
#define TAVRO_YEAR_END_DEDUCTION_DEPENDENT 8                   /* 扶養控除 (⑲) */
#define TAVRO_YEAR_END_DEDUCTION_DISABILITY 9                  /* 障害者控除 (⑲) */
#define TAVRO_YEAR_END_DEDUCTION_WIDOW 10                      /* 寡婦控除 (⑲) */
#define TAVRO_YEAR_END_DEDUCTION_SINGLE_PARENT 11              /* ひとり親控除 (⑲) */
#define TAVRO_YEAR_END_DEDUCTION_WORKING_STUDENT 12            /* 勤労学生控除 (⑲) */
#define TAVRO_YEAR_END_DEDUCTION_BASIC 13                      /* 基礎控除 (⑳) */

/* One deduction of a year-end adjustment. */
typedef struct TavroYearEndAdjustmentLine {
  uint32_t kind;   /* a TAVRO_YEAR_END_DEDUCTION_* value; never 0 in a written line */
  char label[64];  /* the deduction's name, such as 基礎控除: UTF-8, NUL-terminated */
  uint64_t amount; /* the deduction, yen; 0 when it does not apply */
} TavroYearEndAdjustmentLine;

/* Result of tavro_calc_year_end_adjustment: the columns of the NTA's
 * withholding record (源泉徴収簿) that the adjustment fills. */
typedef struct TavroYearEndAdjustmentResult {
  uint64_t salary_amount;                      /* the salary passed in */
  uint64_t withheld_tax_amount;                /* the tax withheld passed in */
  uint64_t employment_income_amount;           /* ⑨ 給与所得控除後の給与等の金額 */
  uint64_t income_adjustment_deduction_amount; /* ⑩ 所得金額調整控除 */
  uint64_t adjusted_employment_income_amount;  /* ⑪ = ⑨ - ⑩ */
  uint64_t total_income_amount;                /* ⑪ plus other income: decides every income limit */
  uint64_t social_insurance_deduction_amount;  /* ⑫⑬ */
  uint64_t small_enterprise_mutual_aid_deduction_amount; /* ⑭ */
  uint64_t life_insurance_deduction_amount;              /* ⑮ */
  uint64_t earthquake_insurance_deduction_amount;        /* ⑯ */
  uint64_t spouse_deduction_amount;                      /* ⑰ 配偶者（特別）控除 */
  uint64_t specific_relative_deduction_amount;           /* ⑱ */
  uint64_t dependent_and_personal_deduction_amount;      /* ⑲ 扶養控除・障害者等の控除 */
  uint64_t basic_deduction_amount;                       /* ⑳ */
  uint64_t total_deduction_amount;                       /* ㉑ */
  uint64_t taxable_income_amount;                        /* ㉒ rounded down to 1,000 yen */
  uint64_t computed_tax_amount;                          /* ㉓ 算出所得税額 */
  uint64_t housing_loan_credit_applied_amount;           /* ㉔ at most ㉓ */
  uint64_t annual_income_tax_amount;                     /* ㉕ = ㉓ - ㉔ */
  uint64_t annual_tax_amount;                            /* ㉖ ㉕ x 102.1 %, rounded down to 100 yen */
  uint64_t over_withheld_amount;                         /* ㉗ 超過額: to refund */
  uint64_t under_withheld_amount;                        /* ㉗ 不足額: to collect */
  TavroYearEndAdjustmentLine lines[16];                  /* the first line_count entries are written */
  uint32_t line_count;                                   /* 13: every kind, in kind order */
  TavroIncomeTaxStep tax_steps[8]; /* the quick-table row of ㉓; tax_step_count written */
  uint32_t tax_step_count;         /* 1, or 0 when ㉒ is 0 */
} TavroYearEndAdjustmentResult;

/*
 * The year-end adjustment (年末調整, 所得税法 article 190) of one resident
 * employee for `year`, 2025 or 2026, with the law in force on 31 December of
 * that year, as the NTA's booklet 「年末調整のしかた」 computes it:
 *
 *   ⑨ the salary's employment income by the table of 所得税法 別表第五 (not the
 *     approximate formula); ⑩ the income adjustment (所得金額調整控除) for a
 *     salary above 8,500,000 yen of an employee who is specially disabled,
 *     has a specially disabled spouse or dependent, or a dependent under 23;
 *   ⑫ to ⑳ the deductions: premiums as given; life insurance per category the
 *     best of new contracts alone, old alone, or both within the mixed
 *     ceiling, fractions of a yen rounded up (in 2026 a dependent under 23
 *     raises the general category to 60,000 yen); earthquake insurance; the
 *     spouse deduction or, for a spouse earning more, the spouse special
 *     deduction; specific relatives; dependents, disability, widow or single
 *     parent and working student (the last three only within their income
 *     limits, simply not granted beyond them); the basic deduction;
 *   ㉒ the taxable income rounded down to 1,000 yen, ㉓ its tax by the quick
 *     table, ㉔ the housing loan credit up to ㉓, ㉖ the annual tax with the
 *     reconstruction tax rounded down to 100 yen, and ㉗ what was withheld
 *     too much or too little.
 *
 * OUT: *result on status 0 only; lines and steps beyond their counts, and
 * label bytes after each NUL, are left as they were.
 * Status 1 (message in error_buffer), in this order, before any law is read:
 * an unknown disability or family status code, a count above 65535, more
 * than 8 specific relatives, a taxpayer given the cohabiting code, more
 * disabled dependents than dependents (each naming the field); then a year
 * other than 2025 and 2026 (the out-of-period message dated the year's 31
 * December; year 0 is an impossible date), a salary above 20,000,000 yen
 * (not adjusted: the message names the amount), a specific relative's
 * income outside the specific relatives' range (naming its index), and an
 * amount so large that a sum leaves 64 bits. The spouse fields are read only
 * when has_spouse is set; a disabled spouse counts only while within the
 * spouse's income limit.
 * Status -1 when input, result or error_buffer is NULL or
 * error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_calc_year_end_adjustment(const TavroYearEndAdjustmentInput* input,
                                                 TavroYearEndAdjustmentResult* result, char* error_buffer,
                                                 int32_t error_buffer_length);

/* ---- Law handles: the law documents read once, for many calls ---- */

/*
 * Every tavro_calc_* call above parses and checks the law documents it needs
 * afresh: nothing to set up or release, at the price of microseconds per
 * call. A program that makes many calls (a payroll run, a batch of invoices)
 * may instead open a law handle once: it holds every built-in law document,
 * parsed, checked and converted for every one of its periods, and each
 * tavro_law_calc_* twin below selects the period of its date from it, in a
 * few hundred instructions and without allocating memory on success.
 *
 * A twin takes the handle first and then exactly the arguments of its
 * tavro_calc_* entry, and answers exactly what that entry answers for them:
 * the same status, the same record bytes, the same message, checked in the
 * same order. A NULL `law` answers -1, like any other unusable argument.
 *
 * Lifetime: the handle must outlive every call that uses it; close it once,
 * after the last of them has returned. It is immutable: any number of threads
 * may call twins on one handle at once, on distinct result records and
 * buffers, without a lock. Two handles are independent; nothing is shared or
 * cached behind the caller's back.
 */
typedef struct TavroLaw TavroLaw;

/*
 * Opens a law handle: parses every built-in law document once, runs every
 * check the tavro_calc_* entries run on them, and converts every period.
 *
 * OUT: *law on status 0 only: the new handle, to be released with
 * tavro_law_close.
 * Status 1 (message in error_buffer; *law untouched, nothing left allocated)
 * when memory runs out, or when a law document is faulty, with the text a
 * tavro_calc_* call reading that document would give (the built-in documents
 * are checked by the library's tests, so this does not happen in a release).
 * Status -1 when law or error_buffer is NULL or error_buffer_length <= 0.
 */
TAVRO_API int32_t tavro_law_open(TavroLaw** law, char* error_buffer, int32_t error_buffer_length);

/* Releases a handle from tavro_law_open. NULL is accepted and ignored. No
 * call may use the handle once this has begun. */
TAVRO_API void tavro_law_close(TavroLaw* law);

/* The twins: each as its tavro_calc_* entry, the period read from `law`. */
TAVRO_API int32_t tavro_law_calc_consumption_tax(const TavroLaw* law, uint64_t amount, uint16_t year,
                                                 uint8_t month, uint8_t day, int32_t apply_reduced_rate,
                                                 TavroConsumptionTaxResult* result, char* error_buffer,
                                                 int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_withholding_tax(const TavroLaw* law, uint64_t payment_amount,
                                                 uint64_t separated_consumption_tax_amount, uint16_t year,
                                                 uint8_t month, uint8_t day, uint32_t category,
                                                 int32_t is_submission_prize,
                                                 TavroWithholdingTaxResult* result, char* error_buffer,
                                                 int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_income_tax(const TavroLaw* law, uint64_t taxable_income, uint16_t year,
                                            uint8_t month, uint8_t day, int32_t apply_reconstruction_tax,
                                            TavroIncomeTaxResult* result, char* error_buffer,
                                            int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_brokerage_fee(const TavroLaw* law, uint64_t price, uint16_t year,
                                               uint8_t month, uint8_t day, int32_t is_low_cost_vacant_house,
                                               int32_t is_seller, TavroBrokerageFeeResult* result,
                                               char* error_buffer, int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_stamp_tax(const TavroLaw* law, uint32_t document_code,
                                           uint64_t stated_amount, int32_t has_stated_amount, uint16_t year,
                                           uint8_t month, uint8_t day, uint64_t flags,
                                           TavroStampTaxResult* result, char* error_buffer,
                                           int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_income_deductions(const TavroLaw* law,
                                                   const TavroIncomeDeductionInput* input,
                                                   TavroIncomeDeductionResult* result, char* error_buffer,
                                                   int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_income_tax_assessment(const TavroLaw* law,
                                                       const TavroIncomeDeductionInput* input,
                                                       int32_t apply_reconstruction_tax,
                                                       TavroIncomeTaxAssessmentResult* result,
                                                       char* error_buffer, int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_year_end_adjustment(const TavroLaw* law,
                                                     const TavroYearEndAdjustmentInput* input,
                                                     TavroYearEndAdjustmentResult* result, char* error_buffer,
                                                     int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_salary_withholding(const TavroLaw* law,
                                                    const TavroSalaryWithholdingInput* input,
                                                    TavroSalaryWithholdingResult* result, char* error_buffer,
                                                    int32_t error_buffer_length);
TAVRO_API int32_t tavro_law_calc_bonus_withholding(const TavroLaw* law,
                                                   const TavroBonusWithholdingInput* input,
                                                   TavroBonusWithholdingResult* result, char* error_buffer,
                                                   int32_t error_buffer_length);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TAVRO_H */
