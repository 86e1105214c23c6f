# Fails when a test name CTest lists holds a memory address or raw bytes: gtest prints a parameter
# it has no printer for that way (a C string as its address, a struct as its bytes), the address
# moves with every build and run, and a test can then no longer be picked by its name, nor its time
# kept from one run to the next. Run with -DCTEST=<ctest> in the build folder.
execute_process(COMMAND "${CTEST}" -N OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status})")
endif()
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(names 0)
set(offenders "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR names "${names} + 1")
  if(name MATCHES "0x[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]" OR name MATCHES "-byte object"
     OR name MATCHES "pointing to")
    string(APPEND offenders "  ${name}\n")
  endif()
endforeach()
if(names EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no tests:\n${listed}")
endif()
if(offenders)
  message(FATAL_ERROR "Test names that change from build to build (give the parameter's type a PrintTo):\n"
                      "${offenders}")
endif()
message(STATUS "${names} test names, none holding an address or raw bytes")
