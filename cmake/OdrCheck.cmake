# One definition of each type. Two different definitions of one type linked
# into one program are no link error, yet the program is wrong (GCC merges
# their inline functions, so code of one type may run on the other). With
# ZEL_ODR_CHECK the objects also keep GCC's intermediate code (fat LTO objects;
# programs still link their native code), and the target `odr-check`, built
# with everything, reads for each program and test the objects it is made of
# with lto-dump, which reports two different definitions of a type (-Wodr, an
# error with ZEL_WERROR) as the link-time optimiser would.
#   zel_odr_setup()   before the first target
#   zel_odr_check()   once, after every folder is added

function(zel_odr_setup)
  if(NOT ZEL_ODR_CHECK)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ZEL_ODR_CHECK needs GCC")
  endif()
  string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
  find_program(ZEL_LTO_DUMP NAMES lto-dump-${major} lto-dump REQUIRED)
  add_compile_options(-flto -ffat-lto-objects)
  add_link_options(-fno-lto)
endfunction()

# Our static, object and shared libraries that target links, directly or
# through other libraries, appended to the list named by out.
function(_zel_odr_libraries target out)
  set(found ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS links interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(NOT TARGET ${lib} OR lib IN_LIST found)
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    get_target_property(type ${lib} TYPE)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    list(APPEND found ${lib})
    _zel_odr_libraries(${lib} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_zel_odr_programs dir out)
  set(found ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _zel_odr_programs(${sub} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every program and test: its own objects and all objects of the libraries it
# links (the linker may leave some out; a clash among them is one waiting for
# the next program that needs both).
function(zel_odr_check)
  if(NOT ZEL_ODR_CHECK)
    return()
  endif()
  set(werror)
  if(ZEL_WERROR)
    set(werror -Werror)
  endif()
  set(programs)
  _zel_odr_programs(${CMAKE_SOURCE_DIR} programs)
  set(stamps)
  foreach(program ${programs})
    set(libraries)
    _zel_odr_libraries(${program} libraries)
    set(objects $<TARGET_OBJECTS:${program}>)
    foreach(lib ${libraries})
      list(APPEND objects $<TARGET_OBJECTS:${lib}>)
    endforeach()
    set(stamp ${CMAKE_BINARY_DIR}/odr-check/${program}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${ZEL_LTO_DUMP} -Wodr ${werror} ${objects}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${objects}
      COMMENT "One definition of each type in ${program}"
      VERBATIM COMMAND_EXPAND_LISTS)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(odr-check ALL DEPENDS ${stamps})
endfunction()
