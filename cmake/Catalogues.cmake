# Compiles every locale/<Domain>/<lang>.po (a program's domain, or zelvox, the
# shared libraries' own), together with the pieces in
# locale/<Domain>/<lang>/*.po (one per area, so that areas never edit the same
# lines), into build/locale/<lang>/LC_MESSAGES/<Domain>.mo. A piece starts
# with a header that names its charset; the main file's header is kept.
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
function(zel_add_catalogues)
  file(GLOB po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/locale/*/*.po)
  set(outputs)
  foreach(po ${po_files})
    get_filename_component(lang ${po} NAME_WE)
    get_filename_component(dir ${po} DIRECTORY)
    get_filename_component(domain ${dir} NAME)
    file(GLOB pieces CONFIGURE_DEPENDS ${dir}/${lang}/*.po)
    list(SORT pieces)
    set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/${domain}.mo)
    set(merged ${CMAKE_BINARY_DIR}/locale/${domain}-${lang}.po)
    # Texts with CR LF line ends lose the CR escape on the way (the catalogue
    # tools warn about it); Tr() looks them up the same way.
    set(stripped_dir ${CMAKE_BINARY_DIR}/locale/src/${domain}/${lang})
    set(strip_commands)
    set(stripped)
    foreach(source ${po} ${pieces})
      get_filename_component(name ${source} NAME)
      if(source STREQUAL "${po}")
        set(name "_main.po")
      endif()
      list(APPEND strip_commands COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${stripped_dir}/${name}
           -P ${CMAKE_SOURCE_DIR}/cmake/StripCrEscapes.cmake)
      list(APPEND stripped ${stripped_dir}/${name})
    endforeach()
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES ${stripped_dir}
      ${strip_commands}
      COMMAND ${MSGCAT} --use-first -o ${merged} ${stripped}
      COMMAND ${MSGFMT} --check -o ${mo} ${merged}
      DEPENDS ${po} ${pieces} ${CMAKE_SOURCE_DIR}/cmake/StripCrEscapes.cmake VERBATIM)
    list(APPEND outputs ${mo})
    # Each catalogue goes in the package of the program that binds its domain;
    # the libraries' texts (domain zelvox) go with the driver library, and so
    # does ZelvoxTst's catalogue, which zelvox-cli binds as well.
    string(TOLOWER ${domain} component)
    if(domain STREQUAL "zelvox" OR domain STREQUAL "ZelvoxTst")
      set(component libzelvox${PROJECT_VERSION_MAJOR})
    endif()
    install(FILES ${mo} DESTINATION share/locale/${lang}/LC_MESSAGES COMPONENT ${component})
  endforeach()
  add_custom_target(catalogues ALL DEPENDS ${outputs})
endfunction()
