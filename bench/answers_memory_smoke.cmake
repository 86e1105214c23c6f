# The memory benchmark over many answers runs through a few small counts, ends well and prints a
# line of figures for each. No figure is judged here (a sanitizer's heap and resident set are not
# glibc's); RepairBench.ASessionsMemoryDoesNotFollowItsAnswers judges the heap.
# Run as: cmake -DSCRIPT=<bench/answers-memory> -DPROGRAM=<kvartelo-bench> -P answers_memory_smoke.cmake
execute_process(COMMAND ${SCRIPT} ${PROGRAM} 6 12
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "answers-memory ended with ${code}")
endif()
foreach(line "answers +peak RSS MB +heap first MB +heap last MB +heap peak MB"
             "\n +6 +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+\n"
             "\n +12 +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+\n")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "answers-memory printed no line matching \"${line}\"")
  endif()
endforeach()
