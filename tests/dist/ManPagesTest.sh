#!/usr/bin/env bash
# Every man page renders without a warning, and names every option its
# program's --help lists; --help works without a display.
# Usage: ManPagesTest.sh <bin dir> <man page dir> program...
set -euo pipefail
bin=$1 pages=$2
shift 2
failed=0
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
for program in "$@"; do
  page="$pages/$program.1"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=120 man --warnings -l "$page" 2>"$warnings" | col -b) || true
  if [ -s "$warnings" ] || [ -z "$rendered" ]; then
    echo "FAIL: man -l $page: $(cat "$warnings")" >&2
    failed=1
  fi
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help) \
    || { echo "FAIL: $program --help without a display" >&2; failed=1; continue; }
  # Options: --name and -x at the start of a word, and zelserv's /x switches.
  options=$(grep -oE '(^|[[:space:],])(--?[A-Za-z][A-Za-z-]*|/[a-z])' <<<"$help" | sed 's/^[[:space:],]*//' | sort -u)
  [ -n "$options" ] || { echo "FAIL: no options found in $program --help" >&2; failed=1; }
  for option in $options; do
    # A /x switch runs into its value (/t<port>); a --name must end where the name does.
    end='([^A-Za-z-]|$)'
    [ "${option:0:1}" = / ] && end=''
    if ! grep -qE -- "(^|[^A-Za-z-])${option}${end}" <<<"$rendered"; then
      echo "FAIL: $program --help lists $option, its man page does not" >&2
      failed=1
    fi
  done
done
[ "$failed" = 0 ] && echo "man pages: $# rendered, every --help option documented"
exit "$failed"
