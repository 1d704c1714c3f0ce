#!/usr/bin/env bash
# The Debian packages built by scripts/package: names and versions, files,
# dependencies, maintainer scripts, the pkg-config file as installed under
# /usr, what a program built against the library depends on, no build folder
# in any binary, and lintian without errors (its warnings are printed; none
# on the library's packages).
# Usage: PackageTest.sh <package build dir> <version>
set -euo pipefail
dir=$(realpath "$1") version=$2
source=$(realpath "$(dirname "$0")/../..")
lib=libzelvox${version%%.*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

deb() {
  if [ -f "$dir/${1}_${version}_all.deb" ]; then echo "$dir/${1}_${version}_all.deb"; else echo "$dir/${1}_${version}_${arch}.deb"; fi
}
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
# has <package> <path>...: each path is in the package's file list.
has() {
  local p=$1 list
  shift
  list=$(dpkg-deb -c "$(deb "$p")" | awk '{print $6}' | sed 's|^\./|/|; s|/$||')
  for f in "$@"; do grep -qx -- "$f" <<<"$list" || fail "$p has no $f"; done
}
# depends <package> <regex>: its Depends field matches.
depends() { field "$1" Depends | grep -qE -- "$2" || fail "$1 Depends \"$(field "$1" Depends)\" lacks $2"; }

for p in zelserv zelserv-gui zelvoxtst tamarex zelvox-tools $lib libzelvox-dev python3-zelvox; do
  [ -f "$(deb $p)" ] || { fail "no $(deb $p)"; continue; }
  [ "$(field $p Package)" = "$p" ] && [ "$(field $p Version)" = "$version" ] || fail "$p: control fields"
  has "$p" "/usr/share/doc/$p/copyright" "/usr/share/doc/$p/changelog.gz"
done
[ "$failed" = 0 ] || exit 1

has zelserv /usr/bin/zelserv /lib/systemd/system/zelserv.service /usr/share/man/man1/zelserv.1.gz \
  /usr/share/locale/en/LC_MESSAGES/Zelserv.mo
has zelserv-gui /usr/bin/zelserv-gui /usr/share/man/man1/zelserv-gui.1.gz /usr/share/applications/zelserv-gui.desktop \
  /usr/share/icons/hicolor/scalable/apps/zelserv.svg /usr/share/icons/hicolor/64x64/apps/zelserv.png
has zelvoxtst /usr/bin/zelvoxtst /usr/share/man/man1/zelvoxtst.1.gz /usr/share/applications/zelvoxtst.desktop
has tamarex /usr/bin/tamarex /usr/share/man/man1/tamarex.1.gz /usr/share/applications/tamarex.desktop \
  /usr/share/locale/en/LC_MESSAGES/Tamarex.mo
has zelvox-tools /usr/bin/zelvox-cli /usr/bin/zelvox-emu /usr/share/man/man1/zelvox-cli.1.gz \
  /usr/share/man/man1/zelvox-emu.1.gz "/usr/lib/$multiarch/wireshark/plugins/zelvox.lua"
has $lib "/usr/lib/$multiarch/libzelvox.so.${version%%.*}" "/usr/lib/$multiarch/libzelvox.so.$version" \
  /usr/share/locale/en/LC_MESSAGES/zelvox.mo /usr/share/locale/en/LC_MESSAGES/ZelvoxTst.mo
has libzelvox-dev "/usr/lib/$multiarch/libzelvox.so" "/usr/lib/$multiarch/pkgconfig/zelvox.pc" \
  /usr/include/zelvox/zelvox.h /usr/include/zelvox/Zelvox.hpp /usr/include/zelvox/version.h /usr/include/zelvox/Properties.def \
  /usr/include/zelvox/Methods.def /usr/share/doc/libzelvox-dev/example/zelvox-status.c \
  /usr/share/doc/libzelvox-dev/driver-library.md /usr/share/doc/libzelvox-dev/driver.md \
  /usr/share/doc/libzelvox-dev/driver-reference.md /usr/share/doc/libzelvox-dev/device-commands.md \
  /usr/share/man/man3/zelvox.3.gz
has python3-zelvox /usr/lib/python3/dist-packages/zelvox/__init__.py /usr/lib/python3/dist-packages/zelvox/_tables.py
# Nothing of the build tree or the test suite gets in.
for p in zelserv zelserv-gui zelvoxtst tamarex zelvox-tools $lib libzelvox-dev; do
  dpkg-deb -c "$(deb $p)" | grep -E '/tests?/|/usr/local|\.a$' && fail "$p carries files it should not"
done

# Dependencies come from the binaries; our own packages depend on this version.
depends zelserv 'libc6' && depends zelserv 'libqt6core6' && depends zelserv 'adduser'
# The service installs on a machine without a desktop: the window is zelserv-gui's.
field zelserv Depends | grep -qE 'libqt6(gui|widgets)6' && fail "zelserv pulls in the Qt GUI libraries"
dpkg-deb -c "$(deb zelserv)" | grep -qE 'applications/|icons/' && fail "zelserv carries the window's desktop files"
depends zelserv-gui 'libqt6widgets6' && depends zelserv-gui "zelserv \(= $version\)"
depends zelvoxtst 'libqt6widgets6' && depends zelvoxtst "$lib \(= $version\)"
depends tamarex 'libqt6widgets6'
# The libraries' texts (zelvox.mo) come with the library package, for every program.
depends zelserv "$lib \(= $version\)" && depends tamarex "$lib \(= $version\)"
depends zelvox-tools 'libudev1' && depends zelvox-tools "$lib \(= $version\)"
depends $lib 'libstdc\+\+6'
depends libzelvox-dev "$lib \(= $version\)"
depends zelvoxtst 'qt6-translations-l10n' && depends tamarex 'qt6-translations-l10n'
field libzelvox-dev Depends | grep -q libqt && fail "libzelvox-dev pulls in Qt"
field $lib Depends | grep -q libqt && fail "$lib pulls in Qt"
[ "$(field $lib Multi-Arch)" = same ] || fail "$lib is not Multi-Arch: same"

# The packages as installed: the unit names /usr; zelvox.pc finds it.
dpkg-deb -x "$(deb zelserv)" "$work/root"
dpkg-deb -x "$(deb libzelvox-dev)" "$work/root"
grep -qx "ExecStart=/usr/bin/zelserv --headless" "$work/root/lib/systemd/system/zelserv.service" || fail "the unit's ExecStart"
[ "$(PKG_CONFIG_LIBDIR="$work/root/usr/lib/$multiarch/pkgconfig" pkg-config --variable=libdir zelvox | xargs realpath -m)" \
  = "$work/root/usr/lib/$multiarch" ] || fail "zelvox.pc's libdir"

# The example shipped in libzelvox-dev builds with pkg-config against the
# unpacked packages and reads the status of the packaged zelvox-emu.
dpkg-deb -x "$(deb $lib)" "$work/root"
dpkg-deb -x "$(deb zelvox-tools)" "$work/root"
dpkg-deb -x "$(deb python3-zelvox)" "$work/root"
# shellcheck disable=SC2046
PKG_CONFIG_SYSROOT_DIR="$work/root" PKG_CONFIG_LIBDIR="$work/root/usr/lib/$multiarch/pkgconfig" \
  cc -std=c11 -Wall -Wextra -Werror "$work/root/usr/share/doc/libzelvox-dev/example/zelvox-status.c" \
  $(PKG_CONFIG_SYSROOT_DIR="$work/root" PKG_CONFIG_LIBDIR="$work/root/usr/lib/$multiarch/pkgconfig" pkg-config --cflags --libs zelvox) \
  -o "$work/zelvox-status" || fail "the example does not build against libzelvox-dev"
"$work/root/usr/bin/zelvox-emu" --tcp 0 >"$work/emu.out" 2>&1 &
emu=$!
for _ in $(seq 100); do grep -q '^ready' "$work/emu.out" && break; sleep 0.1; done
port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/emu.out")
out=$(LD_LIBRARY_PATH="$work/root/usr/lib/$multiarch" "$work/zelvox-status" 127.0.0.1 "${port:-1}") || true
# The packaged Python module, with Debian's python3, against the same register.
py=$(LD_LIBRARY_PATH="$work/root/usr/lib/$multiarch" PYTHONPATH="$work/root/usr/lib/python3/dist-packages" \
  /usr/bin/python3 -c "import zelvox; d = zelvox.Driver(); d.ConnectionType = 6; d.IPAddress = '127.0.0.1'; \
d.TCPPort = ${port:-1}; d.GetECRStatus(); print('mode', d.ECRMode)" 2>&1) || true
grep -qE "^mode [0-9]+$" <<<"$py" || fail "the packaged Python module: $py"
kill "$emu" 2>/dev/null || true
wait "$emu" 2>/dev/null || true
grep -q "^GetECRStatus: (0) " <<<"$out" || fail "the packaged example against the packaged zelvox-emu: $out"

# zelserv's maintainer scripts, run with the system commands they call stubbed
# out: a fresh install adds the account to dialout and enables the unit without
# starting it; removal and purge leave the account.
dpkg-deb -e "$(deb zelserv)" "$work/control"
mkdir "$work/stubs"
for c in adduser deb-systemd-helper deb-systemd-invoke systemctl deluser delgroup userdel groupdel; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$c" "$work/calls" >"$work/stubs/$c"
  chmod +x "$work/stubs/$c"
done
run() { PATH="$work/stubs:$PATH" sh -e "$work/control/$1" "${@:2}" || fail "$1 $* exits with $?"; }
run postinst configure
grep -qx "adduser --system --group --quiet --home /var/lib/zelserv --no-create-home --shell /usr/sbin/nologin zelserv" "$work/calls" \
  || fail "postinst creates no system account: $(cat "$work/calls")"
grep -qx "adduser --quiet zelserv dialout" "$work/calls" || fail "postinst does not add zelserv to dialout"
grep -qx "deb-systemd-helper enable zelserv.service" "$work/calls" || fail "postinst does not enable the unit"
grep -qE "^(deb-systemd-invoke|systemctl) .*(start|restart)" "$work/calls" && fail "postinst starts the server"
: >"$work/calls"
run prerm remove
# The state folder, moved under the test's folder: kept on remove, gone on purge.
sed "s|/var/lib/zelserv|$work/state|g" "$work/control/postrm" >"$work/control/postrm.test"
mkdir -p "$work/state/keys" && touch "$work/state/keys/secret"
run postrm.test remove
[ -e "$work/state/keys/secret" ] || fail "remove deletes zelserv's state"
run postrm.test purge
[ -e "$work/state" ] && fail "purge keeps zelserv's state folder"
grep -qE "^(deluser|delgroup|userdel|groupdel)" "$work/calls" && fail "removal deletes the account"
grep -qx "deb-systemd-helper purge zelserv.service" "$work/calls" || fail "purge leaves the unit's state"
grep -q "activate-noawait ldconfig" <(dpkg-deb -I "$(deb $lib)" triggers 2>/dev/null) || fail "$lib has no ldconfig trigger"
# ldconfig runs once, by that trigger: no maintainer script calls it again.
for script in postinst postrm; do
  dpkg-deb -I "$(deb $lib)" "$script" >/dev/null 2>&1 && fail "$lib has a $script (the trigger runs ldconfig)"
done

# A program packaged against the library depends on this major version from
# this minor version on, not on the exact build: dpkg-shlibdeps on it, with
# the library package as the one that provides libzelvox.so.N.
mkdir -p "$work/client/debian"
dpkg-deb -R "$(deb $lib)" "$work/client/debian/$lib"
printf 'Source: client\n\nPackage: client\nArchitecture: any\n' >"$work/client/debian/control"
cc "$work/root/usr/share/doc/libzelvox-dev/example/zelvox-status.c" -I"$work/root/usr/include" \
  -L"$work/root/usr/lib/$multiarch" -lzelvox -o "$work/client/client" || fail "the client does not build"
shlibdeps=$(cd "$work/client" && dpkg-shlibdeps -O -l"debian/$lib/usr/lib/$multiarch" client 2>&1) || true
major=${version%%.*} minor=${version#*.}
grep -qE "(^|[ ,=])$lib \(>= $major\.${minor%%.*}\)" <<<"$shlibdeps" || fail "a client's dependency: $shlibdeps"

# Nothing of the machine that built the packages: no build or source folder in any file.
for p in zelserv zelserv-gui zelvoxtst tamarex zelvox-tools $lib libzelvox-dev; do
  rm -rf "$work/contents" && dpkg-deb -x "$(deb $p)" "$work/contents"
  grep -rlaF -e "$dir" -e "$source/" "$work/contents" && fail "$p carries a folder of the build machine"
done

# lintian: no errors; warnings are listed for the record.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$dir"/*_"$version"_"$arch".deb "$dir"/*_"$version"_all.deb >"$work/lintian.txt" 2>&1 || true
  grep -E '^[WI]: ' "$work/lintian.txt" || true
  if grep -E '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
  if grep -E "^W: ($lib|libzelvox-dev)[ :]" "$work/lintian.txt"; then fail "lintian warns about the library's packages"; fi
else
  fail "lintian is not installed (scripts/deps installs it)"
fi
[ "$failed" = 0 ] && echo "packages: 8 checked; files, dependencies, maintainer scripts and lintian as expected"
exit "$failed"
