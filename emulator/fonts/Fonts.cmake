# Included from emulator/CMakeLists.txt.
# The tape picture's fonts: Debian console fonts (package console-setup-linux)
# turned into glyph tables at build time, so the virtual register draws the
# same pixels on every machine and needs neither a display nor the package at
# run time. The same tool writes the small user font the test bench ships.
add_executable(zel-psfconvert ${CMAKE_CURRENT_LIST_DIR}/PsfConvert.cpp)
zel_describe(zel-psfconvert "build tool: Debian console fonts to the virtual register's glyph tables and user font files")
target_include_directories(zel-psfconvert PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(zel-psfconvert PRIVATE zelcatalogue)

set(ZEL_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Debian console fonts (console-setup-linux)")
find_program(GZIP gzip REQUIRED)
set(out ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${out})

# Unpacks a console font into the build folder.
function(zel_unpacked_font name var)
  set(src ${ZEL_CONSOLE_FONTS}/${name}.psf.gz)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "${src} is missing: install console-setup-linux (scripts/deps)")
  endif()
  add_custom_command(OUTPUT ${out}/${name}.psf COMMAND ${GZIP} -dc ${src} > ${out}/${name}.psf DEPENDS ${src} VERBATIM)
  set(${var} ${out}/${name}.psf PARENT_SCOPE)
endfunction()

# Fonts 1..8 and the factory font 9, in order (cell width x height).
set(ZEL_TAPE_FONTS
    Uni2-Terminus24x12       # 1: 12x24
    Uni2-TerminusBold32x16   # 2: 16x32
    Uni2-Terminus16          # 3: 8x16
    Uni2-Terminus20x10       # 4: 10x20
    Uni2-TerminusBold24x12   # 5: 12x24 bold
    Uni2-Terminus12x6        # 6: 6x12
    Uni2-Terminus28x14       # 7: 14x28
    Uni2-Terminus14          # 8: 8x14
    Uni2-VGA16)              # 9: 8x16 until a user font is loaded
set(args)
set(deps)
set(n 1)
foreach(font ${ZEL_TAPE_FONTS})
  zel_unpacked_font(${font} psf)
  list(APPEND args Font${n}=${psf})
  list(APPEND deps ${psf})
  math(EXPR n "${n} + 1")
endforeach()
add_custom_command(OUTPUT ${out}/TapeFontData.cpp
  COMMAND zel-psfconvert source ${out}/TapeFontData.cpp ${args}
  DEPENDS zel-psfconvert ${deps} VERBATIM)
set(ZEL_TAPE_FONT_SOURCE ${out}/TapeFontData.cpp)

# The small user font the test bench loads as font 9: ../Fonts/font_9.spf from
# the programs' folder in the build.
zel_unpacked_font(Uni2-VGA8 vga8)
set(ZEL_SMALL_FONT ${CMAKE_BINARY_DIR}/Fonts/font_9.spf)
add_custom_command(OUTPUT ${ZEL_SMALL_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Fonts
  COMMAND zel-psfconvert spf ${ZEL_SMALL_FONT} ${vga8}
  DEPENDS zel-psfconvert ${vga8} VERBATIM)
add_custom_target(zel-small-font ALL DEPENDS ${ZEL_SMALL_FONT})
set(ZEL_SMALL_FONT ${ZEL_SMALL_FONT})
