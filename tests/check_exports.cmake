# Fails unless the dynamic symbol table defines exactly the C interface.
set(expected
  tavro_c_ffi_version
  tavro_calc_consumption_tax
  tavro_calc_withholding_tax
  tavro_calc_income_tax
  tavro_calc_brokerage_fee
  tavro_calc_stamp_tax
  tavro_calc_income_deductions
  tavro_calc_income_tax_assessment
  tavro_calc_year_end_adjustment
  tavro_calc_salary_withholding
  tavro_calc_bonus_withholding
  tavro_law_open
  tavro_law_close
  tavro_law_calc_consumption_tax
  tavro_law_calc_withholding_tax
  tavro_law_calc_income_tax
  tavro_law_calc_brokerage_fee
  tavro_law_calc_stamp_tax
  tavro_law_calc_income_deductions
  tavro_law_calc_income_tax_assessment
  tavro_law_calc_year_end_adjustment
  tavro_law_calc_salary_withholding
  tavro_law_calc_bonus_withholding
)
execute_process(COMMAND nm -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported symbols differ\n  expected: ${expected}\n  found:    ${found}")
endif()
message(STATUS "exported: ${found}")
