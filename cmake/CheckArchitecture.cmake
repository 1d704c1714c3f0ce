# cmake -DSOURCE=<tree> -DGENERATED=<build>/architecture.md -P CheckArchitecture.cmake
# Fails when docs/architecture.md differs from the graph generated from the
# targets, or when the README's layout table and the top folders disagree.
cmake_minimum_required(VERSION 3.25)
set(errors "")

file(READ ${GENERATED} generated)
if(EXISTS ${SOURCE}/docs/architecture.md)
  file(READ ${SOURCE}/docs/architecture.md committed)
else()
  set(committed "")
endif()
if(NOT generated STREQUAL committed)
  string(APPEND errors "docs/architecture.md is out of date: run `cmake --build <build> --target architecture-doc`\n")
endif()

# Top folders in the tree (hidden folders and build trees aside).
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
set(folders "")
foreach(e ${entries})
  if(IS_DIRECTORY ${SOURCE}/${e} AND NOT e MATCHES "^(\\.|build)")
    list(APPEND folders ${e})
  endif()
endforeach()

# Rows of the README's layout table: | `folder/` | ... |
file(STRINGS ${SOURCE}/README.md rows REGEX "^\\| `[^`/]+/` \\|")
set(listed "")
foreach(row ${rows})
  string(REGEX REPLACE "^\\| `([^`/]+)/`.*" "\\1" name "${row}")
  list(APPEND listed ${name})
endforeach()

foreach(f ${folders})
  if(NOT f IN_LIST listed)
    string(APPEND errors "top folder ${f}/ has no row in the README's layout table\n")
  endif()
endforeach()
foreach(l ${listed})
  if(NOT l IN_LIST folders)
    string(APPEND errors "the README's layout table names ${l}/, which does not exist\n")
  endif()
endforeach()

# Every folder that holds a product target is a top folder the graph names.
string(REGEX MATCHALL "\\| `[^`]+` \\| `[^`/]+" cells "${generated}")
foreach(cell ${cells})
  string(REGEX REPLACE ".*`([^`/]+)$" "\\1" top "${cell}")
  if(NOT top IN_LIST folders)
    string(APPEND errors "a target lives in ${top}/, which is not a top folder\n")
  endif()
endforeach()

if(errors)
  message(FATAL_ERROR "${errors}")
endif()
message(STATUS "architecture: ${GENERATED} matches docs/architecture.md; README lists every top folder")
