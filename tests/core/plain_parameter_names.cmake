# Fails when a test program lists a parameterised test whose parameter does
# not print as a plain name (letters, digits, underscores): raw bytes would
# make the test list, and the CTest names made from it, change between runs.
# PROGRAMS: the test programs, separated by commas.
string(REPLACE "," ";" programs "${PROGRAMS}")
set(offending "")
foreach(program ${programs})
  execute_process(COMMAND ${program} --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status})")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line ${lines})
    if(line MATCHES "# (GetParam\\(\\)|TypeParam) = " AND
       NOT line MATCHES "# (GetParam\\(\\)|TypeParam) = [A-Za-z0-9_]+$")
      string(SUBSTRING "${line}" 0 160 shown)
      string(APPEND offending "\n  ${program}: ${shown}")
    endif()
  endforeach()
endforeach()
if(offending)
  message(FATAL_ERROR "Parameters that do not print as plain names:${offending}")
endif()
