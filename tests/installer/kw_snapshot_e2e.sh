#!/bin/sh
# The installer tests' listings leave out the uninstaller's stage copies,
# which Wine deletes whenever the prefix's session starts afresh: with a
# stage copy scheduled for deletion as the uninstaller schedules it, the
# session ended between two listings, and the copy gone, the listings are
# the same. The same two listings taken without the exclusion differ, so
# the test sees what it is about. A program that crashes between two
# listings leaves them the same too, and the crash fails the run.
# Usage: kw_snapshot_e2e.sh driver.exe probe_app.exe wine-run.sh
driver=$1 probe=$2 wine_run=$3
. "$(dirname "$0")/../support/e2e.sh"
e2e_init kw_snapshot "$wine_run" 1280x1024x24 fresh
. "$(dirname "$0")/kw_snapshot.sh"
kw_real_profiles
session='HKLM\System\CurrentControlSet\Control\Session Manager'
# One session until the test ends it: a server that outlives its last
# program, so no listing starts a fresh one by chance.
WINEPREFIX=$LV_WINEPREFIX "${WINESERVER:-wineserver}" -p || kw_setup_fail "no persistent server"

temp_win=$(w cmd /c echo %TEMP%) || kw_setup_fail "no temporary folder"
temp=$(w winepath -u "$temp_win") || kw_setup_fail "no Linux name of $temp_win"
[ -n "$temp" ] && [ -d "$temp" ] || kw_setup_fail "temporary folder \"$temp\" ($temp_win)"
stage=$temp/KwUninstall-4242
mkdir -p "$stage" && cp "$driver" "$stage/KwUninstall.exe" || kw_setup_fail "cannot make $stage"
e2e_drive delete-at-restart "$temp_win\\KwUninstall-4242\\KwUninstall.exe" || kw_setup_fail "copy not scheduled"
e2e_drive delete-at-restart "$temp_win\\KwUninstall-4242" || kw_setup_fail "folder not scheduled"
w reg query "$session" /v PendingFileRenameOperations | grep -q 'KwUninstall-4242' ||
  kw_setup_fail "the deletion is not pending"

kw_snapshot s0
KW_STAGE_COPIES=keep kw_snapshot raw0
grep -q 'KwUninstall-4242/KwUninstall\.exe$' "$work/files.raw0" || fail "the raw listing misses the stage copy"
grep -q 'PendingFileRenameOperations' "$work/reg.raw0" || fail "the raw listing misses the pending deletion"
grep -q 'KwUninstall' "$work/files.s0" && fail "the listing holds the stage copy"
grep -q 'PendingFileRenameOperations' "$work/reg.s0" && fail "the listing holds the pending deletion"

# The session ends; the next program starts a fresh one, which deletes
# what was pending.
WINEPREFIX=$LV_WINEPREFIX timeout 60 "${WINESERVER:-wineserver}" -k
WINEPREFIX=$LV_WINEPREFIX timeout 60 "${WINESERVER:-wineserver}" -w
WINEPREFIX=$LV_WINEPREFIX "${WINESERVER:-wineserver}" -p || kw_setup_fail "no persistent server"
w cmd /c exit >/dev/null
e2e_wait 300 test ! -e "$stage/KwUninstall.exe" || kw_setup_fail "the fresh session kept the stage copy"

kw_snapshot s1
KW_STAGE_COPIES=keep kw_snapshot raw1
kw_same s0 s1
kw_diff_files raw0 raw1
grep -q 'KwUninstall-4242' "$work/files.diff" ||
  fail "without the exclusion the listings did not differ in the stage copy: $(cat "$work/files.diff")"

# A pending deletion that names anything else stays in the listing.
printf 'x' >"$LV_WINEPREFIX/drive_c/KwOther.txt"
e2e_drive delete-at-restart 'C:\KwOther.txt' || kw_setup_fail "other deletion not scheduled"
kw_snapshot s2
grep -qF 'names:\??\C:\KwOther.txt|' "$work/reg.s2" ||
  fail "a pending deletion of another file was left out: $(grep Pending "$work/reg.s2")"

# A program that crashes between two listings: Wine's debugger writes its
# own settings and its console window's, which the listings leave out,
# and shows a box naming the program, which the next listing closes and
# judges: a program not of Wine's own fails the run. (Under qemu-user the
# debugger is switched off.)
if [ "$LV_I386_EMULATED" != 1 ]; then
  reg_there() { timeout 60 "$wine_run" reg query "$1" >/dev/null 2>&1; }
  reg_there 'HKCU\Console' && kw_setup_fail "console settings before any crash"
  kw_snapshot c0
  e2e_start_held "$work/crash.out" "$probe" crash
  crash_pid=$e2e_pid
  e2e_wait 10 e2e_drive wait "Program Error" >/dev/null || kw_setup_fail "no box of Wine's debugger"
  # Wine writes them as the debugger's console window opens; a Wine that
  # does not leaves these listings nothing of the kind to leave out.
  e2e_wait 60 reg_there 'HKCU\Console' ||
    e2e_note "Wine's debugger wrote no console settings: the listings had none to leave out"
  failures_before=$failures judged=
  kw_snapshot c1 >"$work/c1.out"
  grep -q '^FAIL: kw_probe_app\.exe crashed (seen at c1)$' "$work/c1.out" &&
    [ "$failures" -eq $((failures_before + 1)) ] || judged=no
  failures=$failures_before
  [ "$judged" = no ] && fail "the crash was not judged as the probe's: $(cat "$work/c1.out")"
  # Closing the box lets the program end with the exception's code: by its
  # own exit or by the debugger's kill (status 137), as Wine chooses; the
  # code the holder saw is what counts.
  failures_before=$failures
  e2e_await_end "$crash_pid" 3221225477 >"$work/crash.said"
  failures=$failures_before
  [ "$e2e_code" = 3221225477 ] ||
    fail "the crashed program did not end with the exception's code as its box was closed: $(cat "$work/crash.said")"
  kw_same c0 c1
fi
e2e_summary
