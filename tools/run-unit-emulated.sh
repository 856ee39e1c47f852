#!/bin/sh
# Runs one GoogleTest program of the win32 build under wine32 for
# tools/test-win32-emulated.sh, and says its verdict. Under qemu-user an
# exception raised while the process has a second thread kills it;
# GoogleTest raises one (OutputDebugString) for every skip it reports, so a
# program dies at its first skip. Such a test is left out and the program
# run again: each run keeps its own log (NAME.log, NAME.2.log, ...), and a
# failure in any run fails the program.
# Usage: run-unit-emulated.sh PROGRAM.exe OUT-DIR
# LV_WINE_RUN names the runner (default tools/wine-run.sh).
exe=$1 out=$2
wine_run=${LV_WINE_RUN:-$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)/wine-run.sh}
name=$(basename "$exe" .exe)
now() { date +%s; }
t0=$(now)
run=1 left_out= logs= failed=
while :; do
  log=$out/$name.log
  [ $run -eq 1 ] || log=$out/$name.$run.log
  logs="$logs $log"
  filter=
  [ -n "$left_out" ] && filter="--gtest_filter=-$(echo $left_out | tr ' ' ':')"
  # shellcheck disable=SC2086
  (cd "$(dirname "$exe")" && timeout 300 "$wine_run" "$exe" $filter) >"$log" 2>&1
  rc=$?
  tr -d '\r' <"$log" | grep -q '^\[  FAILED  \]' && failed=yes
  tr -d '\r' <"$log" | grep -q '^\[  PASSED  \]' && [ -z "$failed" ] && [ $rc -eq 0 ] && break
  # Died right after reporting a skip: that test.
  last=$(tr -d '\r' <"$log" | sed -n 's/^\[ RUN      \] //p' | tail -n 1)
  [ -n "$last" ] || break
  tr -d '\r' <"$log" | awk -v t="$last" '
    $0 == "[ RUN      ] " t { on = 1; skipped = 0; next }
    on && /^\[ *(OK|SKIPPED|FAILED) *\]/ { on = 0 }
    on && /: Skipped$/ { skipped = 1 }
    END { exit !(on && skipped) }' || break
  case " $left_out " in *" $last "*) break ;; esac
  echo "NOTE: $name: $last reported a skip, which ends the process under qemu-user; run again without it (log$logs)"
  left_out="$left_out $last"
  run=$((run + 1))
done
summary=$(tr -d '\r' <"$log" | grep -E '^\[  (PASSED|FAILED) +\]|^\[==========\] .* ran' | tr '\n' ' ')
if [ $rc -eq 0 ] && [ -z "$failed" ] && tr -d '\r' <"$log" | grep -q '^\[  PASSED  \]'; then
  echo "win32 (qemu) $name: passed in $(($(now) - t0)) s: $summary${left_out:+ (left out:$left_out)}"
  exit 0
fi
echo "win32 (qemu) $name: FAILED (exit status $rc of the last run) in $(($(now) - t0)) s; its logs:$logs"
for l in $logs; do
  echo "--- $l"
  tr -d '\r' <"$l" | grep -E '^\[  FAILED  \]' | sort -u
  tail -n 40 "$l"
done
exit 1
