// The tavro command line as its users run it: the installed program started
// with arguments and standard input, its output, messages and exit status
// checked against what the library itself answers for the same facts.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <simdjson.h>
#include <tavro.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// ---- Running the program ----

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

std::string temporary_file(const std::string& contents) {
  char name[] = "/tmp/tavro-cli-test-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    EXPECT_GT(wrote, 0);
    done += static_cast<std::size_t>(wrote);
  }
  close(fd);
  return name;
}

std::string read_and_remove(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

// Runs `tavro args...` with `input` on standard input.
Ran tavro(const std::vector<std::string>& args, const std::string& input = {}) {
  const std::string in = temporary_file(input);
  const std::string out = temporary_file({});
  const std::string err = temporary_file({});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<char*> argv{const_cast<char*>(TAVRO_CLI_PATH)};
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  Ran run;
  if (posix_spawn(&pid, TAVRO_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::remove(in.c_str());
  run.out = read_and_remove(out);
  run.err = read_and_remove(err);
  return run;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// ---- JSON answers as flat maps: "steps[0].label" -> "\"tier1\"", "step_count" -> "3" ----

using Flat = std::map<std::string, std::string>;

void flatten(simdjson::dom::element element, const std::string& path, Flat& out) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::OBJECT:
      for (const auto [key, value] : simdjson::dom::object(element)) {
        flatten(value, path.empty() ? std::string(key) : path + "." + std::string(key), out);
      }
      break;
    case Type::ARRAY: {
      std::size_t i = 0;
      for (const auto value : simdjson::dom::array(element)) {
        flatten(value, path + "[" + std::to_string(i++) + "]", out);
      }
      break;
    }
    case Type::STRING:
      out[path] = std::string("\"") + std::string(std::string_view(element)) + "\"";
      break;
    default:
      out[path] = simdjson::minify(element);
  }
}

Flat parse_flat(const std::string& line) {
  simdjson::dom::parser parser;
  simdjson::dom::element element;
  Flat flat;
  if (parser.parse(line).get(element)) {
    ADD_FAILURE() << "not one JSON value: " << line;
    return flat;
  }
  flatten(element, {}, flat);
  return flat;
}

// The expected record, written from the library's own C record.
struct Expect {
  Flat flat;
  std::string prefix;
  Expect& operator()(const std::string& key, std::uint64_t value) {
    flat[prefix + key] = std::to_string(value);
    return *this;
  }
  Expect& operator()(const std::string& key, const char* label) {
    flat[prefix + key] = std::string("\"") + std::string(label) + "\"";
    return *this;
  }
  Expect& at(const std::string& array, std::size_t index) {
    prefix = array + "[" + std::to_string(index) + "].";
    return *this;
  }
  Expect& top() {
    prefix.clear();
    return *this;
  }
};

constexpr int kBuffer = 1024;

Flat library_consumption_tax(std::uint64_t amount, std::uint16_t y, std::uint8_t m, std::uint8_t d,
                             int reduced) {
  TavroConsumptionTaxResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_consumption_tax(amount, y, m, d, reduced, &r, error, kBuffer), 0);
  return Expect{}("tax_amount", r.tax_amount)("amount_with_tax", r.amount_with_tax)(
             "amount_without_tax", r.amount_without_tax)("applied_rate_numer", r.applied_rate_numer)(
             "applied_rate_denom", r.applied_rate_denom)("is_reduced_rate", r.is_reduced_rate)
      .flat;
}

Flat library_withholding_tax() {
  TavroWithholdingTaxResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_withholding_tax(2200000, 200000, 2024, 6, 1, 2, 0, &r, error, kBuffer), 0);
  Expect e;
  e("payment_amount", r.payment_amount)("taxable_payment_amount", r.taxable_payment_amount)(
      "withholding_tax_amount", r.withholding_tax_amount)("net_payment_amount", r.net_payment_amount)(
      "category", r.category)("submission_prize_exemption_applied", r.submission_prize_exemption_applied)(
      "step_count", r.step_count);
  for (std::uint32_t i = 0; i < r.step_count; ++i) {
    const auto& s = r.steps[i];
    e.at("steps", i)("label", s.label)("taxable_amount", s.taxable_amount)("rate_numer", s.rate_numer)(
        "rate_denom", s.rate_denom)("tax_amount", s.tax_amount);
  }
  return e.flat;
}

void expect_income_tax_steps(Expect& e, const std::string& key, const TavroIncomeTaxStep (&steps)[8],
                             std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto& s = steps[i];
    e.at(key, i)("label", s.label)("taxable_income", s.taxable_income)("rate_numer", s.rate_numer)(
        "rate_denom", s.rate_denom)("deduction", s.deduction)("tax_amount", s.tax_amount);
  }
  e.top();
}

void expect_deduction_lines(Expect& e, const std::string& key, const TavroIncomeDeductionLine (&lines)[8],
                            std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    e.at(key, i)("kind", lines[i].kind)("label", lines[i].label)("amount", lines[i].amount);
  }
  e.top();
}

Flat library_income_tax() {
  TavroIncomeTaxResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_income_tax(5000000, 2024, 4, 1, 1, &r, error, kBuffer), 0);
  Expect e;
  e("base_tax_amount", r.base_tax_amount)("reconstruction_tax_amount", r.reconstruction_tax_amount)(
      "total_tax_amount", r.total_tax_amount)("reconstruction_tax_applied", r.reconstruction_tax_applied)(
      "step_count", r.step_count);
  expect_income_tax_steps(e, "steps", r.steps, r.step_count);
  return e.flat;
}

Flat library_brokerage_fee() {
  TavroBrokerageFeeResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_brokerage_fee(3000000, 2024, 7, 1, 1, 0, &r, error, kBuffer), 0);
  Expect e;
  e("total_without_tax", r.total_without_tax)("total_with_tax", r.total_with_tax)("tax_amount", r.tax_amount)(
      "low_cost_special_applied", r.low_cost_special_applied)("step_count", r.step_count);
  for (std::uint32_t i = 0; i < r.step_count; ++i) {
    const auto& s = r.steps[i];
    e.at("steps", i)("label", s.label)("base_amount", s.base_amount)("rate_numer", s.rate_numer)(
        "rate_denom", s.rate_denom)("fee_amount", s.fee_amount);
  }
  return e.flat;
}

Flat library_stamp_tax(std::uint32_t code, std::uint64_t amount, int has_amount, std::uint64_t flags) {
  TavroStampTaxResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_stamp_tax(code, amount, has_amount, 2024, 4, 1, flags, &r, error, kBuffer), 0)
      << error;
  return Expect{}("tax_amount", r.tax_amount)("rule_label", r.rule_label)("applied_special_rule_code",
                                                                          r.applied_special_rule_code)
      .flat;
}

// A taxpayer with a part of every kind claimed.
TavroIncomeDeductionInput taxpayer() {
  TavroIncomeDeductionInput input{};
  input.total_income_amount = 8000000;
  input.year = 2024;
  input.month = 4;
  input.day = 1;
  input.has_spouse = 1;
  input.spouse_total_income_amount = 300000;
  input.spouse_is_same_household = 1;
  input.dependent_specific_count = 1;
  input.dependent_elderly_cohabiting_count = 1;
  input.social_insurance_paid_amount = 1100000;
  input.has_medical = 1;
  input.medical_paid_amount = 350000;
  input.medical_reimbursed_amount = 50000;
  input.has_life_insurance = 1;
  input.life_new_general_paid_amount = 90000;
  input.life_old_pension_paid_amount = 120000;
  input.has_donation = 1;
  input.donation_amount = 30000;
  return input;
}

