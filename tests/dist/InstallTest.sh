#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere, and
# runs the installed programs from there: they must find their catalogues in
# the prefix, and a program built with pkg-config against the installed
# libzelvox must read a virtual register's status.
# Usage: InstallTest.sh <build dir> <source dir> [extra compiler flags]
set -euo pipefail
build=$1 source=$2 cflags=${3:-}
work=$(mktemp -d)
emu_pid=""
cleanup() {
  [ -n "$emu_pid" ] && kill "$emu_pid" 2>/dev/null && wait "$emu_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
mv "$work/first" "$work/prefix"
p=$work/prefix
unset ZEL_LOCALE_DIR

# The layout.
libdir=$(cd "$p" && echo lib/*/libzelvox.so.* lib/libzelvox.so.* | tr ' ' '\n' | grep -v '\*' | head -1 | xargs dirname)
[ -n "$libdir" ] || fail "no libzelvox.so.* under lib/"
for f in bin/zelserv bin/zelserv-gui bin/zelvox-cli bin/zelvox-emu bin/zelvoxtst bin/tamarex \
         share/locale/en/LC_MESSAGES/Zelserv.mo share/locale/en/LC_MESSAGES/ZelvoxTst.mo \
         share/locale/en/LC_MESSAGES/Tamarex.mo share/locale/en/LC_MESSAGES/zelvox.mo \
         share/applications/zelserv-gui.desktop share/applications/zelvoxtst.desktop share/applications/tamarex.desktop \
         share/icons/hicolor/scalable/apps/zelserv.svg share/icons/hicolor/scalable/apps/zelvoxtst.svg \
         share/icons/hicolor/scalable/apps/tamarex.svg share/icons/hicolor/64x64/apps/zelserv.png \
         lib/systemd/system/zelserv.service \
         share/man/man1/zelserv.1.gz share/man/man1/zelserv-gui.1.gz share/man/man1/zelvox-cli.1.gz share/man/man1/zelvox-emu.1.gz \
         share/man/man1/zelvoxtst.1.gz share/man/man1/tamarex.1.gz \
         "$libdir/libzelvox.so" "$libdir/pkgconfig/zelvox.pc" \
         include/zelvox/zelvox.h include/zelvox/Zelvox.hpp include/zelvox/version.h include/zelvox/Properties.def include/zelvox/Methods.def; do
  [ -e "$p/$f" ] || fail "$f is not installed"
done
# The unit names the prefix it was installed to; zelvox.pc finds the moved
# prefix from where it lies.
grep -qx "ExecStart=$work/first/bin/zelserv --headless" "$p/lib/systemd/system/zelserv.service" \
  || fail "the unit's ExecStart: $(grep ExecStart "$p/lib/systemd/system/zelserv.service")"
[ "$(realpath "$(PKG_CONFIG_PATH="$p/$libdir/pkgconfig" pkg-config --variable=libdir zelvox)")" = "$p/$libdir" ] \
  || fail "zelvox.pc: $(head -1 "$p/$libdir/pkgconfig/zelvox.pc")"

# The installed programs.
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$("$p/bin/zelserv" --version)" = "zelserv $version" ] || fail "zelserv --version"
[ "$("$p/bin/zelvox-emu" --version)" = "zelvox-emu $version" ] || fail "zelvox-emu --version"
# zelserv links no GUI library; on a desktop it hands its arguments over to
# the window program beside it (here a stand-in that names what it got).
ldd "$p/bin/zelserv" | grep -E 'libQt6(Gui|Widgets)' && fail "zelserv links the Qt GUI libraries"
mv "$p/bin/zelserv-gui" "$work/zelserv-gui"
printf '#!/bin/sh\necho "window $*"\n' >"$p/bin/zelserv-gui" && chmod +x "$p/bin/zelserv-gui"
[ "$(DISPLAY=:9 WAYLAND_DISPLAY='' "$p/bin/zelserv" /t0 /p5)" = "window /t0 /p5" ] || fail "zelserv on a desktop does not run zelserv-gui"
mv "$work/zelserv-gui" "$p/bin/zelserv-gui"
"$p/bin/zelvox-cli" --list | grep -x "  GetECRStatus  (status)" >/dev/null || fail "zelvox-cli --list"
"$p/bin/zelvox-emu" --help | grep "^Usage: zelvox-emu" >/dev/null || fail "zelvox-emu --help"

# The test bench in English, asked for in its own settings file.
mkdir -p "$work/data/Veltrona/Zelvox" "$work/config"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
printf '[Locale]\nLang=EN\n' >"$work/data/Veltrona/Zelvox/locale.ini"
texts=$(XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
        "$p/bin/zelvoxtst" --list-texts)
for t in "ECR driver test" "File" "Language" "Help"; do
  grep -q "$t" <<<"$texts" || fail "zelvoxtst shows no \"$t\" in English:"$'\n'"$texts"
done
grep -q "Тест драйвера" <<<"$texts" && fail "zelvoxtst shows Russian texts when asked for English"
# They came from the prefix: without its catalogue the texts stay Russian.
mv "$p/share/locale/en/LC_MESSAGES/ZelvoxTst.mo" "$work/ZelvoxTst.mo"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  "$p/bin/zelvoxtst" --list-texts | grep "Тест драйвера" >/dev/null || fail "zelvoxtst read a catalogue outside its prefix"
mv "$work/ZelvoxTst.mo" "$p/share/locale/en/LC_MESSAGES/ZelvoxTst.mo"
# In the build tree the program finds the build's catalogues.
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  "$build/bin/zelvoxtst" --list-texts | grep "ECR driver test" >/dev/null || fail "zelvoxtst in the build tree is not in English"

# The example against the installed library and a virtual register.
export PKG_CONFIG_PATH="$p/$libdir/pkgconfig"
# shellcheck disable=SC2046,SC2086
cc -std=c11 -Wall -Wextra -Werror $cflags "$source/docs/example/zelvox-status.c" $(pkg-config --cflags --libs zelvox) \
  -o "$work/zelvox-status" || fail "the example does not build with pkg-config"
cat >"$work/status.cpp" <<'CPP'
#include <zelvox/Zelvox.hpp>
#include <cstdlib>
#include <iostream>
int main(int, char** argv) {
  zelvox::TZelvox driver;
  driver.put_ConnectionType(6);
  driver.put_IPAddress(argv[1]);
  driver.put_TCPPort(std::atoi(argv[2]));
  const int code = driver.GetECRStatus();
  std::cout << code << " " << driver.get_ECRMode() << "\n";
  return code;
}
CPP
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 -Wall -Wextra -Werror $cflags "$work/status.cpp" $(pkg-config --cflags --libs zelvox) -o "$work/status-cpp" \
  || fail "a C++ program does not build with pkg-config"
"$p/bin/zelvox-emu" --tcp 0 >"$work/emu.out" 2>&1 &
emu_pid=$!
for _ in $(seq 100); do grep -q '^ready' "$work/emu.out" && break; sleep 0.1; done
port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/emu.out")
[ -n "$port" ] || fail "zelvox-emu did not start: $(cat "$work/emu.out")"
export LD_LIBRARY_PATH="$p/$libdir"
out=$("$work/zelvox-status" 127.0.0.1 "$port") || fail "the example: $out"
grep -q "^GetECRStatus: (0) " <<<"$out" && grep -q "^ECRMode=[0-9]" <<<"$out" || fail "the example: $out"
out=$("$work/status-cpp" 127.0.0.1 "$port") || fail "the C++ program: $out"
grep -qE "^0 [0-9]+$" <<<"$out" || fail "the C++ program: $out"
echo "installed into a moved prefix: programs, catalogues, libzelvox and its example work"
