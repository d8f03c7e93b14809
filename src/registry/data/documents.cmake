# The law documents built into the library: the one list of them. Each entry
# is the document's path below this folder (which names it in parse errors)
# and the name of its text in C++ (registry::data::<name>_json). From this
# list come the embedded texts and their accessors, <name>_document() in
# registry/builtin_documents.hpp (generated), and the fuzz target of each
# loader, fuzz_loader_<name>, which feeds load_<name>_params_from_text and
# starts from the document.
set(TAVRO_DOCUMENTS
  consumption_tax/consumption_tax.json:consumption_tax_json
  withholding_tax/withholding_tax.json:withholding_tax_json
  income_tax/income_tax.json:income_tax_json
  real_estate/brokerage_fee.json:brokerage_fee_json
  stamp_tax/stamp_tax.json:stamp_tax_json
  income_tax/deductions.json:income_tax_deduction_json
  income_tax/year_end_adjustment.json:year_end_adjustment_json
  withholding_tax/payroll_withholding.json:payroll_withholding_json
  social_insurance/kyokai_kenpo.json:kyokai_kenpo_json
  social_insurance/child_support.json:child_support_json
  social_insurance/standard_remuneration.json:standard_remuneration_json
  social_insurance/welfare_pension.json:welfare_pension_json
  social_insurance/employment_insurance.json:employment_insurance_json
  withholding_tax/daily_withholding.json:daily_withholding_json
  income_tax/retirement_income.json:retirement_income_json
)
# The payroll tables, one document a period, read only through the index
# that names them (payroll_withholding.json for the monthly and bonus tables,
# daily_withholding.json for the daily ones): embedded with accessors like the
# others and listed by payroll_table_documents(), but with no loader or fuzz
# target of their own (the index's target feeds one of them).
set(TAVRO_PAYROLL_TABLE_DOCUMENTS
  withholding_tax/payroll_2020.json:payroll_2020_json
  withholding_tax/payroll_2026.json:payroll_2026_json
  withholding_tax/payroll_2027.json:payroll_2027_json
  withholding_tax/daily_2026.json:daily_2026_json
  withholding_tax/daily_2027.json:daily_2027_json
)

# The path (below this folder) and the name of the document `entry` of the
# list names: its text is registry::data::<name>_json.
function(tavro_law_document entry path_var name_var)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 symbol)
  string(REGEX REPLACE "_json$" "" name "${symbol}")
  set(${path_var} "${path}" PARENT_SCOPE)
  set(${name_var} "${name}" PARENT_SCOPE)
endfunction()
