# What `cmake --install` puts where, by component; each component is one Debian
# package (cmake/Package.cmake). Included after every target is defined.
include(GNUInstallDirs)

set(ZEL_DIST ${CMAKE_SOURCE_DIR}/dist)
# The library's package is named after its soname (libzelvox.so.4: libzelvox4),
# so that a later major version installs beside it.
set(ZEL_LIBRARY_PACKAGE libzelvox${PROJECT_VERSION_MAJOR})
set(ZEL_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(ZEL_UNIT_DIR lib/systemd/system)

# Man pages (section 1 unless given) go in gzip-compressed, as Debian wants them.
find_program(GZIP gzip REQUIRED)
function(zel_man_page page component)
  set(section 1)
  if(ARGC GREATER 2)
    set(section ${ARGV2})
  endif()
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.${section}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9 -n -c ${ZEL_DIST}/man/${page}.${section} > ${gz}
    DEPENDS ${ZEL_DIST}/man/${page}.${section} VERBATIM)
  list(APPEND ZEL_MAN_PAGES ${gz})
  set(ZEL_MAN_PAGES ${ZEL_MAN_PAGES} PARENT_SCOPE)
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()

# A desktop program: binary, man page, desktop entry and scalable icon.
function(zel_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  zel_man_page(${target} ${component})
  if(EXISTS ${ZEL_DIST}/${target}.desktop)
    install(FILES ${ZEL_DIST}/${target}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${component})
    install(FILES ${ZEL_DIST}/${target}.svg DESTINATION ${ZEL_ICONS}/scalable/apps COMPONENT ${component})
  endif()
  set(ZEL_MAN_PAGES ${ZEL_MAN_PAGES} PARENT_SCOPE)
endfunction()

# zelserv: the server and its unit (ExecStart pointed at this prefix); no GUI
# library. zelserv-gui: the same server with its window, desktop entry and icons.
zel_install_program(zelserv zelserv)
if(ZEL_BUILD_GUI)
  install(TARGETS zelserv-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zelserv-gui)
  zel_man_page(zelserv-gui zelserv-gui)
  install(FILES ${ZEL_DIST}/zelserv-gui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT zelserv-gui)
  install(FILES ${ZEL_DIST}/zelserv.svg DESTINATION ${ZEL_ICONS}/scalable/apps COMPONENT zelserv-gui)
  install(FILES ${ZEL_DIST}/zelserv.png DESTINATION ${ZEL_ICONS}/64x64/apps COMPONENT zelserv-gui)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEL_DIST}/zelserv.service)
file(READ ${ZEL_DIST}/zelserv.service unit)
string(REPLACE "/usr/local/bin/zelserv" "@ZEL_PREFIX@/${CMAKE_INSTALL_BINDIR}/zelserv" unit "${unit}")
file(WRITE ${CMAKE_BINARY_DIR}/dist/zelserv.service.in "${unit}")
# Under /usr the unit goes to /lib/systemd/system, as Debian 12 wants it.
install(CODE "
  set(ZEL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(unit_dir \"\${CMAKE_INSTALL_PREFIX}/${ZEL_UNIT_DIR}\")
  if(ZEL_PREFIX STREQUAL \"/usr\")
    set(unit_dir /${ZEL_UNIT_DIR})
  endif()
  configure_file(\"${CMAKE_BINARY_DIR}/dist/zelserv.service.in\" \"\$ENV{DESTDIR}\${unit_dir}/zelserv.service\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${unit_dir}/zelserv.service\")"
  COMPONENT zelserv)

if(ZEL_BUILD_GUI)
  zel_install_program(zelvoxtst zelvoxtst)
  # The small user font of the "Шрифты" page (the build keeps it in Fonts/ beside bin/).
  install(FILES ${CMAKE_BINARY_DIR}/Fonts/font_9.spf DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvoxtst/Fonts COMPONENT zelvoxtst)
  zel_install_program(tamarex tamarex)
endif()

# zelvox-tools: the driver's command line and the virtual register.
zel_install_program(zelvox-cli zelvox-tools)
zel_install_program(zelvox-emu zelvox-tools)
# The Wireshark dissector of their captures, where Debian's Wireshark loads Lua
# plugins (/usr/lib/<multiarch>/wireshark/plugins under /usr).
install(FILES ${ZEL_DISSECTOR} DESTINATION ${CMAKE_INSTALL_LIBDIR}/wireshark/plugins COMPONENT zelvox-tools)

# libzelvox4: the shared library; libzelvox-dev: headers, the link name and zelvox.pc.
install(TARGETS zelvoxapi
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${ZEL_LIBRARY_PACKAGE} NAMELINK_COMPONENT libzelvox-dev)
install(FILES
    ${CMAKE_SOURCE_DIR}/driver/api/zelvox/zelvox.h ${CMAKE_SOURCE_DIR}/driver/api/zelvox/Zelvox.hpp
    ${CMAKE_BINARY_DIR}/include/zelvox/version.h
    ${CMAKE_BINARY_DIR}/include/zelvox/Properties.def ${CMAKE_BINARY_DIR}/include/zelvox/Methods.def
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zelvox COMPONENT libzelvox-dev)
install(FILES ${CMAKE_BINARY_DIR}/zelvox.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT libzelvox-dev)
# The reference a client is written from: the library page, the driver and its
# connections, the index of properties and methods, the device commands, zelvox(3).
install(FILES ${CMAKE_SOURCE_DIR}/docs/driver-library.md ${CMAKE_SOURCE_DIR}/docs/driver.md
    ${CMAKE_SOURCE_DIR}/docs/driver-reference.md ${CMAKE_SOURCE_DIR}/docs/device-commands.md
    ${CMAKE_SOURCE_DIR}/docs/ports.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzelvox-dev COMPONENT libzelvox-dev)
zel_man_page(zelvox libzelvox-dev 3)
install(FILES ${CMAKE_SOURCE_DIR}/docs/example/zelvox-status.c
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzelvox-dev/example COMPONENT libzelvox-dev)

add_custom_target(man-pages ALL DEPENDS ${ZEL_MAN_PAGES})
