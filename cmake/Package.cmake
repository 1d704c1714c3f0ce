# Debian packages, one per install component: `cpack -G DEB` in a Release
# build configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package does both).
set(ZEL_PACKAGES zelserv zelserv-gui zelvoxtst tamarex zelvox-tools ${ZEL_LIBRARY_PACKAGE} libzelvox-dev python3-zelvox)
if(NOT ZEL_BUILD_GUI)
  list(REMOVE_ITEM ZEL_PACKAGES zelserv-gui zelvoxtst tamarex)
endif()
set(ZEL_MAINTAINER "Veltrona developers <developers@veltrona.invalid>" CACHE STRING "Maintainer of the Debian packages")

set(zelserv_SUMMARY "fiscal register device server")
set(zelserv_TEXT "Zelserv shares the fiscal registers on this machine's serial ports with\nclients over TCP (JSON-RPC 2.0). It runs as the system service zelserv\nunder its own account in group dialout; the unit is enabled on install\nand started with systemctl.")
set(zelserv_SECTION net)
set(zelserv-gui_SUMMARY "fiscal register device server - main window")
set(zelserv-gui_TEXT "Zelserv's main window and tray icon: the server's ports, clients and\nsettings on a desktop. zelserv started on a desktop opens it; the\nservice itself needs only the zelserv package.")
set(zelserv-gui_SECTION net)
set(zelvoxtst_SUMMARY "fiscal register driver test bench")
set(zelvoxtst_TEXT "ZelvoxTst shows the fiscal register driver page by page: it sets\nproperties, calls a method and shows the result and the bytes exchanged.")
set(zelvoxtst_SECTION misc)
set(tamarex_SUMMARY "fiscal register registration wizard")
set(tamarex_TEXT "Tamarex finds a fiscal register and registers, re-registers or closes\nit, then prints and saves the report.")
set(tamarex_SECTION misc)
set(zelvox-tools_SUMMARY "fiscal register driver command line, virtual register and Wireshark dissector")
set(zelvox-tools_TEXT "zelvox-cli sets driver properties and calls driver methods from the\nshell; zelvox-emu is a virtual fiscal register on a pseudo-terminal and\nTCP, with switches that make it fail the ways a real one does. The\nWireshark dissector decodes the captures of the register's lines.")
set(zelvox-tools_SECTION utils)
set(${ZEL_LIBRARY_PACKAGE}_SUMMARY "fiscal register driver library")
set(${ZEL_LIBRARY_PACKAGE}_TEXT "The fiscal register driver for other programs: a C interface (create a\ndriver, set and get properties by name, call methods by name) and a C++\nclass over it. This package holds the shared library and the driver's\nmessage catalogues.")
set(${ZEL_LIBRARY_PACKAGE}_SECTION libs)
set(libzelvox-dev_SUMMARY "fiscal register driver library - development files")
set(libzelvox-dev_TEXT "Headers (zelvox/zelvox.h for C, zelvox/Zelvox.hpp for C++17), the link\nname and the pkg-config file zelvox.pc for building programs against\nlibzelvox, the zelvox(3) man page, the driver, property, method and\ncommand references and an example program.")
set(libzelvox-dev_SECTION libdevel)
set(python3-zelvox_SUMMARY "fiscal register driver library - Python module")
set(python3-zelvox_TEXT "The Python module zelvox: the fiscal register driver with properties as\nattributes and methods as calls, over the C interface of libzelvox.")
set(python3-zelvox_SECTION python)

# Every package carries its copyright and a changelog naming the version.
string(TIMESTAMP ZEL_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(p ${ZEL_PACKAGES})
  set(log ${CMAKE_BINARY_DIR}/dist/${p}/changelog)
  file(WRITE ${log} "${p} (${PROJECT_VERSION}) stable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n -- ${ZEL_MAINTAINER}  ${ZEL_PACKAGE_DATE}\n")
  add_custom_command(OUTPUT ${log}.gz COMMAND ${GZIP} -9 -n -f -k ${log} DEPENDS ${log} VERBATIM)
  list(APPEND ZEL_CHANGELOGS ${log}.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/deb/copyright ${log}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${p} COMPONENT ${p})

  string(TOUPPER ${p} P)
  set(CPACK_DEBIAN_${P}_PACKAGE_NAME ${p})
  set(CPACK_DEBIAN_${P}_PACKAGE_SECTION ${${p}_SECTION})
  set(CPACK_COMPONENT_${P}_DESCRIPTION "${${p}_SUMMARY}\n${${p}_TEXT}")
endforeach()
add_custom_target(package-changelogs ALL DEPENDS ${ZEL_CHANGELOGS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrona)
set(CPACK_PACKAGE_VENDOR Veltrona)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZEL_MAINTAINER}")
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL ${ZEL_PACKAGES})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# libzelvox-dev needs the library; the programs need its message catalogues
# (zelvox.mo: the texts of the libraries every program links).
foreach(p LIBZELVOX-DEV ZELSERV ZELVOXTST TAMAREX ZELVOX-TOOLS PYTHON3-ZELVOX)
  set(CPACK_COMPONENT_${p}_DEPENDS ${ZEL_LIBRARY_PACKAGE})
endforeach()
# The window runs the installed server's settings and unit (same version).
set(CPACK_COMPONENT_ZELSERV-GUI_DEPENDS zelserv)
set(CPACK_DEBIAN_PYTHON3-ZELVOX_PACKAGE_DEPENDS python3)
set(CPACK_DEBIAN_PYTHON3-ZELVOX_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_LIBZELVOX-DEV_PACKAGE_DEPENDS pkgconf)
set(CPACK_DEBIAN_ZELSERV_PACKAGE_DEPENDS adduser)
# Qt's own texts (standard buttons, file dialogs) in the user's language; the
# device server mostly runs without its window, so there it is a suggestion.
set(CPACK_DEBIAN_ZELVOXTST_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_TAMAREX_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_ZELSERV_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_ZELSERV_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/dist/deb/zelserv/postinst
  ${CMAKE_SOURCE_DIR}/dist/deb/zelserv/prerm
  ${CMAKE_SOURCE_DIR}/dist/deb/zelserv/postrm)
set(CPACK_DEBIAN_ZELSERV_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The library's shlibs: a program built against any 4.13 gets ">= 4.13" and
# runs with every later library of major version 4. The dynamic linker cache
# is rebuilt once, by the trigger.
string(TOUPPER ${ZEL_LIBRARY_PACKAGE} ZEL_LIBRARY_COMPONENT)
set(ZEL_SHLIBS ${CMAKE_BINARY_DIR}/dist/${ZEL_LIBRARY_PACKAGE}/shlibs)
file(WRITE ${ZEL_SHLIBS}
  "libzelvox ${PROJECT_VERSION_MAJOR} ${ZEL_LIBRARY_PACKAGE} (>= ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})\n")
set(CPACK_DEBIAN_${ZEL_LIBRARY_COMPONENT}_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/dist/deb/libzelvox4/triggers ${ZEL_SHLIBS})
set(CPACK_DEBIAN_${ZEL_LIBRARY_COMPONENT}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What CPack cannot say: Multi-Arch of the library package, and no ldconfig
# maintainer scripts beside the trigger (cmake/PackageFinish.cmake).
set(ZEL_MULTIARCH_SAME ${ZEL_LIBRARY_PACKAGE})
configure_file(${CMAKE_SOURCE_DIR}/cmake/PackageFinish.cmake.in ${CMAKE_BINARY_DIR}/PackageFinish.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/PackageFinish.cmake)
include(CPack)
