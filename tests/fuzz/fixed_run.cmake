# One fuzz target's ctest run: RUNS inputs from seed 1, starting from the committed corpus.
# libFuzzer adds what it finds to its first corpus folder, so that is a scratch folder emptied
# before every run (a run that starts from last run's finds is not the same run twice) and the
# committed corpus comes second, only read. Crash, leak and timeout inputs land in WORK too.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -timeout=10 -rss_limit_mb=2048
    -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the input that did it is in ${WORK}")
endif()