const std::vector<std::string> kTaxpayerArguments = {"--total-income-amount",
                                                     "8000000",
                                                     "--date",
                                                     "2024-04-01",
                                                     "--spouse-total-income-amount",
                                                     "300000",
                                                     "--spouse-is-same-household",
                                                     "--dependent-specific-count",
                                                     "1",
                                                     "--dependent-elderly-cohabiting-count",
                                                     "1",
                                                     "--social-insurance-paid-amount",
                                                     "1100000",
                                                     "--medical-paid-amount",
                                                     "350000",
                                                     "--medical-reimbursed-amount",
                                                     "50000",
                                                     "--life-new-general-paid-amount",
                                                     "90000",
                                                     "--life-old-pension-paid-amount",
                                                     "120000",
                                                     "--donation-amount",
                                                     "30000"};
const std::string kTaxpayerJson =
    R"("total_income_amount": 8000000, "date": "2024-04-01", "spouse_total_income_amount": 300000, )"
    R"("spouse_is_same_household": true, "dependent_specific_count": 1, "dependent_elderly_cohabiting_count": 1, )"
    R"("social_insurance_paid_amount": 1100000, "has_medical": true, "medical_paid_amount": 350000, )"
    R"("medical_reimbursed_amount": 50000, "life_new_general_paid_amount": 90000, )"
    R"("life_old_pension_paid_amount": 120000, "donation_amount": 30000)";

Flat library_income_deductions() {
  const TavroIncomeDeductionInput input = taxpayer();
  TavroIncomeDeductionResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_income_deductions(&input, &r, error, kBuffer), 0);
  Expect e;
  e("total_income_amount", r.total_income_amount)("total_deduction_amount", r.total_deduction_amount)(
      "taxable_income_amount", r.taxable_income_amount)(
      "rounded_taxable_income_amount", r.rounded_taxable_income_amount)("line_count", r.line_count);
  expect_deduction_lines(e, "lines", r.lines, r.line_count);
  return e.flat;
}

Flat library_income_tax_assessment() {
  const TavroIncomeDeductionInput input = taxpayer();
  TavroIncomeTaxAssessmentResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_income_tax_assessment(&input, 1, &r, error, kBuffer), 0);
  Expect e;
  e("total_income_amount", r.total_income_amount)("total_deduction_amount", r.total_deduction_amount)(
      "taxable_income_amount", r.taxable_income_amount)(
      "rounded_taxable_income_amount", r.rounded_taxable_income_amount)("base_tax_amount", r.base_tax_amount)(
      "reconstruction_tax_amount", r.reconstruction_tax_amount)("total_tax_amount", r.total_tax_amount)(
      "reconstruction_tax_applied", r.reconstruction_tax_applied)(
      "deduction_line_count", r.deduction_line_count)("tax_step_count", r.tax_step_count);
  expect_deduction_lines(e, "deduction_lines", r.deduction_lines, r.deduction_line_count);
  expect_income_tax_steps(e, "tax_steps", r.tax_steps, r.tax_step_count);
  return e.flat;
}

// The NTA booklet's employee of 2026, with a second specific relative.
TavroYearEndAdjustmentInput employee() {
  TavroYearEndAdjustmentInput in{};
  in.year = 2026;
  in.salary_amount = 8970000;
  in.withheld_tax_amount = 156670;
  in.social_insurance_amount = 1386102;
  in.life_general_new_premium = 80000;
  in.life_general_old_premium = 35000;
  in.life_care_medical_premium = 80000;
  in.life_pension_new_premium = 30000;
  in.life_pension_old_premium = 90000;
  in.earthquake_premium = 42000;
  in.old_long_term_damage_premium = 14800;
  in.has_spouse = 1;
  in.spouse_total_income_amount = 500000;
  in.dependents_23_to_69_count = 1;
  in.dependents_19_to_22_count = 1;
  in.dependents_elderly_cohabiting_parent_count = 1;
  in.disabled_general_count = 1;
  in.specific_relative_count = 2;
  in.specific_relative_income_amounts[0] = 1000000;
  in.specific_relative_income_amounts[1] = 700000;
  in.housing_loan_credit_amount = 76500;
  return in;
}

const std::vector<std::string> kEmployeeArguments = {"--year",
                                                     "2026",
                                                     "--salary-amount",
                                                     "8970000",
                                                     "--withheld-tax-amount",
                                                     "156670",
                                                     "--social-insurance-amount",
                                                     "1386102",
                                                     "--life-general-new-premium",
                                                     "80000",
                                                     "--life-general-old-premium",
                                                     "35000",
                                                     "--life-care-medical-premium",
                                                     "80000",
                                                     "--life-pension-new-premium",
                                                     "30000",
                                                     "--life-pension-old-premium",
                                                     "90000",
                                                     "--earthquake-premium",
                                                     "42000",
                                                     "--old-long-term-damage-premium",
                                                     "14800",
                                                     "--spouse-total-income-amount",
                                                     "500000",
                                                     "--dependents-23-to-69-count",
                                                     "1",
                                                     "--dependents-19-to-22-count",
                                                     "1",
                                                     "--dependents-elderly-cohabiting-parent-count",
                                                     "1",
                                                     "--disabled-general-count",
                                                     "1",
                                                     "--specific-relative-income-amounts",
                                                     "1000000,700000",
                                                     "--housing-loan-credit-amount",
                                                     "76500"};
const std::string kEmployeeJson =
    R"("year": 2026, "salary_amount": 8970000, "withheld_tax_amount": 156670, )"
    R"("social_insurance_amount": 1386102, "life_general_new_premium": 80000, "life_general_old_premium": 35000, )"
    R"("life_care_medical_premium": 80000, "life_pension_new_premium": 30000, "life_pension_old_premium": 90000, )"
    R"("earthquake_premium": 42000, "old_long_term_damage_premium": 14800, "has_spouse": true, )"
    R"("spouse_total_income_amount": 500000, "dependents_23_to_69_count": 1, "dependents_19_to_22_count": 1, )"
    R"("dependents_elderly_cohabiting_parent_count": 1, "disabled_general_count": 1, )"
    R"("specific_relative_income_amounts": [1000000, 700000], "housing_loan_credit_amount": 76500)";

Flat library_year_end_adjustment() {
  const TavroYearEndAdjustmentInput input = employee();
  TavroYearEndAdjustmentResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_year_end_adjustment(&input, &r, error, kBuffer), 0) << error;
  Expect e;
  e("salary_amount", r.salary_amount)("withheld_tax_amount", r.withheld_tax_amount)(
      "employment_income_amount", r.employment_income_amount)("income_adjustment_deduction_amount",
                                                              r.income_adjustment_deduction_amount)(
      "adjusted_employment_income_amount", r.adjusted_employment_income_amount)(
      "total_income_amount", r.total_income_amount)("social_insurance_deduction_amount",
                                                    r.social_insurance_deduction_amount)(
      "small_enterprise_mutual_aid_deduction_amount", r.small_enterprise_mutual_aid_deduction_amount)(
      "life_insurance_deduction_amount", r.life_insurance_deduction_amount)(
      "earthquake_insurance_deduction_amount", r.earthquake_insurance_deduction_amount)(
      "spouse_deduction_amount", r.spouse_deduction_amount)("specific_relative_deduction_amount",
                                                            r.specific_relative_deduction_amount)(
      "dependent_and_personal_deduction_amount", r.dependent_and_personal_deduction_amount)(
      "basic_deduction_amount", r.basic_deduction_amount)("total_deduction_amount", r.total_deduction_amount)(
      "taxable_income_amount", r.taxable_income_amount)("computed_tax_amount", r.computed_tax_amount)(
      "housing_loan_credit_applied_amount", r.housing_loan_credit_applied_amount)(
      "annual_income_tax_amount", r.annual_income_tax_amount)("annual_tax_amount", r.annual_tax_amount)(
      "over_withheld_amount", r.over_withheld_amount)("under_withheld_amount", r.under_withheld_amount)(
      "line_count", r.line_count)("tax_step_count", r.tax_step_count);
  for (std::uint32_t i = 0; i < r.line_count; ++i) {
    e.at("lines", i)("kind", r.lines[i].kind)("label", r.lines[i].label)("amount", r.lines[i].amount);
  }
  e.top();
  expect_income_tax_steps(e, "tax_steps", r.tax_steps, r.tax_step_count);
  return e.flat;
}

