# The memory benchmark runs through every action with a few repetitions, ends well and prints its
# table: a line for each action and the time of a store. No figure is judged here (a sanitizer's
# heap is not glibc's, and two repetitions measure nothing).
# Run as: cmake -DPROGRAM=<kvartelo-memory> -P smoke_test.cmake
execute_process(COMMAND ${PROGRAM} --couplings 1:2 --hours 1:2 --merged 1:2 --emptying 1:2 --unification 1:2 --direct 1:2
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "kvartelo-memory ended with ${code}")
endif()
foreach(line "couplings' table, row stores +medium +1-2 "
             "hours assignment, row stores +large +1-2 "
             "merging execution, START again +medium +1-2 "
             "6-3 emptying, START again +medium +1-2 "
             "7 - unification, MENU, again +medium +1-2 "
             "10 - direct changes, saves +medium +1-2 "
             "from the row change to its return: median [0-9.]+ ms over 2 stores")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "kvartelo-memory printed no line matching \"${line}\"")
  endif()
endforeach()
