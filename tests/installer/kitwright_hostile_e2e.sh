#!/bin/sh
# The real Kitwright.exe under Wine against what a hostile configuration, a
# stale registry entry or a prepared folder would try: links to files
# (made from the Linux side), foreign files at a destination, another
# product's key and folder, the system's and the user's folders reached
# by name, mapped drive or folder link, device names, bad names, broad
# registry keys, targets outside the install folder, a Start-menu group
# that is a link, a recorded folder since replaced by a link, a record
# edited with "..", a title that names an existing Start-menu folder,
# another program's uninstall entry borrowed by Folder and Title, a
# foreign program where Finish would start one, and a location under a
# folder link; a level swapped for a link while a question waits, registry
# links where the product's keys were, a record naming the Startup folder
# as the group, an older install of another Folder, and a shortcut to a
# file the install did not write. For each, the prefix's files (type,
# size, time, hash) and both hives are listed before and after and must
# be equal outside the installer's own files and key.
# Usage: kitwright_hostile_e2e.sh Kitwright.exe driver.exe probe_app.exe wine-run.sh [refusals|findings]
kitwright=$1 driver=$2 probe=$3 wine_run=$4 halves=${5:-refusals findings}
. "$(dirname "$0")/../support/e2e.sh"
e2e_init "kitwright_hostile${5:+_$5}" "$wine_run" 1280x1024x24 fresh
. "$(dirname "$0")/kw_snapshot.sh"
kw_real_profiles
pids=
finish() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  kw_judge_crashes end
  e2e_summary
  exit
}
# A failed driver action is said on the error stream: the output may be
# read or dropped.
must() { out=$(drive "$@") || fail "driver $*: $out" >&2; printf '%s\n' "$out"; }
reg_exists() { timeout "$kw_guard" "$wine_run" reg query "$1" >/dev/null 2>&1; }
reg_value() { w reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_SZ *//p"; }
drive_c=$LV_WINEPREFIX/drive_c
uninstall_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
mkdir -p "$work/markers"
export KW_MARKER_DIR="$(echo "Z:$work/markers" | tr '/' '\\')"
# A run of Kitwright.exe in $1 (arguments after it), held: every run of it
# ends with exit code 1 (await_kw WHAT), the first stage of an uninstall as
# soon as it has started the second (KwUninstall.exe, held by hold_stage2
# and then ended by await_kw).
run_kw() {
  dir=$1; shift
  e2e_start_held "$work/kw.out" "$dir/Kitwright.exe" "$@"
  pids="$pids $e2e_pid"
}
await_kw() { e2e_await_end "$e2e_pid" 1 300 || fail "Kitwright did not end as it should ($1)"; }
hold_stage2() { e2e_pid=- && e2e_hold_exit KwUninstall.exe -; }

# Others' things, all there before the first listing: a foreign product
# registered under Program Files and one elsewhere, a folder holding
# another product's configuration, a vendor's keys, a drive mapped to the
# Windows folder and a folder link to it, an evil program outside.
mkdir -p "$drive_c/Program Files/ForeignApp" "$drive_c/KwOther" "$drive_c/KwInf" "$drive_c/KwEvil" "$drive_c/KwForeign/group"
printf 'foreign app' >"$drive_c/Program Files/ForeignApp/app.exe"
printf 'other app' >"$drive_c/KwOther/app.exe"
printf '[Install]\r\nTitle=Other Product\r\nFolder=Other\r\n' >"$drive_c/KwInf/Kitwright.INF"
cp "$probe" "$drive_c/KwEvil/evil.exe"
cp "$probe" "$drive_c/KwEvil/grp.exe"
kw_reg_add "$uninstall_key\\ForeignApp" /v DisplayName /d 'Foreign App'
kw_reg_add "$uninstall_key\\ForeignApp" /v UninstallString /d '"C:\Program Files\ForeignApp\app.exe" /r'
kw_reg_add "$uninstall_key\\ForeignOther" /v DisplayName /d 'Foreign Other'
kw_reg_add "$uninstall_key\\ForeignOther" /v UninstallString /d '"C:\KwOther\app.exe" /r'
kw_reg_add 'HKCU\Software\ForeignVendor\Data' /v kept /d 1
kw_reg_add 'HKCU\Software\KwVendor\KwHostile\Deep' /v own /d 1
reg_exists 'HKCR\txtfile\shell\open\command' || kw_reg_add 'HKCR\txtfile\shell\open\command' /ve /d notepad.exe
rm -f "$LV_WINEPREFIX/dosdevices/w:"
ln -s ../drive_c/windows "$LV_WINEPREFIX/dosdevices/w:"
ln -s windows "$drive_c/winlink"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
documents=$(w reg query "$shell_folders" /v Personal | sed -n 's/^ *Personal *REG_SZ *//p')
programs_win=$(w reg query "$shell_folders" /v Programs | sed -n 's/^ *Programs *REG_SZ *//p')
programs=$(w winepath -u "$programs_win")
[ -n "$documents" ] && [ -n "$programs_win" ] && [ -d "$programs" ] ||
  kw_setup_fail "no Documents or Programs folder ($documents, $programs)"

# Two halves, each in a prefix and an X server of its own, so that CTest
# runs them side by side: the refusals (1 to 5) and the findings (6 on).
# Without a half named, both run, one after the other.
for half in $halves; do
  . "$(dirname "$0")/kw_hostile_e2e_$half.sh"
done
finish
