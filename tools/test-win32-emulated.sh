#!/bin/sh
# The win32 build's own tests where this machine runs 32-bit code only
# through qemu-user: started by tools/test-all.sh inside
# tools/i386-emulated.sh. Runs each GoogleTest program of build/win32 under
# wine32, then takes a screenshot of each GUI program's window and compares
# it with the reference build's shot of the same program. Everything runs in
# one Wine prefix of its own, made here once, under one wineserver kept for
# the unit tests (the 64-bit one that tools/i386-emulated.sh names): Debian
# starts a server that ends with its last program, so each program would
# otherwise begin a new session (wineboot --init, its services) of its own.
# A stage that finds no unit-test program fails: it would test nothing.
# Usage: test-win32-emulated.sh REFERENCE-SHOTS-DIR OUT-DIR [WIN32-TREE]
set -u
ref=$1 out=$2 tree=${3:-$(dirname "$0")/../build/win32}
mkdir -p "$out"
out=$(CDPATH= cd -- "$out" && pwd)
tree=$(CDPATH= cd -- "$tree" && pwd) || { echo "win32 (qemu) FAILED: no build tree $tree"; exit 1; }
cd "$(dirname "$0")/.."
programs=$(find "$tree/tests" -name '*_tests.exe' 2>/dev/null | sort)
if [ -z "$programs" ]; then
  echo "win32 (qemu) FAILED: no unit-test program (*_tests.exe) under $tree/tests"
  exit 1
fi
[ "${LV_I386_EMULATED:-}" = 1 ] || echo "NOTE: not inside tools/i386-emulated.sh: the programs run as this kernel runs them"
status=0
now() { date +%s; }

server=${WINESERVER:-wineserver}
t_all=$(now)
t0=$(now)
export LV_WINEPREFIX="$out/wineprefix"
rm -rf "$LV_WINEPREFIX"
if ! "$PWD/tools/wine-prefix.sh" "$LV_WINEPREFIX"; then
  echo "win32 (qemu) FAILED: no Wine prefix"; exit 1
fi
echo "win32 (qemu) Wine prefix made in $(( $(now) - t0 )) s (server $server)"
WINEPREFIX=$LV_WINEPREFIX "$server" -p </dev/null >/dev/null 2>&1
for exe in $programs; do
  sh tools/run-unit-emulated.sh "$exe" "$out" || status=1
done
WINEPREFIX=$LV_WINEPREFIX timeout 60 "$server" -k 2>/dev/null

for program in lumaview lumaviewgl Kitwright; do
  t0=$(now)
  if ! sh tests/e2e32/window_shot.sh "$tree" "$program" "$out/$program.png" "$LV_WINEPREFIX" >"$out/$program-shot.log" 2>&1; then
    echo "win32 (qemu) $program: FAILED to take its screenshot:"; cat "$out/$program-shot.log"; status=1; continue
  fi
  grep '^NOTE' "$out/$program-shot.log"
  if [ ! -f "$ref/$program.png" ]; then
    echo "win32 (qemu) $program: FAILED: no reference screenshot $ref/$program.png"; status=1; continue
  fi
  # At most 100 pixels differ by more than a little (a caret may blink).
  n=$(compare -metric AE -fuzz 8% "$out/$program.png" "$ref/$program.png" "$out/$program-diff.png" 2>&1)
  if [ "${n%%.*}" -le 100 ] 2>/dev/null; then
    echo "win32 (qemu) $program: screenshot matches the reference ($n pixels differ) in $(( $(now) - t0 )) s"
  else
    echo "win32 (qemu) $program: FAILED: screenshot differs from the reference ($n pixels; $out/$program-diff.png)"
    status=1
  fi
done
echo "win32 (qemu) total $(( $(now) - t_all )) s"
exit $status
