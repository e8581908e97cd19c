# The stand-in for the user's application-data folder during a test run.
#   cmake -DMODE=prepare -DSANDBOX=<folder> -P sandbox.cmake   empties it before the tests
#   cmake -DMODE=check -DSANDBOX=<folder> -P sandbox.cmake     fails when a test left anything
#                                                              in it: outside ctest, that test
#                                                              would have written into the
#                                                              user's own folder
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${SANDBOX}")
  file(MAKE_DIRECTORY "${SANDBOX}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE written LIST_DIRECTORIES false "${SANDBOX}/*")
  if(written)
    list(JOIN written "\n  " listing)
    message(FATAL_ERROR "tests wrote into the application-data folder; each test's store belongs in a temporary folder of its own:\n  ${listing}")
  endif()
  message(STATUS "nothing written into ${SANDBOX}")
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
