# Writes OUTPUT, a header with ZEL_REVISION: the git revision of SOURCE_DIR
# ("3f2a9c1d07be", with "-dirty" when tracked files are changed), or "" when
# the sources are not a git checkout of their own (a tarball, or a tarball
# unpacked inside some other repository) or git is missing.
# Run at every build (cmake -P); the header is rewritten only when the
# revision changes, so nothing is rebuilt when it has not.

set(revision "")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE top_failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT top_failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT top_failed AND top STREQUAL source)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE revision RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      set(revision "")
    else()
      # No optional locks: a build must not hold the index lock that a commit
      # made at the same time needs.
      execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(changes)
        string(APPEND revision "-dirty")
      endif()
    endif()
  endif()
endif()

file(WRITE ${OUTPUT}.new "// Written by cmake/revision.cmake at build time.\n#define ZEL_REVISION \"${revision}\"\n")
configure_file(${OUTPUT}.new ${OUTPUT} COPYONLY)
file(REMOVE ${OUTPUT}.new)