// The payroll entries' records, field by field.
Flat library_salary_withholding(const TavroSalaryWithholdingInput& input) {
  TavroSalaryWithholdingResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_salary_withholding(&input, &r, error, kBuffer), 0) << error;
  return Expect{}("tax_amount", r.tax_amount)("column", r.column)("method", r.method)(
             "taxable_pay_amount", r.taxable_pay_amount)("dependents_count", r.dependents_count)(
             "row_label", r.row_label)("table_tax_amount", r.table_tax_amount)(
             "table_deduction_amount", r.table_deduction_amount)("employment_income_deduction_amount",
                                                                 r.employment_income_deduction_amount)(
             "basic_deduction_amount", r.basic_deduction_amount)("dependents_deduction_amount",
                                                                 r.dependents_deduction_amount)(
             "taxable_income_amount", r.taxable_income_amount)("rate_numer", r.rate_numer)(
             "rate_denom", r.rate_denom)("rate_deduction_amount", r.rate_deduction_amount)(
             "rate_label", r.rate_label)("period_label", r.period_label)
      .flat;
}

TavroSalaryWithholdingInput salary(std::uint32_t method, std::uint64_t pay, std::uint32_t dependents) {
  TavroSalaryWithholdingInput in{};
  in.year = 2027;
  in.month = 1;
  in.day = 25;
  in.column = TAVRO_PAYROLL_COLUMN_KO;
  in.method = method;
  in.taxable_pay_amount = pay;
  in.dependents_count = dependents;
  return in;
}

Flat library_bonus_withholding(const TavroBonusWithholdingInput& input) {
  TavroBonusWithholdingResult r{};
  char error[kBuffer];
  EXPECT_EQ(tavro_calc_bonus_withholding(&input, &r, error, kBuffer), 0) << error;
  return Expect{}("tax_amount", r.tax_amount)("applied_rate_numer", r.applied_rate_numer)(
             "applied_rate_denom", r.applied_rate_denom)("used_monthly_table", r.used_monthly_table)(
             "column", r.column)("bonus_amount", r.bonus_amount)("previous_month_taxable_pay_amount",
                                                                 r.previous_month_taxable_pay_amount)(
             "dependents_count", r.dependents_count)("rate_label", r.rate_label)("divisor", r.divisor)(
             "bonus_share_amount", r.bonus_share_amount)("monthly_table_amount", r.monthly_table_amount)(
             "monthly_tax_amount", r.monthly_tax_amount)("previous_month_tax_amount",
                                                         r.previous_month_tax_amount)(
             "monthly_row_label", r.monthly_row_label)("period_label", r.period_label)
      .flat;
}

