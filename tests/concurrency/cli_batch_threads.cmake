# Runs `tavro batch` on the same requests with 1 and with 4 threads and
# compares the answers byte for byte.
#
# -DTAVRO= the program
# -DWORK_DIR= a scratch directory

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(requests "")
foreach(i RANGE 1 3000)
  math(EXPR kind "${i} % 5")
  math(EXPR amount "${i} * 7919")
  if(kind EQUAL 0)
    string(APPEND requests "{\"entry\": \"consumption_tax\", \"amount\": ${amount}, \"date\": \"2024-04-01\"}\n")
  elseif(kind EQUAL 1)
    string(APPEND requests "{\"entry\": \"income_tax\", \"taxable_income\": ${amount}, \"date\": \"2024-04-01\"}\n")
  elseif(kind EQUAL 2)
    string(APPEND requests "{\"entry\": \"stamp_tax\", \"document_code\": 1, \"stated_amount\": ${amount}, \"date\": \"2024-04-01\"}\n")
  elseif(kind EQUAL 3)
    string(APPEND requests "{\"entry\": \"withholding_tax\", \"payment_amount\": ${amount}, \"date\": \"2024-04-01\", \"category\": 4}\n")
  else()
    string(APPEND requests "not a request ${i}\n")
  endif()
endforeach()
file(WRITE ${WORK_DIR}/requests.jsonl "${requests}")

foreach(threads 1 4)
  execute_process(COMMAND ${TAVRO} batch --threads ${threads}
    INPUT_FILE ${WORK_DIR}/requests.jsonl OUTPUT_FILE ${WORK_DIR}/answers-${threads}.jsonl
    ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 2 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "tavro batch --threads ${threads} exited ${status}:\n${errors}")
  endif()
endforeach()
file(READ ${WORK_DIR}/answers-1.jsonl one)
file(READ ${WORK_DIR}/answers-4.jsonl four)
string(LENGTH "${one}" length)
if(NOT one STREQUAL four OR length LESS 100000)
  message(FATAL_ERROR "the answers of 4 threads differ from those of one (${length} bytes)")
endif()
