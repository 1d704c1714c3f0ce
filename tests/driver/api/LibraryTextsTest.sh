#!/usr/bin/env bash
# A program linked only against libzelvox, run in English from a prefix that
# holds nothing but the library and its own catalogue (zelvox.mo): the
# library finds the catalogue beside itself and the texts are English. With
# the catalogue taken away they are the Russian message ids, so the English
# came from that prefix and from no program's catalogue.
# Usage: LibraryTextsTest.sh <program> <libzelvox.so.N> <zelvox.mo> <libdir> <localedir>
set -euo pipefail
program=$1 library=$2 catalogue=$3 libdir=$4 localedir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
mkdir -p "$prefix/$libdir" "$prefix/$localedir/en/LC_MESSAGES"
cp -L "$library" "$prefix/$libdir/$(basename "$library")"
cp "$catalogue" "$prefix/$localedir/en/LC_MESSAGES/zelvox.mo"
run() { env -u ZEL_LOCALE_DIR LD_LIBRARY_PATH="$prefix/$libdir" LANGUAGE=en LC_ALL=C.UTF-8 "$@"; }

run ldd "$program" | grep -q "=> $prefix/$libdir/$(basename "$library")" \
  || fail "the program does not load the library from the prefix: $(run ldd "$program")"
out=$(run "$program") || fail "the program: $out"
grep -qx -- "-13 Unknown method: NoSuchMethod" <<<"$out" || fail "no English result text:"$'\n'"$out"
grep -qx -- "-1 No connection: 127.0.0.1:1" <<<"$out" || fail "no English link failure:"$'\n'"$out"

rm "$prefix/$localedir/en/LC_MESSAGES/zelvox.mo"
out=$(run "$program") || fail "the program: $out"
grep -qx -- "-13 Неизвестный метод: NoSuchMethod" <<<"$out" \
  || fail "without the prefix's catalogue the library still translates (from where?):"$'\n'"$out"
echo "libzelvox speaks English from its own catalogue alone"