TavroBonusWithholdingInput bonus(std::uint16_t year, std::uint64_t amount, std::uint64_t previous,
                                 std::uint32_t dependents, std::int32_t over_six_months) {
  TavroBonusWithholdingInput in{};
  in.year = year;
  in.month = 7;
  in.day = 10;
  in.column = TAVRO_PAYROLL_COLUMN_KO;
  in.bonus_amount = amount;
  in.previous_month_taxable_pay_amount = previous;
  in.dependents_count = dependents;
  in.bonus_period_over_six_months = over_six_months;
  return in;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EntryCase {
  const char* name;
  std::vector<std::string> args;  // the subcommand and its options
  std::string request;            // the same facts as a batch request
  std::function<Flat()> library;  // the library's own answer
};

std::vector<EntryCase> entry_cases() {
  return {
      {"consumption_tax",
       {"consumption-tax", "--amount", "12345", "--date", "2024-04-01", "--reduced"},
       R"({"entry": "consumption_tax", "amount": 12345, "date": "2024-04-01", "apply_reduced_rate": true})",
       [] { return library_consumption_tax(12345, 2024, 4, 1, 1); }},
      {"withholding_tax",
       {"withholding-tax", "--payment-amount=2200000", "--separated-consumption-tax-amount", "200000",
        "--date", "2024-06-01", "--category", "2"},
       R"({"entry": "withholding_tax", "payment_amount": 2200000, "separated_consumption_tax_amount": 200000, )"
       R"("date": "2024-06-01", "category": 2, "is_submission_prize": false})",
       library_withholding_tax},
      {"income_tax",
       {"income-tax", "--taxable-income", "5000000", "--date", "2024-04-01", "--apply-reconstruction-tax"},
       R"({"entry": "income_tax", "taxable_income": 5000000, "date": "2024-04-01", "apply_reconstruction_tax": true})",
       library_income_tax},
      {"brokerage_fee",
       {"brokerage-fee", "--price", "3000000", "--date", "2024-07-01", "--is-low-cost-vacant-house"},
       R"({"entry": "brokerage_fee", "price": 3000000, "date": "2024-07-01", "is_low_cost_vacant_house": true})",
       library_brokerage_fee},
      {"stamp_tax_with_amount",
       {"stamp-tax", "--document", "1", "--amount", "5000000", "--date", "2024-04-01"},
       R"({"entry": "stamp_tax", "document_code": 1, "stated_amount": 5000000, "date": "2024-04-01"})",
       [] { return library_stamp_tax(1, 5000000, 1, 0); }},
      {"stamp_tax_without_amount_with_flags",
       {"stamp-tax", "--document-code", "10", "--stated-amount", "1000", "--date", "2024-04-01", "--flags",
        "0x6"},
       R"({"entry": "stamp_tax", "document_code": 10, "stated_amount": 1000, "date": "2024-04-01", "flags": 6})",
       [] { return library_stamp_tax(10, 1000, 1, 6); }},
      {"stamp_tax_no_amount",
       {"stamp-tax", "--document", "1", "--date", "2024-04-01"},
       R"({"entry": "stamp_tax", "document_code": 1, "date": "2024-04-01", "stated_amount": null})",
       [] { return library_stamp_tax(1, 0, 0, 0); }},
      {"income_deductions", concat({"income-deductions"}, kTaxpayerArguments),
       R"({"entry": "income_deductions", )" + kTaxpayerJson + "}", library_income_deductions},
      {"income_tax_assessment",
       concat({"income-tax-assessment", "--apply-reconstruction-tax"}, kTaxpayerArguments),
       R"({"entry": "income_tax_assessment", "apply_reconstruction_tax": true, )" + kTaxpayerJson + "}",
       library_income_tax_assessment},
      {"year_end_adjustment", concat({"year-end-adjustment"}, kEmployeeArguments),
       R"({"entry": "year_end_adjustment", )" + kEmployeeJson + "}", library_year_end_adjustment},
      // 甲欄 and the monthly table by default on the command line, given
      // outright in the request.
      {"salary_withholding_table",
       {"salary-withholding", "--date", "2027-01-25", "--taxable-pay-amount", "775200", "--dependents-count",
        "3"},
       R"({"entry": "salary_withholding", "date": "2027-01-25", "column": 1, "method": 1, )"
       R"("taxable_pay_amount": 775200, "dependents_count": 3})",
       [] { return library_salary_withholding(salary(TAVRO_PAYROLL_METHOD_TABLE, 775200, 3)); }},
      {"salary_withholding_electronic",
       {"salary-withholding", "--date", "2027-01-25", "--column", "1", "--method", "2",
        "--taxable-pay-amount", "775200", "--dependents-count", "3"},
       R"({"entry": "salary_withholding", "date": "2027-01-25", "method": 2, "taxable_pay_amount": 775200, )"
       R"("dependents_count": 3})",
       [] { return library_salary_withholding(salary(TAVRO_PAYROLL_METHOD_ELECTRONIC, 775200, 3)); }},
      {"bonus_withholding_rate_table",
       {"bonus-withholding", "--date", "2026-07-10", "--bonus-amount", "468407",
        "--previous-month-taxable-pay-amount", "196616", "--dependents-count", "2"},
       R"({"entry": "bonus_withholding", "date": "2026-07-10", "bonus_amount": 468407, )"
       R"("previous_month_taxable_pay_amount": 196616, "dependents_count": 2})",
       [] { return library_bonus_withholding(bonus(2026, 468407, 196616, 2, 0)); }},
      // No pay last month: the monthly table on a twelfth of the bonus.
      {"bonus_withholding_monthly_table",
       {"bonus-withholding", "--date", "2025-07-10", "--column", "1", "--bonus-amount", "769300",
        "--previous-month-taxable-pay-amount", "0", "--dependents-count", "1",
        "--bonus-period-over-six-months"},
       R"({"entry": "bonus_withholding", "date": "2025-07-10", "column": 1, "bonus_amount": 769300, )"
       R"("previous_month_taxable_pay_amount": 0, "dependents_count": 1, "bonus_period_over_six_months": true})",
       [] { return library_bonus_withholding(bonus(2025, 769300, 0, 1, 1)); }},
  };
}

TEST(CliTest, EveryCommandAnswersWhatTheLibraryAnswers) {
  std::string requests;
  std::vector<Flat> expected;
  for (const EntryCase& c : entry_cases()) {
    SCOPED_TRACE(c.name);
    const Flat library = c.library();
    const Ran run = tavro(concat(c.args, {"--json"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(lines_of(run.out).size(), 1u) << run.out;
    EXPECT_EQ(parse_flat(run.out), library);
    // Without --json: a table for people, on the same facts.
    const Ran human = tavro(c.args);
    EXPECT_EQ(human.status, 0);
    EXPECT_NE(human.out.find("（"), std::string::npos) << human.out;
    requests += c.request + "\n";
    Flat answer = library;
    // Assigned as a string: GCC 12 at -O3 warns (-Wrestrict, wrongly) on a
    // map element assigned a one-character literal.
    answer.insert_or_assign("status", std::string("0"));
    expected.push_back(answer);
  }
  // The same requests in one batch: the same records, with status 0.
  const Ran batch = tavro({"batch"}, requests);
  EXPECT_EQ(batch.status, 0) << batch.err;
  const auto lines = lines_of(batch.out);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(parse_flat(lines[i]), expected[i]) << "request " << i + 1;
  }
}

TEST(CliTest, HumanOutputAlignsLabelsAndGroupsYen) {
  const Ran tax =
      tavro({"consumption-tax", "--amount", "12345", "--date", "2024-04-01", "--apply-reduced-rate"});
  EXPECT_EQ(tax.status, 0);
  EXPECT_EQ(tax.out,
            "消費税（2024-04-01）\n"
            "  消費税額     987円\n"
            "  税込金額  13,332円\n"
            "  税抜金額  12,345円\n"
            "  税率            8%\n"
            "  軽減税率  はい\n");
  const Ran withholding =
      tavro({"withholding-tax", "--payment-amount", "2000000", "--date", "2024-06-01", "--category", "2"});
  EXPECT_EQ(withholding.status, 0);
  EXPECT_EQ(withholding.out,
            "源泉徴収税額（2024-06-01）\n"
            "  支払金額                  2,000,000円\n"
            "  源泉徴収の対象となる金額  2,000,000円\n"
            "  源泉徴収税額                306,300円\n"
            "  差引支払額                1,693,700円\n"
            "  区分                      税理士等の報酬・料金\n"
            "  入選賞金の非課税          いいえ\n"
            "\n"
            "内訳\n"
            "  区分                        対象額    税率       税額\n"
            "  1,000,000円以下の部分  1,000,000円  10.21%  102,100円\n"
            "  1,000,000円超の部分    1,000,000円  20.42%  204,200円\n");
  // The payroll entries show people the steps of the way taken (the JSON
  // holds every field): the monthly table's row here, the rule's steps or
  // the bonus's monthly-table route below.
  const Ran salary = tavro({"salary-withholding", "--date", "2026-07-10", "--taxable-pay-amount", "356600",
                            "--dependents-count", "2"});
  EXPECT_EQ(salary.status, 0);
  EXPECT_EQ(salary.out,
            "給与の源泉徴収税額（2026-07-10）\n"
            "  源泉徴収税額                        7,020円\n"
            "  欄                                甲欄\n"
            "  計算方法                          月額表\n"
            "  社会保険料等控除後の給与等の金額  356,600円\n"
            "  扶養親族等の数                            2\n"
            "  月額表の区分                      356,000円以上359,000円未満\n"
            "  月額表の税額                        7,020円\n"
            "  扶養親族等による控除額                  0円\n"
            "  税額表                            令和8年分\n");
  const Ran electronic = tavro({"salary-withholding", "--date", "2027-01-25", "--method", "2",
                                "--taxable-pay-amount", "775200", "--dependents-count", "3"});
  EXPECT_EQ(electronic.status, 0);
  EXPECT_NE(electronic.out.find("  税率                                 20.42%\n"), std::string::npos)
      << electronic.out;
  EXPECT_NE(electronic.out.find(
                "  税額の算式                        275,000円超579,166円以下: B×20.42%−36,374円\n"),
            std::string::npos);
  EXPECT_EQ(electronic.out.find("月額表の"), std::string::npos);
  const Ran bonus = tavro({"bonus-withholding", "--date", "2025-07-10", "--bonus-amount", "1668062",
                           "--previous-month-taxable-pay-amount", "166531", "--dependents-count", "1",
                           "--bonus-period-over-six-months"});
  EXPECT_EQ(bonus.status, 0);
  EXPECT_NE(bonus.out.find("  賞与の金額の12分の1                       139,005円\n"), std::string::npos)
      << bonus.out;
  EXPECT_EQ(bonus.out.find("乗ずべき率"), std::string::npos);
  // A premium is headed by the month it is for.
  const Ran premium = tavro({"social-insurance", "--premium-year", "2026", "--premium-month", "4",
                             "--standard-monthly-remuneration", "300000", "--birth-date", "1981-05-10",
                             "--prefecture", "13"});
  EXPECT_EQ(premium.status, 0);
  EXPECT_EQ(premium.out.substr(0, premium.out.find('\n')), "社会保険料（2026年4月分）");
  EXPECT_NE(premium.out.find("  健康保険料（被保険者負担）             17,550円\n"), std::string::npos)
      << premium.out;
  // A payslip is laid out as one: what is paid, what is deducted, what is
  // left, and the employer's side below.
  const Ran slip = tavro({"payslip",    "--date",
                          "2026-05-25", "--taxable-pay-amount",
                          "320000",     "--non-taxable-pay-amount",
                          "15000",      "--premium-year",
                          "2026",       "--premium-month",
                          "4",          "--standard-monthly-remuneration",
                          "320000",     "--birth-date",
                          "1996-05-10", "--prefecture",
                          "13",         "--employment-industry",
                          "general",    "--resident-tax-amount",
                          "15000"});
  EXPECT_EQ(slip.status, 0);
  EXPECT_EQ(slip.out.substr(0, slip.out.find("    非課税支給額")),
            "給与明細（2026-05-25）\n"
            "支給\n"
            "    課税支給額                320,000円\n");
  EXPECT_NE(slip.out.find("差引\n    差引支給額                265,957円\n"), std::string::npos) << slip.out;
  EXPECT_NE(slip.out.find("事業主負担\n"), std::string::npos);
  // A calculation for a whole year is headed by its year.
  const Ran adjustment = tavro({"year-end-adjustment", "--year", "2026", "--salary-amount", "5000000"});
  EXPECT_EQ(adjustment.status, 0);
  EXPECT_EQ(adjustment.out.substr(0, adjustment.out.find("  給与所得控除後")),
            "年末調整（2026年分）\n"
            "  給与等の金額                                5,000,000円\n"
            "  徴収税額                                            0円\n");
}

TEST(CliTest, RefusalsExitWithOneAndTheLibrarysMessage) {
  struct Case {
    std::vector<std::string> args;
    std::function<std::string()> library_message;
  };
  const auto message_of = [](auto call) {
    char error[kBuffer];
    EXPECT_EQ(call(error), 1);
    return std::string(error) + "\n";
  };
  const std::vector<Case> cases = {
      {{"income-tax", "--taxable-income", "5000000", "--date", "1988-12-31"},
       [&] {
         return message_of([](char* e) {
           TavroIncomeTaxResult r{};
           return tavro_calc_income_tax(5000000, 1988, 12, 31, 0, &r, e, kBuffer);
         });
       }},
      {{"withholding-tax", "--payment-amount", "1", "--date", "2024-02-30", "--category", "4"},
       [&] {
         return message_of([](char* e) {
           TavroWithholdingTaxResult r{};
           return tavro_calc_withholding_tax(1, 0, 2024, 2, 30, 4, 0, &r, e, kBuffer);
         });
       }},
      {{"consumption-tax", "--amount", "18446744073709551615", "--date", "2024-04-01"},
       [&] {
         return message_of([](char* e) {
           TavroConsumptionTaxResult r{};
           return tavro_calc_consumption_tax(UINT64_MAX, 2024, 4, 1, 0, &r, e, kBuffer);
         });
       }},
      {{"income-deductions", "--total-income-amount", "1", "--date", "2024-04-01",
        "--dependent-general-count", "65536"},
       [&] {
         return message_of([](char* e) {
           TavroIncomeDeductionInput input{};
           input.total_income_amount = 1;
           input.year = 2024;
           input.month = 4;
           input.day = 1;
           input.dependent_general_count = 65536;
           TavroIncomeDeductionResult r{};
           return tavro_calc_income_deductions(&input, &r, e, kBuffer);
         });
       }},
      {{"year-end-adjustment", "--year", "2024", "--salary-amount", "5000000"},
       [&] {
         return message_of([](char* e) {
           TavroYearEndAdjustmentInput input{};
           input.year = 2024;
           input.salary_amount = 5000000;
           TavroYearEndAdjustmentResult r{};
           return tavro_calc_year_end_adjustment(&input, &r, e, kBuffer);
         });
       }},
      {{"salary-withholding", "--date", "2026-07-10", "--column", "2", "--method", "2",
        "--taxable-pay-amount", "300000"},
       [&] {
         return message_of([](char* e) {
           TavroSalaryWithholdingInput input{};
           input.year = 2026;
           input.month = 7;
           input.day = 10;
           input.column = TAVRO_PAYROLL_COLUMN_OTSU;
           input.method = TAVRO_PAYROLL_METHOD_ELECTRONIC;
           input.taxable_pay_amount = 300000;
           TavroSalaryWithholdingResult r{};
           return tavro_calc_salary_withholding(&input, &r, e, kBuffer);
         });
       }},
      // An explicit 0 is not the default column: the library names it.
      {{"bonus-withholding", "--date", "2026-07-10", "--column", "0", "--bonus-amount", "1",
        "--previous-month-taxable-pay-amount", "1"},
       [&] {
         return message_of([](char* e) {
           TavroBonusWithholdingInput input{};
           input.year = 2026;
           input.month = 7;
           input.day = 10;
           input.bonus_amount = 1;
           input.previous_month_taxable_pay_amount = 1;
           TavroBonusWithholdingResult r{};
           return tavro_calc_bonus_withholding(&input, &r, e, kBuffer);
         });
       }},
  };
  for (const Case& c : cases) {
    const Ran run = tavro(c.args);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.library_message());
  }
}

TEST(CliTest, UsageErrorsExitWithTwoBeforeAnyCall) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // a part of the message on standard error
  };
  const std::vector<Case> cases = {
      {{"consumption-tax", "--amount", "-5", "--date", "2024-04-01"},
       "--amount: expected a whole number of yen from 0 to 18446744073709551615, found \"-5\""},
      {{"consumption-tax", "--amount=12.5", "--date", "2024-04-01"}, "found \"12.5\""},
      {{"consumption-tax", "--amount", "1e6", "--date", "2024-04-01"}, "found \"1e6\""},
      {{"consumption-tax", "--amount", "+5", "--date", "2024-04-01"}, "found \"+5\""},
      {{"consumption-tax", "--amount", "18446744073709551616", "--date", "2024-04-01"},
       "found \"18446744073709551616\""},
      {{"consumption-tax", "--amount", "", "--date", "2024-04-01"}, "found \"\""},
      {{"consumption-tax", "--amount", " 5", "--date", "2024-04-01"}, "found \" 5\""},
      {{"consumption-tax", "--amount", "5", "--date", "2024-4-1"},
       "--date: expected a date written YYYY-MM-DD"},
      {{"consumption-tax", "--date", "2024-04-01"}, "missing --amount"},
      {{"consumption-tax", "--amount", "5"}, "missing --date"},
      {{"consumption-tax", "--amount", "5", "--date", "2024-04-01", "--amount", "6"},
       "--amount is given twice"},
      {{"consumption-tax", "--amount", "5", "--date", "2024-04-01", "--reduced=yes"},
       "--reduced takes no value"},
      {{"consumption-tax", "--amount", "5", "--date", "2024-04-01", "--rate", "8"},
       "unknown option \"--rate\""},
      {{"consumption-tax", "5", "--date", "2024-04-01"}, "unexpected argument \"5\""},
      {{"consumption-tax", "--amount"}, "--amount needs a value"},
      {{"withholding-tax", "--payment-amount", "1", "--date", "2024-04-01", "--category", "4294967296"},
       "--category: expected a code from 0 to 4294967295"},
      {{"stamp-tax", "--document", "1", "--date", "2024-04-01", "--flags", "0x"},
       "--flags: expected a bit mask"},
      {{"year-end-adjustment", "--year", "65536", "--salary-amount", "1"},
       "--year: expected a year from 0 to 65535, found \"65536\""},
      {{"year-end-adjustment", "--year", "2026", "--salary-amount", "1", "--dependents-16-to-18-count",
        "4294967296"},
       "--dependents-16-to-18-count: expected a whole number from 0 to 4294967295"},
      {{"year-end-adjustment", "--year", "2026", "--salary-amount", "1", "--specific-relative-income-amounts",
        "1,2,3,4,5,6,7,8,9"},
       "at most 8 separated by commas, found \"1,2,3,4,5,6,7,8,9\""},
      {{"year-end-adjustment", "--year", "2026", "--salary-amount", "1", "--specific-relative-income-amounts",
        "700000,,800000"},
       "found \"700000,,800000\""},
      {{"year-end-adjustment", "--year", "2026", "--salary-amount", "1", "--specific-relative-income-amounts",
        "700000,-1"},
       "found \"700000,-1\""},
      {{"salary-withholding", "--date", "2026-07-10"}, "missing --taxable-pay-amount"},
      {{"salary-withholding", "--date", "2026-07-10", "--taxable-pay-amount", "300000", "--method", "2a"},
       "--method: expected a code from 0 to 4294967295 or a name: table, electronic, found \"2a\""},
      {{"salary-withholding", "--date", "2026-07-10", "--taxable-pay-amount", "300000", "--dependents-count",
        "-1"},
       "--dependents-count: expected a whole number from 0 to 4294967295, found \"-1\""},
      {{"bonus-withholding", "--date", "2026-07-10", "--bonus-amount", "500000"},
       "missing --previous-month-taxable-pay-amount"},
      {{"bonus-withholding", "--date", "2026-07-10", "--bonus-amount", "5",
        "--previous-month-taxable-pay-amount", "0", "--bonus-period-over-six-months=1"},
       "--bonus-period-over-six-months takes no value"},
      {{"social-insurance", "--premium-year", "2026", "--premium-month", "256",
        "--standard-monthly-remuneration", "300000", "--birth-date", "1981-05-10"},
       "--premium-month: expected a month from 0 to 255, found \"256\""},
      {{"social-insurance", "--premium-year", "2026", "--premium-month", "4",
        "--standard-monthly-remuneration", "300000", "--birth-date", "1981-05-10", "--insurer", "other",
        "--health-rate", "9.2%"},
       "--health-rate: expected a fraction N/D of whole numbers from 0 to 18446744073709551615, found "
       "\"9.2%\""},
      {{"social-insurance", "--premium-year", "2026", "--premium-month", "4",
        "--standard-monthly-remuneration", "300000", "--birth-date", "1981-05-10", "--insurer", "other",
        "--health-rate", "92/"},
       "found \"92/\""},
      {{"invoice", "--date", "2024-04-01", "--line", "1000"}, "--line: expected AMOUNT:RATE_KIND"},
      {{"invoice", "--date", "2024-04-01", "--line", "1000:standard:2"}, "--line: expected AMOUNT:RATE_KIND"},
      {{"invoice", "--date", "2024-04-01", "--line", "1000:standard", "--line", "1000:food"},
       "--line: rate_kind: expected a code from 0 to 4294967295 or a name: standard, reduced, exempt, found "
       "\"1000:food\""},
      {{"invoice", "--date", "2024-04-01", "--line", "-1:standard"},
       "--line: amount: expected a whole number of yen from 0 to 18446744073709551615, found "
       "\"-1:standard\""},
      {{"invoice", "--line", "1000:standard"}, "missing --date"},
      {{"invoice", "--date", "2024-04-01", "--rounding", "nearest"},
       "--rounding: expected a code from 0 to 4294967295 or a name: floor, ceil, half-up"},
      {{"invoice-consumption-tax", "--date", "2024-04-01"}, "unknown command \"invoice-consumption-tax\""},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"batch", "--threads", "0"}, "--threads: expected a number of threads from 1 to 256, found \"0\""},
      {{"batch", "--threads", "2", "--threads", "3"}, "--threads is given twice"},
  };
  for (const Case& c : cases) {
    const Ran run = tavro(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(CliTest, BatchAnswersMalformedLinesInTheMiddleAndGoesOn) {
  const std::string good = R"({"entry": "consumption_tax", "amount": 1000, "date": "2024-04-01"})";
  struct Bad {
    std::string line;
    const char* error;
  };
  const std::vector<Bad> bad = {
      {"not json", "not JSON"},
      {"", "an empty line is not a request"},
      {R"({"entry": "consumption_tax", "amount": -1, "date": "2024-04-01"})",
       "amount: expected a whole number of yen from 0 to 18446744073709551615, found -1"},
      {R"({"entry": "consumption_tax", "amount": 1.5, "date": "2024-04-01"})",
       "found a number with a fraction or an exponent"},
      {R"({"entry": "consumption_tax", "amount": 1e3, "date": "2024-04-01"})",
       "found a number with a fraction or an exponent"},
      {R"({"entry": "consumption_tax", "amount": "1000", "date": "2024-04-01"})", "found a string"},
      {R"({"entry": "consumption_tax", "amount": 18446744073709551616, "date": "2024-04-01"})",
       "beyond 18446744073709551615"},
      {R"({"entry": "consumption_tax", "amount": 1, "date": "2024/04/01"})", "date: expected a date written"},
      {R"({"entry": "consumption_tax", "amount": 1, "date": "2024-04-01", "apply_reduced_rate": 1})",
       "apply_reduced_rate: expected true or false, found an integer"},
      {R"({"entry": "consumption_tax", "date": "2024-04-01"})", "missing amount"},
      {R"({"entry": "employment_insurance", "date": "2026-04-01", "wage_amount": 1, "rounding": "half"})",
       "rounding: expected a code from 0 to 4294967295 or a name: payroll, cash, floor"},
      {R"({"entry": "social_insurance", "premium_year": 2026, "premium_month": 4, )"
       R"("standard_monthly_remuneration": 300000, "birth_date": "1981-05-10", "health_rate": 0.092})",
       "health_rate: expected a fraction N/D"},
      {R"({"entry": "social_insurance", "premium_year": 2026, "premium_month": 4, )"
       R"("standard_monthly_remuneration": 300000, "birth_date": "1981-05-10", "care_rate": [18, 1000]})",
       "care_rate: expected a fraction N/D of whole numbers from 0 to 18446744073709551615, found an array"},
      {R"({"entry": "consumption_tax", "amount": 1, "amount": 2, "date": "2024-04-01"})",
       "key \"amount\" given twice"},
      {R"({"entry": "consumption_tax", "amount": 1, "date": "2024-04-01", "rate": 8})",
       "unknown key \"rate\" for consumption_tax"},
      {R"({"entry": "consumption-tax", "amount": 1, "date": "2024-04-01"})",
       "unknown entry \"consumption-tax\""},
      {R"({"amount": 1, "date": "2024-04-01"})", "missing key \"entry\""},
      {R"({"entry": "withholding_tax", "payment_amount": 1, "date": "2024-04-01", "category": 4294967296})",
       "category: expected a code from 0 to 4294967295"},
      {R"({"entry": "stamp_tax", "document_code": 1, "date": "2024-04-01", "has_stated_amount": false, )"
       R"("stated_amount": 5})",
       "stated_amount is given, but has_stated_amount is false"},
      {R"({"entry": "consumption_tax", "amount": 1, "date": "2024-04-01", "id": [1]})",
       "id: expected a string or an integer"},
      {R"({"entry": "year_end_adjustment", "year": 2026, "salary_amount": 1, )"
       R"("specific_relative_income_amounts": [1, 2, 3, 4, 5, 6, 7, 8, 9]})",
       "specific_relative_income_amounts: expected whole numbers of yen from 0 to 18446744073709551615, at "
       "most "
       "8, found 9 values"},
      {R"({"entry": "year_end_adjustment", "year": 2026, "salary_amount": 1, )"
       R"("specific_relative_income_amounts": [700000, 1.5]})",
       "found a number with a fraction"},
      {R"({"entry": "year_end_adjustment", "year": 2026, "salary_amount": 1, )"
       R"("specific_relative_income_amounts": 700000})",
       "specific_relative_income_amounts: expected an array of"},
      {R"({"entry": "year_end_adjustment", "year": 2026, "salary_amount": 1, "has_spouse": false, "spouse_disability": 1})",
       "spouse_disability is given, but has_spouse is false"},
      {R"({"entry": "salary_withholding", "date": "2026-07-10", "column": "甲", "taxable_pay_amount": 1})",
       "column: expected a code from 0 to 4294967295 or a name: ko, otsu, hei, found \"甲\""},
      {R"({"entry": "bonus_withholding", "date": "2026-07-10", "bonus_amount": 1, )"
       R"("previous_month_taxable_pay_amount": 0, "bonus_period_over_six_months": 1})",
       "bonus_period_over_six_months: expected true or false, found an integer"},
      {R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": 5})",
       "lines: expected an array of [amount, rate_kind] arrays, at most 100000, found an integer"},
      {R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": [[1000, 1], 1000]})",
       "lines: expected an array of [amount, rate_kind] arrays, at most 100000, found an integer"},
      {R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": [[1000]]})",
       "found an array of 1 values"},
      {R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": [[1000, "food"]]})",
       "lines.rate_kind: expected a code from 0 to 4294967295 or a name: standard, reduced, exempt"},
      {R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": [[-1, 1]]})",
       "lines.amount: expected a whole number of yen"},
      {R"({"entry": "invoice", "date": "2024-04-01"})", "unknown entry \"invoice\""},
      {"[1, 2]", "a request is a JSON object, found an array"},
      {R"({"entry": "consumption_tax", "amount": 1, "date": "2024-04-01"} {})", "not JSON"},
      {std::string(R"({"entry": "consumption_tax", "amount": 1, "date": ")") + "\xff" + R"("})", "not JSON"},
  };
  const std::string refused = R"({"entry": "consumption_tax", "amount": 1, "date": "2024-13-01", "id": "r"})";
  for (const char* threads : {"1", "3"}) {
    SCOPED_TRACE(threads);
    std::string input = good + "\n";
    for (const Bad& b : bad) {
      input += b.line + "\n" + good + "\n";
    }
    input += refused + "\r\n" + good;  // a CRLF line, and a last line without a newline
    const Ran run = tavro({"batch", "--threads", threads}, input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 2 * bad.size() + 3);
    const std::string good_answer = lines[0];
    EXPECT_EQ(parse_flat(good_answer)["status"], "0");
    for (std::size_t i = 0; i < bad.size(); ++i) {
      const std::size_t line = 2 + 2 * i;  // counted from 1
      Flat answer = parse_flat(lines[line - 1]);
      EXPECT_EQ(answer["status"], "\"invalid_request\"") << bad[i].line;
      EXPECT_EQ(answer["line"], std::to_string(line));
      EXPECT_NE(answer["error"].find(bad[i].error), std::string::npos) << answer["error"];
      EXPECT_EQ(lines[line], good_answer);
    }
    const Flat refusal = parse_flat(lines[lines.size() - 2]);
    EXPECT_EQ(refusal.at("id"), "\"r\"");
    EXPECT_EQ(refusal.at("status"), "1");
    EXPECT_EQ(refusal.at("error").substr(0, 7), "\"無効");
    EXPECT_EQ(lines.back(), good_answer);
  }
}

// An invoice's lines have storage of their own: as many as the capacity are
// taken, one more is an invalid request.
TEST(CliTest, BatchTakesAnInvoiceOfAsManyLinesAsItsCapacity) {
  const auto invoice = [](std::size_t lines) {
    std::string line = R"({"entry": "invoice_consumption_tax", "date": "2024-04-01", "lines": [)";
    for (std::size_t i = 0; i < lines; ++i) {
      line += i == 0 ? "[1, \"standard\"]" : ", [1, 1]";
    }
    return line + "]}\n";
  };
  const Ran run = tavro({"batch"}, invoice(100'000) + invoice(100'001));
  EXPECT_EQ(run.status, 2);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_NE(lines[0].find(R"("net_amount": 100000, "tax_amount": 10000, "gross_amount": 110000, )"
                          R"("rate_numer": 10, "rate_denom": 100, "line_count": 100000})"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("lines: expected an array of [amount, rate_kind] arrays, at most 100000, found "
                          "100001 records"),
            std::string::npos)
      << lines[1];
}

TEST(CliTest, BatchKeepsTheInputOrderOnAnyNumberOfThreads) {
  // Thousands of requests, answered in blocks by several threads: every
  // answer must be the library's for its own line, in the input's order.
  std::string input;
  std::vector<std::string> expected;
  const std::uint16_t years[] = {1988, 1997, 2015, 2019, 2024};
  for (std::uint64_t i = 1; i <= 6000; ++i) {
    if (i % 97 == 0) {
      input += std::string("{\"entry\": \"consumption_tax\", \"id\": ") + std::to_string(i) + "}\n";
      expected.push_back(std::string("{\"id\": ") + std::to_string(i) +
                         ", \"status\": \"invalid_request\", \"line\": " + std::to_string(i) +
                         ", \"error\": \"missing amount\"}");
      continue;
    }
    const std::uint64_t amount = i * 7919 + (i % 3 == 0 ? 18446744073709000000u : 0);
    const std::uint16_t year = years[i % 5];
    const int reduced = i % 4 == 0 ? 1 : 0;
    input += std::string("{\"entry\": \"consumption_tax\", \"id\": ") + std::to_string(i) +
             ", \"amount\": " + std::to_string(amount) + ", \"date\": \"" + std::to_string(year) +
             "-11-30\", \"apply_reduced_rate\": " + (reduced != 0 ? "true" : "false") + "}\n";
    TavroConsumptionTaxResult r{};
    char error[kBuffer];
    std::string answer = std::string("{\"id\": ") + std::to_string(i) + ", \"status\": ";
    if (tavro_calc_consumption_tax(amount, year, 11, 30, reduced, &r, error, kBuffer) == 0) {
      answer += std::string("0, \"tax_amount\": ") + std::to_string(r.tax_amount) +
                ", \"amount_with_tax\": " + std::to_string(r.amount_with_tax) +
                ", \"amount_without_tax\": " + std::to_string(r.amount_without_tax) +
                ", \"applied_rate_numer\": " + std::to_string(r.applied_rate_numer) +
                ", \"applied_rate_denom\": " + std::to_string(r.applied_rate_denom) +
                ", \"is_reduced_rate\": " + std::to_string(r.is_reduced_rate) + "}";
    } else {
      answer += std::string("1, \"error\": \"") + std::string(error) + "\"}";
    }
    expected.push_back(answer);
  }
  for (const char* threads : {"1", "2", "5"}) {
    const Ran run = tavro({"batch", "--threads", threads}, input);
    EXPECT_EQ(run.status, 2) << threads;
    EXPECT_EQ(lines_of(run.out), expected) << threads;
  }
}

TEST(CliTest, BatchAnswersEachLineBeforeTheNextArrives) {
  // A caller that writes one request and waits for its answer (a co-process)
  // must get it without closing the input.
  for (const char* threads : {"1", "2"}) {
    int to_child[2];
    int from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    char* argv[] = {const_cast<char*>(TAVRO_CLI_PATH), const_cast<char*>("batch"),
                    const_cast<char*>("--threads"), const_cast<char*>(threads), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TAVRO_CLI_PATH, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    for (int round = 0; round < 3; ++round) {
      const std::string request = R"({"entry": "consumption_tax", "amount": 100, "date": "2024-04-01"})"
                                  "\n";
      ASSERT_EQ(write(to_child[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
      std::string answer;
      while (answer.find('\n') == std::string::npos) {
        pollfd ready{from_child[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10'000), 1) << "no answer within 10 s on " << threads << " thread(s)";
        char buffer[512];
        const ssize_t got = read(from_child[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        answer.append(buffer, static_cast<std::size_t>(got));
      }
      EXPECT_EQ(parse_flat(answer)["tax_amount"], "10");
    }
    close(to_child[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(from_child[0]);
  }
}

TEST(CliTest, BatchAnswersAnOverlongLineAndReadsOn) {
  const std::string good = R"({"entry": "consumption_tax", "amount": 1000, "date": "2024-04-01"})";
  const std::string input = good + "\n" + std::string(1 << 21, ' ') + "\n" + good + "\n";
  const Ran run = tavro({"batch"}, input);
  EXPECT_EQ(run.status, 2);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1],
            R"({"status": "invalid_request", "line": 2, "error": "the line is longer than 1048576 bytes"})");
  EXPECT_EQ(lines[2], lines[0]);
}

TEST(CliTest, HelpForEveryCommandAndTheVersions) {
  for (const char* command :
       {"consumption-tax", "withholding-tax", "income-tax", "brokerage-fee", "stamp-tax", "income-deductions",
        "income-tax-assessment", "year-end-adjustment", "salary-withholding", "bonus-withholding", "batch"}) {
    const Ran run = tavro({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.rfind(std::string("tavro ") + command + ": ", 0), 0u) << run.out;
    const Ran listed = tavro({"--help"});
    EXPECT_NE(listed.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  }
  const Ran version = tavro({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find(std::string("C interface ") + std::to_string(TAVRO_C_FFI_VERSION) +
                             " (library loaded: " + std::to_string(tavro_c_ffi_version()) + ")"),
            std::string::npos)
      << version.out;
  EXPECT_EQ(tavro({}).status, 2);
}

}  // namespace

TEST(CliTest, BatchEchoesTheIdWhereverItStandsAndSkipsAByteOrderMark) {
  const std::string good = R"({"entry": "consumption_tax", "amount": 1000, "date": "2024-04-01")";
  const std::string overlong =
      R"({"id": "long", "entry": "consumption_tax", "pad": ")" + std::string(1 << 21, 'x') + R"("})";
  struct Case {
    std::string line;
    std::string starts;  // the answer's beginning
  };
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF" + good + R"(, "id": "first"})", R"({"id": "first", "status": 0,)"},
      {R"({"entry": "x", "id": "r2"})", R"({"id": "r2", "status": "invalid_request", "line": 2,)"},
      {good + R"(, "id": 7})", R"({"id": 7, "status": 0,)"},
      {R"({"entry": "consumption_tax", "date": "2024-13-01", "amount": 1, "id": "r"})",
       R"({"id": "r", "status": 1,)"},
      // Not JSON: the id is still found by the scan, but not inside a string.
      {R"({"id": "b\"q", "entry": )", R"({"id": "b\"q", "status": "invalid_request", "line": 5,)"},
      {R"({"note": "\"id\": \"x\"", broken)", R"({"status": "invalid_request", "line": 6,)"},
      {R"({"entry": "consumption_tax", "id": 012, )", R"({"status": "invalid_request", "line": 7,)"},
      {overlong, R"({"id": "long", "status": "invalid_request", "line": 8, "error": "the line is longer)"},
  };
  std::string input;
  for (const Case& c : cases) {
    input += c.line + "\n";
  }
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    const Ran run = tavro({"batch", "--threads", threads}, input);
    EXPECT_EQ(run.status, 2);
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with(cases[i].starts)) << lines[i];
    }
  }
}

TEST(CliTest, BatchProgressEndsWithTheTotals) {
  const std::string good = R"({"entry": "consumption_tax", "amount": 1000, "date": "2024-04-01"})";
  const std::string refused = R"({"entry": "consumption_tax", "amount": 1000, "date": "2024-02-30"})";
  const Ran run = tavro({"batch", "--progress"}, good + "\n" + refused + "\n" + good + "\nnope\n");
  EXPECT_EQ(run.status, 2);
  const std::size_t last = run.err.rfind('\r');
  ASSERT_NE(last, std::string::npos) << run.err;
  const std::string totals = run.err.substr(last + 1);
  EXPECT_TRUE(totals.starts_with("処理済み 4 行（結果 2、拒否 1、不正な要求 1、")) << totals;
  EXPECT_TRUE(totals.ends_with(" 秒）\x1b[K\n")) << totals;
  // Without --progress and off a terminal, nothing.
  EXPECT_EQ(tavro({"batch"}, good + "\n").err, "");
}

TEST(CliTest, CodesAreTakenByTheirNamesAndTheLawsNumbers) {
  const std::vector<std::string> payroll = {"salary-withholding", "--date", "2026-07-10",
                                            "--taxable-pay-amount", "300000"};
  const std::vector<std::string> stamp = {"stamp-tax", "--amount", "100000", "--date", "2024-04-01"};
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    args.push_back("--json");
    return args;
  };
  struct Case {
    std::vector<std::string> named;
    std::vector<std::string> coded;
  };
  const std::vector<Case> cases = {
      {with(payroll, {"--column", "otsu"}), with(payroll, {"--column", "2"})},
      {with(payroll, {"--column", "ko", "--method", "electronic"}),
       with(payroll, {"--column", "1", "--method", "2"})},
      {{"withholding-tax", "--payment-amount", "2000000", "--date", "2024-06-01", "--category",
        "professional"},
       {"withholding-tax", "--payment-amount", "2000000", "--date", "2024-06-01", "--category", "2"}},
      {with(stamp, {"--document", "17-1"}), with(stamp, {"--document", "23"})},
      {with(stamp, {"--document", "第17号の1"}), with(stamp, {"--document", "23"})},
      {with(stamp, {"--document", "第11号文書"}), with(stamp, {"--document", "17"})},
      {with(stamp, {"--document", "sales-receipt", "--flags", "non-business"}),
       with(stamp, {"--document", "23", "--flags", "0x40"})},
      // Two flags of the same document; the library judges them as it would the mask.
      {with(stamp, {"--document", "sales-receipt", "--flags", "non-business,appended-receipt"}),
       with(stamp, {"--document", "23", "--flags", "192"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named[c.named.size() - 2]);
    const Ran named = tavro(c.named);
    const Ran coded = tavro(c.coded);
    EXPECT_EQ(named.status, coded.status);
    EXPECT_EQ(named.out, coded.out);
    EXPECT_NE(named.out, "");
  }
  // Batch takes the same names.
  const Ran batch =
      tavro({"batch"}, R"({"entry": "stamp_tax", "document_code": "17-1", "stated_amount": 100000, )"
                       R"("date": "2024-04-01", "flags": "non-business"})"
                       "\n"
                       R"({"entry": "stamp_tax", "document_code": 23, "stated_amount": 100000, )"
                       R"("date": "2024-04-01", "flags": 64})"
                       "\n");
  const auto answers = lines_of(batch.out);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_NE(answers[0].find(R"("status": 0)"), std::string::npos);

  struct Wrong {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Wrong> wrong = {
      {with(stamp, {"--document", "1-1"}),
       "the law's number 1-1 names more than one kind: give "
       "real-estate-transfer or other-transfer"},
      {with(stamp, {"--document", "receipt"}),
       "expected a code from 0 to 4294967295 or a name (--list-documents)"},
      {with(stamp, {"--document", "23", "--flags", "non-business,"}), "--flags: expected a bit mask"},
      {with(payroll, {"--column", "tei"}), "or a name: ko, otsu, hei, found \"tei\""},
  };
  for (const Wrong& w : wrong) {
    const Ran run = tavro(w.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(w.message), std::string::npos) << run.err;
  }

  const Ran documents = tavro({"stamp-tax", "--list-documents"});
  EXPECT_EQ(documents.status, 0);
  EXPECT_EQ(lines_of(documents.out).size(), 28u);
  EXPECT_NE(
      documents.out.find("\n  23  17-1   sales-receipt              第17号文書1 売上代金に係る受取書\n"),
      std::string::npos)
      << documents.out;
  const Ran flags = tavro({"stamp-tax", "--list-flags"});
  EXPECT_EQ(flags.status, 0);
  EXPECT_NE(flags.out.find("\n0x040  non-business "), std::string::npos) << flags.out;
  EXPECT_EQ(tavro({"stamp-tax", "--list-documents", "--json"}).status, 2);
}

TEST(CliTest, JsonRefusalsAreOneJsonObjectOnStandardOutput) {
  const std::vector<std::string> args = {"stamp-tax", "--document", "99", "--date", "2024-04-01"};
  const Ran plain = tavro(args);
  std::vector<std::string> json_args = args;
  json_args.push_back("--json");
  const Ran json = tavro(json_args);
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "");
  ASSERT_TRUE(plain.err.ends_with("\n"));
  const std::string message = plain.err.substr(0, plain.err.size() - 1);
  ASSERT_EQ(message.find_first_of("\"\\"), std::string::npos);  // the same text in JSON
  EXPECT_EQ(json.out, R"({"status": 1, "message": ")" + message + "\"}\n");
}

TEST(CliTest, HumanTablesShowPeoplesWordsAndTheJsonTheLibrarysText) {
  const std::vector<std::string> fee = {"brokerage-fee", "--price", "5000000", "--date", "2024-07-01"};
  const Ran human = tavro(fee);
  EXPECT_EQ(human.status, 0);
  EXPECT_NE(human.out.find("  200万円超400万円以下の部分  2,000,000円"), std::string::npos) << human.out;
  EXPECT_EQ(human.out.find("tier"), std::string::npos) << human.out;
  std::vector<std::string> json = fee;
  json.push_back("--json");
  EXPECT_NE(tavro(json).out.find(R"("label": "tier2")"), std::string::npos);

  const Ran stamp = tavro(
      {"stamp-tax", "--document", "real-estate-transfer", "--amount", "5000000", "--date", "2024-04-01"});
  EXPECT_NE(stamp.out.find("  適用された特例  不動産の譲渡に関する契約書の軽減税率\n"), std::string::npos)
      << stamp.out;
}
