#!/usr/bin/env bash
# The Debian packages built by scripts/package: names and versions, files,
# dependencies, maintainer scripts, the unit and pkg-config file as installed
# under /usr, and lintian without errors (its warnings are printed).
# Usage: PackageTest.sh <package build dir> <version>
set -euo pipefail
dir=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

deb() { echo "$dir/${1}_${version}_${arch}.deb"; }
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

for p in zelserv zelvoxtst tamarex zelvox-tools libzelvox libzelvox-dev; do
  [ -f "$(deb $p)" ] || { fail "no $(deb $p)"; continue; }
  [ "$(field $p Package)" = "$p" ] && [ "$(field $p Version)" = "$version" ] || fail "$p: control fields"
  has "$p" "/usr/share/doc/$p/copyright" "/usr/share/doc/$p/changelog.gz"
done
[ "$failed" = 0 ] || exit 1

has zelserv /usr/bin/zelserv /lib/systemd/system/zelserv.service /usr/share/man/man1/zelserv.1.gz \
  /usr/share/applications/zelserv.desktop /usr/share/icons/hicolor/scalable/apps/zelserv.svg \
  /usr/share/locale/en/LC_MESSAGES/Zelserv.mo
has zelvoxtst /usr/bin/zelvoxtst /usr/share/man/man1/zelvoxtst.1.gz /usr/share/applications/zelvoxtst.desktop
has tamarex /usr/bin/tamarex /usr/share/man/man1/tamarex.1.gz /usr/share/applications/tamarex.desktop \
  /usr/share/locale/en/LC_MESSAGES/Tamarex.mo
has zelvox-tools /usr/bin/zelvox-cli /usr/bin/zelvox-emu /usr/share/man/man1/zelvox-cli.1.gz \
  /usr/share/man/man1/zelvox-emu.1.gz "/usr/lib/$multiarch/wireshark/plugins/zelvox.lua"
has libzelvox "/usr/lib/$multiarch/libzelvox.so.${version%%.*}" "/usr/lib/$multiarch/libzelvox.so.$version" \
  /usr/share/locale/en/LC_MESSAGES/zelvox.mo /usr/share/locale/en/LC_MESSAGES/ZelvoxTst.mo
has libzelvox-dev "/usr/lib/$multiarch/libzelvox.so" "/usr/lib/$multiarch/pkgconfig/zelvox.pc" \
  /usr/include/zelvox/zelvox.h /usr/include/zelvox/Zelvox.hpp /usr/include/zelvox/Properties.def \
  /usr/include/zelvox/Methods.def /usr/share/doc/libzelvox-dev/example/zelvox-status.c
# Nothing of the build tree or the test suite gets in.
for p in zelserv zelvoxtst tamarex zelvox-tools libzelvox libzelvox-dev; do
  dpkg-deb -c "$(deb $p)" | grep -E '/tests?/|/usr/local|\.a$' && fail "$p carries files it should not"
done

# Dependencies come from the binaries; our own packages depend on this version.
depends zelserv 'libc6' && depends zelserv 'libqt6core6' && depends zelserv 'adduser'
depends zelvoxtst 'libqt6widgets6' && depends zelvoxtst "libzelvox \(= $version\)"
depends tamarex 'libqt6widgets6'
depends zelvoxtst 'qt6-translations-l10n' && depends tamarex 'qt6-translations-l10n'
# The libraries' texts (zelvox.mo) come with libzelvox, for every program.
depends zelserv "libzelvox \(= $version\)" && depends tamarex "libzelvox \(= $version\)"
depends zelvox-tools 'libudev1' && depends zelvox-tools "libzelvox \(= $version\)"
depends libzelvox 'libstdc\+\+6'
depends libzelvox-dev "libzelvox \(= $version\)"
field libzelvox-dev Depends | grep -q libqt && fail "libzelvox-dev pulls in Qt"
field libzelvox Depends | grep -q libqt && fail "libzelvox pulls in Qt"

# The packages as installed: the unit and zelvox.pc name /usr.
dpkg-deb -x "$(deb zelserv)" "$work/root"
dpkg-deb -x "$(deb libzelvox-dev)" "$work/root"
grep -qx "ExecStart=/usr/bin/zelserv --headless" "$work/root/lib/systemd/system/zelserv.service" || fail "the unit's ExecStart"
grep -qx "prefix=/usr" "$work/root/usr/lib/$multiarch/pkgconfig/zelvox.pc" || fail "zelvox.pc's prefix"

# The example shipped in libzelvox-dev builds with pkg-config against the
# unpacked packages and reads the status of the packaged zelvox-emu.
dpkg-deb -x "$(deb libzelvox)" "$work/root"
dpkg-deb -x "$(deb zelvox-tools)" "$work/root"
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
run postrm remove
run postrm purge
grep -qE "^(deluser|delgroup|userdel|groupdel)" "$work/calls" && fail "removal deletes the account"
grep -qx "deb-systemd-helper purge zelserv.service" "$work/calls" || fail "purge leaves the unit's state"
grep -q "activate-noawait ldconfig" <(dpkg-deb -I "$(deb libzelvox)" triggers 2>/dev/null) || fail "libzelvox has no ldconfig trigger"

# lintian: no errors; warnings are listed for the record.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$dir"/*_"$version"_"$arch".deb >"$work/lintian.txt" 2>&1 || true
  grep -E '^[WI]: ' "$work/lintian.txt" || true
  if grep -E '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
else
  fail "lintian is not installed (scripts/deps installs it)"
fi
[ "$failed" = 0 ] && echo "packages: 6 checked; files, dependencies, maintainer scripts and lintian as expected"
exit "$failed"
