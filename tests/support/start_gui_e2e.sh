#!/bin/sh
# The end-to-end helper's starts, on a program whose first start goes wrong
# (start_stub_win32.cpp): a start that faults, ends with a status of its
# own or hangs without a window while its server lives fails at once, its
# output kept; a start left running without a window by a server that has
# gone (what Wine's lost starts showed) is made once more, and said where
# the test command shows it. A program's end is judged by the exit code
# Windows gave it: held by a debugger at its Unix exit until Wine's server
# kills it (as a loaded machine was seen to do), it passes with a note;
# killed while it runs, it fails, whatever code is wanted. The held exit
# needs no symbol of the C library, so it holds with Wine's preloader
# (package wine32-preloader) in the loader's folder and without it: both
# are tried, the folder bind-mounted in a mount namespace of their own
# when one can be made (nothing changes for other programs of the machine).
# Usage: start_gui_e2e.sh start_stub.exe wine-run.sh [slow-with|slow-without]
stub=$1 wine_run=$2 only=$3
. "$(dirname "$0")/e2e.sh"
e2e_init "start_gui${only:+_$only}" "$wine_run"
# What the test command shows of this run; the notes tried go to a file of
# their own.
notes=${LV_E2E_NOTES:-$(e2e_build_root)/e2e-notes.log}
shown_note() { (LV_E2E_NOTES=$notes && e2e_note "$@"); }
export LV_E2E_NOTES=$work/notes.log
wpath() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }
starts() { grep -c start "$work/$1.count" 2>/dev/null || echo 0; }
stop() { WINEPREFIX=$LV_WINEPREFIX timeout 30 "${WINESERVER:-wineserver}" -k 2>/dev/null; }

# The stub in mode quit, held; HOW is "slow" (gdb keeps its Unix process at
# its exit system call, after it has given its code), or "killed" (SIGKILL
# while it runs). Leaves e2e_await_end's status in $ended.
quit_run() {
  ended=none status=none
  : >"$LV_E2E_NOTES"
  e2e_start_gui 300 "$work/$1.out" "$work/$1.out" \
    "$wine_run" "$stub" quit "$(wpath "$work/$1.count")" >/dev/null || { fail "$1: no window"; return 1; }
  e2e_hold_exit "$stub" || return 1
  if [ "$1" = slow ]; then
    gdb -p "$e2e_pid" -batch -ex 'catch syscall exit_group' -ex continue -ex 'shell sleep 5' \
      >"$work/gdb.log" 2>&1 &
    gdb_pid=$!
    e2e_wait 600 grep -q "^Catchpoint 1 (syscall" "$work/gdb.log" 2>/dev/null || { fail "slow: gdb did not attach"; cat "$work/gdb.log"; }
    touch "$work/$1.count.quit"
  else
    kill -9 "$e2e_pid"
  fi
  f0=$failures
  e2e_await_end "$e2e_pid" "$2" >"$work/$1.said"
  ended=$?
  failures=$f0
  sed "s/^/  said: /" "$work/$1.said"
  stop
}
slow_case() {
  gdb_pid=
  quit_run slow 7
  [ "$ended" = 0 ] || fail "slow: an exit code 7 killed after it was given was not taken"
  [ "$status" = 137 ] || fail "slow: status $status, not Wine's kill (was the process held?)"
  grep -q "start_gui.*: .* gave exit code 7 and Wine's server then killed it" "$LV_E2E_NOTES" ||
    fail "slow: the kill is not in the notes file"
  [ -z "$gdb_pid" ] || wait "$gdb_pid"
}
case $only in
  slow-*) slow_case; e2e_summary; exit ;;
esac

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

# A start that hangs without a window while its server lives is the
# program's own: it fails at once, started once.
before=$failures
e2e_start_gui 150 "$work/hang.out" "$work/hang.err" \
  "$wine_run" "$stub" hang "$(wpath "$work/hang.count")" >"$work/hang.said"
