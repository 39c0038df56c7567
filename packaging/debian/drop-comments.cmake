# Run by CPack on the staged files before it packs them: the compilers' version notes in the
# .comment section of every ELF file are of no use in an installed binary (dh_strip drops them
# too). The debug information is split off afterwards, by the package generator.
cmake_policy(SET CMP0009 NEW)
find_program(objcopy objcopy REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f IN LISTS staged)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${objcopy} --remove-section=.comment "${f}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy could not drop the .comment section of ${f}")
    endif()
  endif()
endforeach()
