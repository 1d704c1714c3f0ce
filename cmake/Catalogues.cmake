# Compiles every locale/<Domain>/<lang>.po, together with the pieces in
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
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
      COMMAND ${MSGCAT} --use-first -o ${merged} ${po} ${pieces}
      COMMAND ${MSGFMT} --check -o ${mo} ${merged}
      DEPENDS ${po} ${pieces} VERBATIM)
    list(APPEND outputs ${mo})
    # Each catalogue goes in the package of the program that binds its domain;
    # the driver's texts (domain ZelvoxTst) go with the library.
    string(TOLOWER ${domain} component)
    if(domain STREQUAL "ZelvoxTst")
      set(component libzelvox)
    endif()
    install(FILES ${mo} DESTINATION share/locale/${lang}/LC_MESSAGES COMPONENT ${component})
  endforeach()
  add_custom_target(catalogues ALL DEPENDS ${outputs})
endfunction()
