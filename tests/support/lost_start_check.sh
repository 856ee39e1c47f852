#!/bin/sh
# Which starts without a window the end-to-end helper takes for Wine losing
# them (and so starts once more): a table of how the start ended and what
# it printed.
. "$(dirname "$0")/e2e.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fault='wine: Unhandled page fault on read access to 00000000 at address 00401000 (thread 0024), starting debugger...'
# expected|how|output (one line; empty for none)
while IFS='|' read -r want how text; do
  printf '%s\n' "$text" | sed '/^$/d' >"$work/out"
  if e2e_lost_start "$how" "$work/out" "$work/out"; then got=lost; else got=own; fi
  [ "$got" = "$want" ] || fail "$how, printing [$text]: taken as $got, want $want"
done <<TABLE
lost|running|
lost|running|some words of the program's own
own|running|$fault
lost|ended|wineserver crashed, please enable coredumps (ulimit -c unlimited) and restart.
lost|ended|wine client error:4c: read: Bad file descriptor
lost|ended|wine: a wine server seems to be running, but I cannot connect to it.
own|ended|
own|ended|lumaview: cannot open the file
own|ended|$fault
own|ended|wine: Unhandled exception 0xc0000005 in thread 24 (wineserver crashed)
TABLE
# OUT and ERR apart: Wine's words in either count.
: >"$work/out"
echo "wineserver crashed, please enable coredumps (ulimit -c unlimited) and restart." >"$work/err"
e2e_lost_start ended "$work/out" "$work/err" || fail "Wine's words in ERR alone were not seen"
echo "$fault" >"$work/err"
e2e_lost_start running "$work/out" "$work/err" && fail "the fault text in ERR alone was not seen"
e2e_summary
