#!/bin/sh
# Which starts without a window the end-to-end helper takes for Wine losing
# them (and so starts once more): a table of how the start ended and what
# it printed; then its starts of a stand-in that hangs on its first start,
# with the prefix's server living and gone.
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
lost|orphaned|
lost|orphaned|some words of the program's own
own|orphaned|$fault
own|running|
own|running|some words of the program's own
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
e2e_lost_start orphaned "$work/out" "$work/err" && fail "the fault text in ERR alone was not seen"

# A stand-in program: hangs without a window on its first start, shows one
# (a file named for its process) on every later one. A stand-in server
# works in the prefix's server folder, as Wine's does.
cat >"$work/standin.sh" <<STANDIN
echo start >>"$work/starts"
[ "\$(wc -l <"$work/starts")" -eq 1 ] || touch "$work/window.\$\$"
exec sleep 300
STANDIN
e2e_window_of() { [ -f "$work/window.$1" ]; }
export LV_WINEPREFIX=$work/prefix LV_E2E_NOTES=$work/notes WINESERVER=true
mkdir -p "$LV_WINEPREFIX"
# SERVER (lives or gone)|started|verdict
while IFS='|' read -r server want_starts want; do
  rm -f "$work/starts" "$work/window."* "$work/notes"
  server_pid=
  if [ "$server" = lives ]; then
    mkdir -p "$work/root/$(e2e_server_dir "$LV_WINEPREFIX")"
    (cd "$work/root/$(e2e_server_dir "$LV_WINEPREFIX")" && exec sleep 300) &
    server_pid=$!
    e2e_wait 50 e2e_server_lives "$LV_WINEPREFIX" || fail "the stand-in server was not seen"
  fi
  before=$failures
  if e2e_start_gui 10 "$work/standin.out" "$work/standin.out" sh "$work/standin.sh" >"$work/said"; then
    got=passed
  else
    got=failed
  fi
  failures=$before
  [ -n "$e2e_pid" ] && kill "$e2e_pid" 2>/dev/null
  [ -z "$server_pid" ] || kill "$server_pid"
  starts=$(wc -l <"$work/starts")
  [ "$got" = "$want" ] && [ "$starts" -eq "$want_starts" ] ||
    fail "a hang on the first start, its server $server: $got after $starts start(s), want $want after $want_starts"
  [ "$want_starts" -eq 1 ] || grep -q "Wine lost a start" "$work/notes" 2>/dev/null ||
    fail "a start made once more, its server $server, is not in the notes file"
done <<TABLE
lives|1|failed
gone|2|passed
TABLE
e2e_summary
