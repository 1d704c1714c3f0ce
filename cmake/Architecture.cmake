# The library graph in docs/architecture.md is generated from the targets
# themselves, so it cannot drift from the build:
#   zel_describe(<target> "<one line>")   next to each product library and program
#   zel_write_architecture()             once, after every folder is added
# writes <build>/architecture.md; the target `architecture-doc` copies it over
# docs/architecture.md and the test `architecture_doc_test` fails while they differ,
# while a top folder is missing from the README's layout table, or while the
# table names a folder that does not exist.

function(zel_describe target summary)
  set_property(TARGET ${target} PROPERTY ZEL_SUMMARY "${summary}")
endfunction()

# Product targets: everything outside tests/, bench/ and fuzz/.
function(_zel_collect_targets dir out)
  set(found)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(NOT rel MATCHES "^(tests|bench|fuzz)(/|$)")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      # Qt's resource objects belong to the library that adds them.
      if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$"
         AND NOT t MATCHES "_resources_[0-9]+$")
        list(APPEND found ${t})
      endif()
    endforeach()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _zel_collect_targets(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zel_write_architecture)
  _zel_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(libs "")
  set(programs "")
  set(graph "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(summary ${t} ZEL_SUMMARY)
    if(NOT summary)
      message(FATAL_ERROR "Target ${t} has no zel_describe() line for docs/architecture.md")
    endif()
    get_target_property(src ${t} SOURCE_DIR)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${src})
    get_target_property(deps ${t} LINK_LIBRARIES)
    set(uses "")
    foreach(d ${deps})
      if(d IN_LIST targets)
        list(APPEND uses "`${d}`")
        string(REPLACE "-" "_" from ${t})
        string(REPLACE "-" "_" to ${d})
        string(APPEND graph "  ${from} --> ${to}\n")
      endif()
    endforeach()
    list(JOIN uses ", " uses)
    if(uses STREQUAL "")
      set(uses "—")
    endif()
    set(row "| `${t}` | `${folder}/` | ${uses} | ${summary} |\n")
    if(type STREQUAL "EXECUTABLE")
      string(APPEND programs "${row}")
    else()
      string(APPEND libs "${row}")
    endif()
  endforeach()
  set(text "# Architecture

Generated from the CMake targets (`cmake --build <build> --target architecture-doc`);
the test `architecture_doc_test` fails when this page, the README's layout table
or the folders drift apart. A library used by more than one program lives in a
top folder of its own; \"uses\" lists the direct links between our own targets.

## Libraries

| library | folder | uses | what it holds |
|---|---|---|---|
${libs}
## Programs

| program | folder | uses | what it is |
|---|---|---|---|
${programs}
## Graph

```mermaid
graph BT
${graph}```
")
  file(WRITE ${CMAKE_BINARY_DIR}/architecture.md "${text}")
  add_custom_target(architecture-doc
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/architecture.md ${CMAKE_SOURCE_DIR}/docs/architecture.md
    VERBATIM)
  if(ZEL_BUILD_TESTS)
    add_test(NAME architecture_doc_test
             COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DGENERATED=${CMAKE_BINARY_DIR}/architecture.md
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckArchitecture.cmake)
  endif()
endfunction()