rc=$?
stop
sed "s/^/  said: /" "$work/hang.said"
failures=$before
[ $rc -ne 0 ] || fail "hang: a start hung while its server lived passed"
[ "$(starts hang)" -eq 1 ] || fail "hang: started $(starts hang) times, want once"
grep -q "no window within 15 s while its server runs at start 1" "$work/hang.said" ||
  fail "hang: the failure does not say why"
[ -s "$LV_E2E_NOTES" ] && fail "hang: a start was noted as made once more"

# A start left waiting without a window by a server that has gone is made
# once more; the first start's output stays apart, and the note reaches the
# notes file.
( e2e_wait 600 test -s "$work/lost.count" && kill -9 "$(e2e_server_pid "$LV_WINEPREFIX")" ) &
killer=$!
e2e_start_gui 150 "$work/lost.out" "$work/lost.err" \
  "$wine_run" "$stub" hang "$(wpath "$work/lost.count")" >"$work/lost.said"
rc=$?
wait "$killer"
sed "s/^/  said: /" "$work/lost.said"
[ $rc -eq 0 ] || fail "lost: the second start did not show its window"
e2e_window_of "$e2e_pid" || fail "lost: no window of the second start"
stop
[ "$(starts lost)" -eq 2 ] || fail "lost: started $(starts lost) times, want twice"
[ -f "$work/lost.out.start1" ] && [ -f "$work/lost.err.start1" ] ||
  fail "lost: the first start's output files are gone"
grep -q "^NOTE: Wine lost a start of .*its server gone" "$work/lost.said" || fail "lost: the second start was not said"
grep -q "start_gui: Wine lost a start of" "$LV_E2E_NOTES" 2>/dev/null ||
  fail "lost: the second start is not in the notes file"

# Killed while it runs, whatever the code wanted: 7 (the stub's) or 0 (the
# code Wine gives a killed process).
for want in 7 0; do
  quit_run killed "$want"
  [ "$ended" = 1 ] || fail "killed: a program killed while it ran was taken as ending with $want"
  [ -s "$LV_E2E_NOTES" ] && fail "killed: noted as a kill after its exit"
done

# The slow exit, with Wine's preloader in the loader's folder and without:
# the system's folder as it is, and a copy of it with the preloader's
# presence the other way round, bind-mounted over it in a mount namespace
# of its own (the preloader from the system or the build tree's unpacked
# package, tools/install-deps.sh).
slow_case
loader=/usr/lib/wine
unpacked=$(dirname "$(e2e_build_root)")/wine32-preloader$loader/wine-preloader
if [ -e "$loader/wine-preloader" ]; then
  other=without preloader=$loader/wine-preloader
else
  other=with preloader=$unpacked
fi
ns="unshare --mount"
[ "$(id -u)" -eq 0 ] || ns="unshare --user --map-root-user --mount"
if [ "$other" = with ] && [ ! -e "$preloader" ]; then
  shown_note "no Wine preloader here or at $unpacked: the held exit was not tried with one"
elif ! $ns true 2>/dev/null; then
  shown_note "no mount namespace can be made here: the held exit was not tried $other Wine's preloader"
else
  mkdir -p "$work/loader"
  find "$loader" -mindepth 1 -maxdepth 1 ! -name 'wine-preloader*' -exec cp -a {} "$work/loader/" \;
  [ "$other" = without ] || cp -L "$preloader" "$work/loader/wine-preloader"
  LV_LOADER=$work/loader $ns sh -c 'mount --bind "$LV_LOADER" /usr/lib/wine && exec "$@"' sh \
    sh "$0" "$stub" "$wine_run" "slow-$other" >"$work/slow-$other.said" 2>&1
  rc=$?
  sed "s/^/  said ($other Wine's preloader): /" "$work/slow-$other.said"
  [ $rc -eq 0 ] || fail "slow: the held exit failed $other Wine's preloader"
fi
e2e_summary
