#!/usr/bin/env bash
# A program linked only against libzelvox, run in English from a prefix that
# holds nothing but the library and its own catalogue (zelvox.mo): the
# library finds the catalogue beside itself and the texts are English. With
# the catalogue taken away they are the Russian message ids, so the English
# came from that prefix and from no program's catalogue (a program's
# catalogue of the same texts in Russian lies beside it to make sure).
# Usage: LibraryTextsTest.sh <program> <libzelvox.so.N> <zelvox.mo> <libdir> <localedir> <zelvox-emu>
set -euo pipefail
program=$1 library=$2 catalogue=$3 libdir=$4 localedir=$5 emulator=$6
work=$(mktemp -d)
emu_pid=""
cleanup() {
  [ -n "$emu_pid" ] && kill "$emu_pid" 2>/dev/null && wait "$emu_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
mkdir -p "$prefix/$libdir" "$prefix/$localedir/en/LC_MESSAGES"
cp -L "$library" "$prefix/$libdir/$(basename "$library")"
cp "$catalogue" "$prefix/$localedir/en/LC_MESSAGES/zelvox.mo"
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "%s"\nmsgstr "FROM A PROGRAM"\n\nmsgid "%s"\nmsgstr "FROM A PROGRAM"\n' \
  "Ошибок нет" "Неизвестный метод" >"$work/program.po"
msgfmt -o "$prefix/$localedir/en/LC_MESSAGES/Zelserv.mo" "$work/program.po"
run() { env -u ZEL_LOCALE_DIR LD_LIBRARY_PATH="$prefix/$libdir" LANGUAGE=en LC_ALL=C.UTF-8 "$@"; }

# A virtual register for the status texts.
env -u ZEL_LOCALE_DIR "$emulator" --tcp 0 >"$work/emu.out" 2>&1 &
emu_pid=$!
for _ in $(seq 300); do grep -q '^ready' "$work/emu.out" && break; sleep 0.1; done
port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/emu.out")
[ -n "$port" ] || fail "zelvox-emu did not start: $(cat "$work/emu.out")"

# Whole output first: grep -q ending early would fail the pipe (pipefail).
linked=$(run ldd "$program")
grep -q "=> $prefix/$libdir/$(basename "$library")" <<<"$linked" \
  || fail "the program does not load the library from the prefix: $linked"
out=$(run "$program" "$port") || fail "the program: $out"
grep -qx -- "-13 Unknown method: NoSuchMethod" <<<"$out" || fail "no English result text:"$'\n'"$out"
grep -qx -- "-1 No connection: 127.0.0.1:1" <<<"$out" || fail "no English link failure:"$'\n'"$out"
grep -qx -- "0 No errors" <<<"$out" || fail "no English status result:"$'\n'"$out"
grep -qE -- "^mode [A-Za-z][ -~]*$" <<<"$out" || fail "no English mode description:"$'\n'"$out"
grep -q "FROM A PROGRAM" <<<"$out" && fail "the library took texts from a program's catalogue:"$'\n'"$out"

rm "$prefix/$localedir/en/LC_MESSAGES/zelvox.mo"
out=$(run "$program") || fail "the program: $out"
grep -qx -- "-13 Неизвестный метод: NoSuchMethod" <<<"$out" \
  || fail "without the prefix's catalogue the library still translates (from where?):"$'\n'"$out"
echo "libzelvox speaks English from its own catalogue alone"
