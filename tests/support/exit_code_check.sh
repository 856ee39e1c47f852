#!/bin/sh
# How the end-to-end helper judges a program's end from its Unix status and
# the Windows exit code seen by a holder of its process (and whether the
# code came while the process still ran): a table.
. "$(dirname "$0")/e2e.sh"
# expected|status (empty: not the test's process)|code seen|wanted|seen while
while IFS='|' read -r want status code wanted seen; do
  if e2e_exit_is "$status" "$code" "$wanted" "$seen"; then got=yes; else got=no; fi
  [ "$got" = "$want" ] || fail "status [$status], code [$code] [$seen], want $wanted: judged $got"
done <<TABLE
yes|1|1|1|
yes|1|1|1|running
yes|0|0|0|
yes|137|1|1|running
yes|137|0|0|running
yes||1|1|
no||0|1|
no|||1|
no|137|0|0|
no|137|1|1|
no|1||1|
no|137||1|
no|137||1|running
no|137|0|1|running
no|1|0|1|
no|0|1|1|
no|139|1|1|running
no|143|1|1|running
yes|5|3221225477|3221225477|
no|7|3221225477|3221225477|
no|5|5|3221225477|
TABLE
# The holder's words, stamped: a code that came while the process lived.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
sleep 30 &
alive=$!
printf 'held\r\nexit code 7\r\n' | e2e_stamp_exit "$alive" >"$work/alive"
kill "$alive"
wait "$alive" 2>/dev/null
printf 'held\r\nexit code 7\r\n' | e2e_stamp_exit "$alive" >"$work/gone"
printf 'held\nexit code 7\n' | e2e_stamp_exit - >"$work/other"
[ "$(cat "$work/alive")" = "$(printf 'held\nexit code 7 while running')" ] ||
  fail "a code that came while the process ran: $(cat "$work/alive")"
[ "$(cat "$work/gone")" = "$(printf 'held\nexit code 7')" ] ||
  fail "a code that came after the process had ended: $(cat "$work/gone")"
[ "$(cat "$work/other")" = "$(printf 'held\nexit code 7')" ] ||
  fail "a code of a process not the test's: $(cat "$work/other")"
# A zombie has ended: a child whose parent (here one that never waits)
# has not collected it.
sh -c 'true & echo $!; exec sleep 5' >"$work/zombie" &
parent=$!
e2e_wait 50 sh -c "sed 's/^.*) //' /proc/\$(cat '$work/zombie')/stat 2>/dev/null | grep -q '^Z'" ||
  fail "no zombie to try"
e2e_lives "$(cat "$work/zombie")" && fail "a zombie was taken as living"
kill "$parent" 2>/dev/null
wait "$parent" 2>/dev/null
e2e_lives $$ || fail "this shell was taken as ended"
# Stat lines of processes in each state: whether each lives (the flags
# field of a process whose exit has begun holds 0x4).
mkdir -p "$work/proc/1" && e2e_proc=$work/proc
while IFS='|' read -r want line; do
  printf '%s\n' "$line" >"$work/proc/1/stat"
  if e2e_lives 1; then got=yes; else got=no; fi
  [ "$got" = "$want" ] || fail "stat line [$line]: taken as living: $got, want $want"
done <<STAT
yes|1 (wine64-preload) S 0 1 1 0 -1 4194560 913 0 0 0
yes|1 (a (b) c) R 0 1 1 0 -1 4194304 913 0 0 0
no|1 (lumaview.exe) R 0 1 1 0 -1 4194564 913 0 0 0
no|1 (lumaview.exe) D 0 1 1 0 -1 4 913 0 0 0
no|1 (lumaview.exe) Z 0 1 1 0 -1 4194564 913 0 0 0
STAT
e2e_proc=
e2e_summary
