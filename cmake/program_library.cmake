# A program's library: every source of its directory (none yet: an
# interface library, so that the executable can name it already).
function(zel_program_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${sources})
    target_link_libraries(${name} PUBLIC zel_shared)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zel_shared)
  endif()
endfunction()
