#!/bin/sh
# The end-to-end helper's starts, on a program whose first start goes wrong
# (start_stub_win32.cpp): a start that faults or ends with a status of its
# own fails at once, its output kept; a start that waits without a window
# (what Wine's lost starts showed) is made once more, and said where the
# test command shows it. A program's end is judged by the exit code Windows
# gave it: held by a debugger at its Unix exit until Wine's server kills it
# (as a loaded machine was seen to do), it passes with a note; killed while
# it runs, it fails.
# Usage: start_gui_e2e.sh start_stub.exe wine-run.sh
stub=$1 wine_run=$2
. "$(dirname "$0")/e2e.sh"
e2e_init start_gui "$wine_run"
export LV_E2E_NOTES=$work/notes.log
wpath() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }
starts() { grep -c start "$work/$1.count" 2>/dev/null || echo 0; }
stop() { WINEPREFIX=$LV_WINEPREFIX timeout 30 "${WINESERVER:-wineserver}" -k 2>/dev/null; }

# The first start fails and is the verdict: MODE, the status it ends with,
# and what its output must hold.
for case in "fault 5 Unhandled page fault" "exit 3"; do
  set -- $case; mode=$1 code=$2; shift 2; text=$*
  before=$failures
  e2e_start_gui 300 "$work/$mode.out" "$work/$mode.out" \
    "$wine_run" "$stub" "$mode" "$(wpath "$work/$mode.count")" >"$work/$mode.said"
  rc=$?
  stop
  sed "s/^/  said: /" "$work/$mode.said"
  failures=$before
  [ $rc -ne 0 ] || fail "$mode: the start passed"
  [ "$(starts "$mode")" -eq 1 ] || fail "$mode: started $(starts "$mode") times, want once"
  grep -q "status $code without a window at start 1" "$work/$mode.said" ||
    fail "$mode: the failure does not give status $code"
  if [ -n "$text" ]; then
    grep -qF "$text" "$work/$mode.said" || fail "$mode: the failure does not show its output"
    grep -qF "$text" "$work/$mode.out" || fail "$mode: its output was not kept"
  fi
  [ -s "$LV_E2E_NOTES" ] && fail "$mode: a start was noted as made once more"
done

# A start that waits without a window is made once more; the first start's
# output stays apart, and the note reaches the notes file.
e2e_start_gui 150 "$work/hang.out" "$work/hang.err" \
  "$wine_run" "$stub" hang "$(wpath "$work/hang.count")" >"$work/hang.said"
rc=$?
sed "s/^/  said: /" "$work/hang.said"
[ $rc -eq 0 ] || fail "hang: the second start did not show its window"
e2e_window_of "$e2e_pid" || fail "hang: no window of the second start"
stop
[ "$(starts hang)" -eq 2 ] || fail "hang: started $(starts hang) times, want twice"
[ -f "$work/hang.out.start1" ] && [ -f "$work/hang.err.start1" ] ||
  fail "hang: the first start's output files are gone"
grep -q "^NOTE: Wine lost a start of" "$work/hang.said" || fail "hang: the second start was not said"
grep -q "start_gui: Wine lost a start of" "$LV_E2E_NOTES" 2>/dev/null ||
  fail "hang: the second start is not in the notes file"

# The stub in mode quit, held; HOW is "slow" (gdb keeps its Unix process at
# libc's exit, after it has given its code) or "killed" (SIGKILL while it
# runs). Leaves e2e_await_end's status in $ended.
quit_run() {
  ended=none status=none
  : >"$LV_E2E_NOTES"
  e2e_start_gui 300 "$work/$1.out" "$work/$1.out" \
    "$wine_run" "$stub" quit "$(wpath "$work/$1.count")" >/dev/null || { fail "$1: no window"; return 1; }
  e2e_hold_exit "$stub" || return 1
  if [ "$1" = slow ]; then
    gdb -p "$e2e_pid" -batch -ex 'break exit' -ex continue -ex 'shell sleep 5' \
      >"$work/gdb.log" 2>&1 &
    gdb_pid=$!
    e2e_wait 600 grep -q '^Breakpoint 1 at' "$work/gdb.log" || { fail "slow: gdb did not attach"; cat "$work/gdb.log"; }
    touch "$work/$1.count.quit"
  else
    kill -9 "$e2e_pid"
  fi
  f0=$failures
  e2e_await_end "$e2e_pid" 7 >"$work/$1.said"
  ended=$?
  failures=$f0
  sed "s/^/  said: /" "$work/$1.said"
  stop
}
gdb_pid=
quit_run slow
[ "$ended" = 0 ] || fail "slow: an exit code 7 killed after it was given was not taken"
[ "$status" = 137 ] || fail "slow: status $status, not Wine's kill (was the process held?)"
grep -q "start_gui: .* gave exit code 7 and Wine's server then killed it" "$LV_E2E_NOTES" ||
  fail "slow: the kill is not in the notes file"
[ -z "$gdb_pid" ] || wait "$gdb_pid"
quit_run killed
[ "$ended" = 1 ] || fail "killed: a program killed while it ran was taken as ending with 7"
[ -s "$LV_E2E_NOTES" ] && fail "killed: noted as a kill after its exit"
e2e_summary
