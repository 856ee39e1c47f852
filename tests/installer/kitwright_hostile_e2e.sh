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
# Usage: kitwright_hostile_e2e.sh Kitwright.exe driver.exe probe_app.exe wine-run.sh
kitwright=$1 driver=$2 probe=$3 wine_run=$4
. "$(dirname "$0")/../support/e2e.sh"
e2e_init kitwright_hostile "$wine_run" 1280x1024x24 fresh
. "$(dirname "$0")/kw_snapshot.sh"
kw_real_profiles
pids=
finish() {
  for p in $pids; do kill "$p" 2>/dev/null; done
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

# 1. Configurations that name what is not the product's: each is refused
# with its cause, and nothing is made, run or changed.
mkdir -p "$work/bad"
cp "$kitwright" "$work/bad/Kitwright.exe"
cp "$probe" "$work/bad/app.exe"
refused() {
  case $1 in Folder=*) folder=$1 extra= ;; *) folder=Folder=KwBad extra=$1 ;; esac
  printf '[Install]\r\nTitle=KwTest Bad\r\n%s\r\n1=app.exe\r\n%s\r\n' "$folder" "$extra" | sed 's/|/\r\n/g' >"$work/bad/Kitwright.INF"
  run_kw "$work/bad"
  must box "$2" 1 | grep -qxF "box [Error] $2" || fail "refused with another text than: $2"
  await_kw "$1"
}
kw_snapshot before_bad
refused 'Folder=\' 'The config file entry [Install] Folder=\ is not one plain folder name. Nothing was done.'
refused 'Folder=..' 'The config file entry [Install] Folder=.. is not one plain folder name. Nothing was done.'
refused 'Folder=a\b' 'The config file entry [Install] Folder=a\b is not one plain folder name. Nothing was done.'
refused 'Folder=ForeignApp' 'The config file entry [Install] Folder=ForeignApp names the uninstall entry of "Foreign App", another program. Choose another Folder. Nothing was done.'
devices='The config file entry %s names a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9). Nothing was done.'
for entry in '2=app.exe,LPT1.log' '2=app.exe,COM1' '2=NUL' '2=app.exe,sub\com1.txt'; do
  refused "$entry" "$(printf "$devices" "[Install] $entry")"
done
refused '[Group]|1=CON,app.exe' "$(printf "$devices" '[Group] 1=CON,app.exe')"
for key in 'HKEY_CURRENT_USER\Software\ForeignVendor' 'HKEY_CURRENT_USER\Software' \
           'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\ForeignApp' 'HKEY_CLASSES_ROOT\txtfile'; do
  refused "[Reg]|1=$key" "The config file entry [Reg] 1=$key names a registry key that is not the product's own. Nothing was done."
done
refused 'Open=..\KwEvil\evil.exe' 'The config file entry [Install] Open=..\KwEvil\evil.exe would reach outside its folder. Nothing was done.'
refused '[Group]|1=Tool,..\KwEvil\grp.exe' 'The config file entry [Group] 1=Tool,..\KwEvil\grp.exe would reach outside its folder. Nothing was done.'
kw_snapshot after_bad
kw_same before_bad after_bad
[ -z "$(ls "$work/markers")" ] && : || fail "a program was started: $(ls "$work/markers")"
reg_exists 'HKCR\txtfile\shell\open\command' || fail "the text-file open command went"

# 2. The wizard: a stale entry of the product points into Documents; the
# wizard offers the default place instead, and every location that is
# the system's, a user's, another product's or no folder name at all is
# refused with its cause, making nothing.
title="KwTest Hostile"
sheet="$title Installation"
src=$work/src
mkdir -p "$src"
cp "$kitwright" "$src/Kitwright.exe"
cp "$probe" "$src/app.exe"
printf 'ours' >"$src/ok.dll"
printf 'ours y' >"$src/y.dll"
printf 'ours txt' >"$src/foreign.txt"
cat >"$src/Kitwright.INF" <<INF
[Install]
Title=$title
Folder=KwHostile
1=app.exe
2=ok.dll
3=y.dll
4=y.dll,dang.dll
5=y.dll,hard.dll
6=foreign.txt
Open=tool
[Group]
1=KwHostile App,app.exe
[Reg]
1=HKEY_CURRENT_USER\\Software\\KwVendor\\KwHostile
INF
ukey="$uninstall_key\\KwHostile"
kw_reg_add "$ukey" /v DisplayName /d "$title"
kw_reg_add "$ukey" /v UninstallString /d "\"$documents\\Kitwright.exe\" /r"
kw_reg_add "$ukey" /v KwTitle /d "$title"
kw_reg_add "$ukey" /v KwFiles /t REG_MULTI_SZ /d "$documents\\Kitwright.exe"
kw_snapshot before_wizard
run_kw "$src"
must wait "$sheet"
must text "$sheet" 1001 | grep -qxF 'text C:\Program Files\KwHostile\' || fail "the wizard offered: $(drive text "$sheet" 1001)"
try() {
  must "$1" "$sheet" 1001 "$2" >/dev/null
  must press "$sheet" 12324 >/dev/null
  must box "$3" 1 | grep -qF "$3" || fail "$2: not refused with $3"
}
system='a folder of the system or a user profile.'
try set 'W:\system32' "Cannot install in \"W:\\system32\\\", $system"
try set 'W:\Viewer' "Cannot install in \"W:\\Viewer\\\", $system"
try set 'C:\winlink\system32' "Cannot install in \"C:\\winlink\\system32\\\", $system"
try set 'C:\windows\Fonts' "Cannot install in \"C:\\windows\\Fonts\\\", $system"
try set 'C:\windows\system32\drivers' "Cannot install in \"C:\\windows\\system32\\drivers\\\", $system"
try set 'C:\ProgramData\KwHostile' "Cannot install in \"C:\\ProgramData\\KwHostile\\\", $system"
try set "$documents" "Cannot install in \"$documents\\\", $system"
try set "$documents\\KwHostile" "Cannot install in \"$documents\\KwHostile\\\", $system"
try set 'C:\Program Files\Internet Explorer' "Cannot install in \"C:\\Program Files\\Internet Explorer\\\", $system"
try set 'C:\Program Files\ForeignApp' "Cannot install in \"C:\\Program Files\\ForeignApp\\\", $system"
try set 'C:\KwOther' 'Cannot install in "C:\KwOther\": it is the place of another installed program (ForeignOther).'
try set 'C:\KwInf' 'Cannot install in "C:\KwInf\": it holds the configuration of another product (Other Product).'
bad='a folder name may not hold < > : " | ? * or name a device (CON, NUL, COM1 ...).'
try set 'C:\KwA\KwB\KwC\bad<name' "Cannot install in \"C:\\KwA\\KwB\\KwC\\bad<name\\\": $bad"
try set 'C:\KwA\NUL\App' "Cannot install in \"C:\\KwA\\NUL\\App\\\": $bad"
try set-wide 'C:\KwA\Ωmega' "The location holds characters that this system's code page cannot write. Choose another name."
try set "C:\\$(printf '%0317d' 0 | tr 0 a)" 'The location is too long: at most 246 characters.'
[ -e "$drive_c/KwA" ] && fail "a refused location left C:\\KwA"
must press "$sheet" 2 >/dev/null
await_kw wizard
kw_snapshot after_wizard
kw_same before_wizard after_wizard

# 3. The install into a folder prepared with links made from the Linux
# side (to a foreign file, dangling, a hard link), a foreign file of an
# installed name and a foreign tool.exe beside where Open=tool points,
# with the Start-menu group a link to a foreign folder: none is written
# through, overwritten, run or filled.
app=$drive_c/KwHostile/App
mkdir -p "$app"
printf 'foreign y' >"$drive_c/KwForeign/y.dll"
printf 'foreign hard' >"$drive_c/KwForeign/hard.dll"
printf 'user text' >"$app/foreign.txt"
printf 'foreign link' >"$drive_c/KwForeign/group/Foreign.lnk"
ln -s ../../KwForeign/y.dll "$app/y.dll"
ln -s ../../KwForeign/missing.dll "$app/dang.dll"
ln "$drive_c/KwForeign/hard.dll" "$app/hard.dll"
cp "$probe" "$app/tool.exe"
kw_remove "$programs/$title"
ln -s "$drive_c/KwForeign/group" "$programs/$title"
kw_snapshot before_install
run_kw "$src"
must wait "$sheet"
must set "$sheet" 1001 'C:\KwHostile\App' >/dev/null
must press "$sheet" 12324 >/dev/null
must visible "$sheet" 1006 1 >/dev/null
must press "$sheet" 12324 >/dev/null
for f in y.dll dang.dll hard.dll; do
  must box "\"C:\\KwHostile\\App\\$f\" is a link to another file. Not copied." 1 >/dev/null
done
must box "\"C:\\KwHostile\\App\\foreign.txt\" already exists and is not a file of $title. It was left as it is." 1 >/dev/null
must box "The Start menu group \"$programs_win\\$title\\\" is a link to another folder. No shortcuts were made." 1 >/dev/null
must wait-text "$sheet" 1008 "Installation Completed. Press COMPLETE to launch." >/dev/null
must press "$sheet" 12325 >/dev/null
await_kw install
e2e_wait 300 test -f "$work/markers/app.exe.started" || fail "the program was not started"
sleep 2
[ -f "$work/markers/tool.exe.started" ] && fail "Open=tool started the foreign tool.exe"
[ -e "$drive_c/KwForeign/missing.dll" ] && fail "the dangling link made a file outside"
kw_snapshot after_install
kw_same before_install after_install \
  ' \./KwHostile/App/(app\.exe|ok\.dll|Kitwright\.exe|Kitwright\.INF)$' \
  "Uninstall\\\\KwHostile\\] \\| \"(UninstallString|KwFiles|KwFolders)\"="

# 4. The uninstall, with an installed name since replaced by a link to a
# foreign file and a cache.gid link beside it; first while the program
# runs (it stops, the registry keys stay), then after: the keys are asked
# about (No the default), the links and the foreign files stay.
printf 'victim' >"$drive_c/KwForeign/victim.dll"
printf 'victim gid' >"$drive_c/KwForeign/victim.gid"
rm -f "$app/ok.dll"
ln -s ../../KwForeign/victim.dll "$app/ok.dll"
ln -s ../../KwForeign/victim.gid "$app/cache.gid"
kw_snapshot before_uninstall
run_kw "$drive_c/KwHostile/App" /r
must box "Delete \"$title\"" 1 >/dev/null
await_kw "uninstall's first stage"
hold_stage2
must box "Failed to delete C:\\KwHostile\\App\\app.exe. Skipping this file." 1 >/dev/null
must box "Failed to delete \"C:\\KwHostile\\App\\app.exe\". Quit \"$title\" and retry uninstallation." 1 >/dev/null
must press "$title*" 2 >/dev/null
must gone "$title*" >/dev/null
await_kw "uninstall with the program running"
reg_exists 'HKCU\Software\KwVendor\KwHostile\Deep' || fail "the Reg key went with the program still running"
must close "Kw Probe app.exe" >/dev/null
must gone "Kw Probe app.exe" >/dev/null
sleep 1
kw_snapshot stopped
run_kw "$drive_c/KwHostile/App" /r
must box "Delete \"$title\"" 1 >/dev/null
await_kw "uninstall's first stage"
hold_stage2
out=$(must box 'Delete the registry key "HKEY_CURRENT_USER\Software\KwVendor\KwHostile"?' 6)
printf '%s\n' "$out" | grep -qx 'default 7' || fail "the registry question's default: $out"
must wait-text "$title*" 1010 "C:\\KwHostile\\App\\ contains some files. Delete manually later. \"$programs_win\\$title\\\" is a link to another folder and was kept." >/dev/null
must press "$title*" 2 >/dev/null
must gone "$title*" >/dev/null
await_kw uninstall
for f in y.dll hard.dll victim.dll victim.gid group/Foreign.lnk; do
  [ -f "$drive_c/KwForeign/$f" ] || fail "the foreign $f went"
done
reg_exists "$ukey" && fail "the uninstall entry was left"
reg_exists 'HKCU\Software\KwVendor\KwHostile' && fail "the product's Reg key was left"
kw_snapshot after_uninstall
kw_same before_uninstall after_uninstall \
  ' \./KwHostile/App/(app\.exe|Kitwright\.exe|Kitwright\.INF)$' \
  'KwVendor\\KwHostile|Uninstall\\KwHostile\]'

# 5. An entry edited to the system folder through the mapped drive, with
# the program copies a hostile install would have left there: nothing is
# asked or deleted.
sys32=$drive_c/windows/system32
cp "$src/Kitwright.exe" "$sys32/KwHostileSetup.exe"
cp "$src/Kitwright.INF" "$sys32/KwHostileSetup.INF"
kw_reg_add "$ukey" /v DisplayName /d "$title"
kw_reg_add "$ukey" /v UninstallString /d '"W:\system32\KwHostileSetup.exe" /r'
kw_snapshot before_system
e2e_start_held "$work/kw.out" 'W:\system32\KwHostileSetup.exe' /r
pids="$pids $e2e_pid"
must box '"W:\system32\" is a folder of the system or a user profile. Nothing was deleted.' 1 >/dev/null
await_kw system
kw_snapshot after_system
kw_same before_system after_system
rm -f "$sys32/KwHostileSetup.exe" "$sys32/KwHostileSetup.INF" "$LV_WINEPREFIX/dosdevices/w:"

# 6. Names that lead to a place that is not the product's: a link, a "..",
# a folder that was there, a key of the same name. Each row compares the
# prefix and hives outside the product's own files and key.
# A product in $work/$1 (title $2, Folder $1, Install entries and more
# lines as $3, "|" between lines).
product() {
  mkdir -p "$work/$1"
  cp "$kitwright" "$work/$1/Kitwright.exe"
  cp "$probe" "$work/$1/app.exe"
  printf 'ours' >"$work/$1/ok.dll"
  printf '[Install]\r\nTitle=%s\r\nFolder=%s\r\n%s\r\n' "$2" "$1" "$3" | sed 's/|/\r\n/g' >"$work/$1/Kitwright.INF"
}
# Drives the wizard of product $1 (title $2) to location $3, the Start
# menu box set to $4; further boxes ($5 ...) are answered OK on the way.
install_product() {
  dir=$work/$1 t=$2 loc=$3 menu=$4
  shift 4
  run_kw "$dir"
  must wait "$t Installation" >/dev/null
  must set "$t Installation" 1001 "$loc" >/dev/null
  must press "$t Installation" 12324 >/dev/null
  must visible "$t Installation" 1006 1 >/dev/null
  must check "$t Installation" 1006 "$menu" >/dev/null
  must press "$t Installation" 12324 >/dev/null
  for b in "$@"; do must box "$b" 1 >/dev/null; done
  must wait-text "$t Installation" 1008 "Installation Completed. Press COMPLETE to launch." >/dev/null
  must press "$t Installation" 12325 >/dev/null
  await_kw "install $1"
}
# The registered uninstall of the product installed in $1 (title $2),
# whose summary must read $3; boxes $4 ... are answered OK on the way.
uninstall_product() {
  u_dir=$1 u_title=$2 u_summary=$3
  shift 3
  run_kw "$u_dir" /r
  must box "Delete \"$u_title\"" 1 >/dev/null
  await_kw "uninstall $u_title: first stage"
  hold_stage2
  for b in "$@"; do must box "$b" 1 >/dev/null; done
  must wait-text "$u_title*" 1010 "$u_summary" >/dev/null
  must press "$u_title*" 2 >/dev/null
  must gone "$u_title*" >/dev/null
  await_kw "uninstall $u_title"
}
after_start() { must close "Kw Probe app.exe" >/dev/null; must gone "Kw Probe app.exe" >/dev/null; }

# Findings 1 and 2, one install: its recorded sub-folder replaced by a
# link to an empty foreign folder, and its record edited to name an empty
# foreign folder and the user's Documents through "..". The uninstall
# removes neither and names them; the product's own files go.
mkdir -p "$drive_c/KwForeign/EmptyTarget" "$drive_c/KwForeignEmpty"
docs_unix=$(w winepath -u "$documents") && [ -d "$docs_unix" ] || kw_setup_fail "no Documents folder"
[ -z "$(ls -A "$docs_unix")" ] || kw_setup_fail "Documents is not empty: the row would not show its removal"
product KwF1 "KwTest F1" '1=app.exe|2=ok.dll,sub\ok.dll'
kw_snapshot before_f1
install_product KwF1 "KwTest F1" 'C:\KwF1\App' 0
after_start
[ -f "$drive_c/KwF1/App/sub/ok.dll" ] || fail "F1: sub\ok.dll was not installed"
rm -rf "$drive_c/KwF1/App/sub"
ln -s ../../KwForeign/EmptyTarget "$drive_c/KwF1/App/sub"
f1key="$uninstall_key\\KwF1"
kw_reg_add "$f1key" /v KwFolders /t REG_MULTI_SZ /s '|' \
  /d "C:\\KwF1\\App\\|C:\\KwF1\\App\\sub\\|C:\\KwF1\\App\\..\\..\\KwForeignEmpty\\|C:\\KwF1\\App\\..\\..${documents#?:}\\"
w reg query "$f1key" /v KwFolders | grep -qF 'KwForeignEmpty' || kw_setup_fail "the record was not edited"
uninstall_product "$drive_c/KwF1/App" "KwTest F1" \
  "C:\\KwF1\\App\\ contains some files. Delete manually later. \"C:\\KwF1\\App\\sub\\\" is a link to another folder and was kept. 2 entries of the install record lie outside the install folder and were ignored, the first \"C:\\KwF1\\App\\..\\..\\KwForeignEmpty\\\"." \
  'Failed to delete the directory "C:\KwF1\App".'
[ -d "$drive_c/KwForeign/EmptyTarget" ] || fail "F1: the folder behind the recorded sub-folder's link was removed"
[ -d "$drive_c/KwForeignEmpty" ] || fail "F2: the record's ..-entry removed a foreign folder"
[ -d "$docs_unix" ] || fail "F2: the record's ..-entry removed Documents"
kw_snapshot after_f1
kw_same before_f1 after_f1 ' \./KwF1(/App(/sub)?)?$'

# Finding 3: Title=StartUp puts the group's shortcut into the user's
# existing StartUp folder; the uninstall removes the shortcut alone.
startup="$programs/StartUp"
[ -d "$startup" ] && [ -z "$(ls -A "$startup")" ] || kw_setup_fail "no empty StartUp folder in Programs"
product KwF3 StartUp '1=app.exe|[Group]|1=KwF3 App,app.exe'
kw_snapshot before_f3
install_product KwF3 StartUp 'C:\KwF3\App' 1
after_start
e2e_wait 100 test -s "$startup/KwF3 App.lnk" || fail "F3: no shortcut in StartUp"
uninstall_product "$drive_c/KwF3/App" StartUp "StartUp is deleted successfully."
[ -d "$startup" ] || fail "F3: the uninstall removed the StartUp folder it did not make"
e2e_wait 100 test ! -e "$startup/KwF3 App.lnk" || fail "F3: the product's shortcut was left"
kw_snapshot after_f3
kw_same before_f3 after_f3 ' \./KwF3(/App)?$'

# Finding 4: a configuration whose Folder names another program's key and
# whose Title is that program's DisplayName stops at once, the install
# and the uninstall alike, and nothing of the entry changes.
product ForeignApp 'Foreign App' '1=app.exe'
kw_snapshot before_f4
for arg in "" /r; do
  run_kw "$work/ForeignApp" $arg
  must box 'The config file entry [Install] Folder=ForeignApp names the uninstall entry of "Foreign App", another program. Choose another Folder. Nothing was done.' 1 >/dev/null
  await_kw "foreign entry $arg"
done
kw_snapshot after_f4
kw_same before_f4 after_f4

# Finding 5: Finish starts only what this install wrote: a foreign
# app.exe already in the folder is kept and not started; Open= and a
# Group target through a folder link to the evil program are neither
# opened nor made a shortcut.
mkdir -p "$drive_c/KwF5/App"
cp "$probe" "$drive_c/KwF5/App/app.exe"
ln -s ../../KwEvil "$drive_c/KwF5/App/sub"
product KwF5 "KwTest F5" '1=app.exe|Open=sub\evil.exe|[Group]|1=Evil,sub\evil.exe'
rm -f "$work/markers/"*
kw_snapshot before_f5
install_product KwF5 "KwTest F5" 'C:\KwF5\App' 1 \
  "\"C:\\KwF5\\App\\app.exe\" already exists and is not a file of KwTest F5. It was left as it is." \
  "The shortcut \"$programs_win\\KwTest F5\\Evil.lnk\" would start \"C:\\KwF5\\App\\sub\\evil.exe\", which leads outside the install folder. It was not made."
sleep 2
[ -z "$(ls "$work/markers")" ] || fail "F5: Finish started what the install did not write: $(ls "$work/markers")"
kw_snapshot after_f5
kw_same before_f5 after_f5 ' \./KwF5/App/(Kitwright\.exe|Kitwright\.INF)$|/Programs/KwTest F5$' \
  'Uninstall\\KwF5'

# Finding 6: a location under a folder link to a foreign folder is refused
# before anything is written through it.
mkdir -p "$drive_c/KwForeign6"
ln -s KwForeign6 "$drive_c/KwF6A"
product KwF6 "KwTest F6" '1=app.exe'
kw_snapshot before_f6
run_kw "$work/KwF6"
must wait "KwTest F6 Installation" >/dev/null
must set "KwTest F6 Installation" 1001 'C:\KwF6A\App' >/dev/null
must press "KwTest F6 Installation" 12324 >/dev/null
must box 'Cannot install in "C:\KwF6A\App\": "C:\KwF6A\" on the way to it is a link to another folder.' 1 >/dev/null
must press "KwTest F6 Installation" 2 >/dev/null
await_kw "location under a link"
[ -z "$(ls -A "$drive_c/KwForeign6")" ] || fail "F6: written into the foreign folder: $(ls -A "$drive_c/KwForeign6")"
kw_snapshot after_f6
kw_same before_f6 after_f6
# Acting on what was proven: a level of the install swapped for a folder
# link while the Delete question waits (the install folder, a sub-folder),
# to a foreign folder of the same names with 40 help index files. After
# Yes nothing behind the link is deleted or removed, and the link is named.
# $1: product and folder, $2: the level swapped ("" or "sub\"), $3: the
# boxes after the answer, $4: the summary.
swap_while_asked() {
  sw=$1 level=$2 boxes=$3 summary=$4
  level_unix=$(printf '%s' "$level" | tr '\\' '/')
  foreign=$drive_c/KwForeign$sw
  mkdir -p "$foreign/sub"
  for i in $(seq 1 40); do printf 'foreign gid' >"$foreign/${level_unix}help$i.gid"; done
  printf 'foreign notes' >"$foreign/${level_unix}notes.txt"
  product "$sw" "KwTest $sw" '1=app.exe|2=ok.dll,sub\ok.dll'
  kw_snapshot "before_$sw"
  install_product "$sw" "KwTest $sw" "C:\\$sw\\App" 0
  after_start
  app_dir=$drive_c/$sw/App
  [ -f "$app_dir/sub/ok.dll" ] || kw_setup_fail "$sw: sub\\ok.dll was not installed"
  printf 'user notes' >"$app_dir/${level_unix}notes.txt"
  printf 'own gid' >"$app_dir/a.gid"
  printf 'own gid' >"$app_dir/sub/b.gid"
  run_kw "$app_dir" /r
  must box "Delete \"KwTest $sw\"" 1 >/dev/null
  question="Delete \"C:\\$sw\\App\\${level}notes.txt\"?"
  must await-box "$question" >/dev/null
  swapped=$app_dir${level_unix:+/${level_unix%/}}
  mv "$swapped" "$swapped-moved"
  ln -s "$foreign${level_unix:+/${level_unix%/}}" "$swapped"
  must box "$question" 6 >/dev/null
  for b in $boxes; do must box "$(printf '%s' "$b" | tr '+' ' ')" 1 >/dev/null; done
  must wait-text "KwTest $sw*" 1010 "$summary" >/dev/null
  must press "KwTest $sw*" 2 >/dev/null
  must gone "KwTest $sw*" >/dev/null
  await_kw "uninstall $sw"
  [ "$(ls "$foreign/$level_unix" | grep -c '\.gid$')" = 40 ] || fail "$sw: foreign help files were deleted: $(ls "$foreign/$level_unix")"
  [ -f "$foreign/${level_unix}notes.txt" ] || fail "$sw: the foreign notes.txt was deleted"
  [ -d "$foreign/sub" ] || fail "$sw: the foreign folder was removed"
  [ -f "$swapped-moved/notes.txt" ] || fail "$sw: the user's file was deleted though its name led elsewhere"
  rm -f "$swapped"
  kw_snapshot "after_$sw"
  kw_same "before_$sw" "after_$sw" " \\./$sw(/.*)?\$"
}
swap_while_asked KwF8 "" "" \
  "C:\\KwF8\\App\\ contains some files. Delete manually later. \"C:\\KwF8\\App\\\" is a link to another folder and was kept."
swap_while_asked KwF9 'sub\' 'Failed+to+delete+the+directory+"C:\KwF9\App".' \
  "C:\\KwF9\\App\\ contains some files. Delete manually later. \"C:\\KwF9\\App\\sub\\\" is a link to another folder and was kept."

# Registry links: the product's Reg key made a link to another program's
# key, and its uninstall entry replaced by a link to another program's
# entry while the Reg question waits. Both stay, each named, and so does
# everything behind them.
kw_reg_add 'HKLM\Software\KwForeignLM\Data\Deep' /v kept /d 1
product KwF10 "KwTest F10" '1=app.exe|[Reg]|1=HKEY_CURRENT_USER\Software\KwVendor\KwLinked'
kw_snapshot before_f10
install_product KwF10 "KwTest F10" 'C:\KwF10\App' 0
after_start
must reg-link 'HKCU\Software\KwVendor\KwLinked' '\Registry\Machine\Software\KwForeignLM\Data' >/dev/null
reg_exists 'HKCU\Software\KwVendor\KwLinked\Deep' || kw_setup_fail "the registry link does not lead to the foreign key"
run_kw "$drive_c/KwF10/App" /r
must box 'Delete "KwTest F10"' 1 >/dev/null
reg_question='Delete the registry key "HKEY_CURRENT_USER\Software\KwVendor\KwLinked"?'
must await-box "$reg_question" >/dev/null
w reg delete "$uninstall_key\\KwF10" /f >/dev/null || kw_setup_fail "the uninstall entry could not be taken away"
must reg-link "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KwF10" '\Registry\Machine\Software\Microsoft\Windows\CurrentVersion\Uninstall\ForeignApp' >/dev/null
must box "$reg_question" 6 >/dev/null
must wait-text "KwTest F10*" 1010 "KwTest F10 is deleted successfully. The registry key \"HKEY_CURRENT_USER\\Software\\KwVendor\\KwLinked\" is a link to another key and was kept. The registry key \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KwF10\" is a link to another key and was kept." >/dev/null
must press "KwTest F10*" 2 >/dev/null
must gone "KwTest F10*" >/dev/null
await_kw "uninstall KwF10"
reg_exists 'HKLM\Software\KwForeignLM\Data\Deep' || fail "F10: the key behind the product's Reg link was deleted"
[ "$(reg_value "$uninstall_key\\ForeignApp" DisplayName)" = 'Foreign App' ] || fail "F10: the entry behind the uninstall key's link was deleted"
must reg-unlink 'HKCU\Software\KwVendor\KwLinked' >/dev/null
must reg-unlink "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KwF10" >/dev/null
kw_snapshot after_f10
kw_same before_f10 after_f10 ' \./KwF10(/App)?$'

# The record's word on the group: Title=StartUp puts the shortcut into the
# user's Startup folder, and a KwGroup edited into the record to name it
# does not make the uninstall remove it.
product KwF11 StartUp '1=app.exe|[Group]|1=KwF11 App,app.exe'
kw_snapshot before_f11
install_product KwF11 StartUp 'C:\KwF11\App' 1
after_start
e2e_wait 100 test -s "$startup/KwF11 App.lnk" || fail "F11: no shortcut in StartUp"
kw_reg_add "$uninstall_key\\KwF11" /v KwGroup /d "$programs_win\\StartUp"
uninstall_product "$drive_c/KwF11/App" StartUp "StartUp is deleted successfully."
[ -d "$startup" ] || fail "F11: the uninstall removed the StartUp folder the record named"
e2e_wait 100 test ! -e "$startup/KwF11 App.lnk" || fail "F11: the product's shortcut was left"
kw_snapshot after_f11
kw_same before_f11 after_f11 ' \./KwF11(/App)?$'

# An older install taken too easily: a foreign entry under the product's
# Folder whose folder holds a Kitwright.exe and a configuration with the
# product's Title but another Folder is another program's: the install
# stops and nothing of it changes.
mkdir -p "$drive_c/KwF12Old"
cp "$kitwright" "$drive_c/KwF12Old/Kitwright.exe"
cp "$probe" "$drive_c/KwF12Old/app.exe"
printf '[Install]\r\nTitle=KwTest F12\r\nFolder=KwF12Other\r\n1=app.exe\r\n' >"$drive_c/KwF12Old/Kitwright.INF"
kw_reg_add "$uninstall_key\\KwF12" /v DisplayName /d 'KwTest F12'
kw_reg_add "$uninstall_key\\KwF12" /v UninstallString /d '"C:\KwF12Old\Kitwright.exe" /r'
product KwF12 "KwTest F12" '1=app.exe'
rm -f "$work/markers/"*
kw_snapshot before_f12
run_kw "$work/KwF12"
must box 'The config file entry [Install] Folder=KwF12 names the uninstall entry of "KwTest F12", another program. Choose another Folder. Nothing was done.' 1 >/dev/null
await_kw "older install of another Folder"
kw_snapshot after_f12
kw_same before_f12 after_f12

# A shortcut and the opened document point only at what the install wrote:
# a foreign app.exe already in the folder gets no Start-menu shortcut and
# is not opened.
mkdir -p "$drive_c/KwF13/App"
cp "$probe" "$drive_c/KwF13/App/app.exe"
product KwF13 "KwTest F13" '1=app.exe|2=ok.dll|Open=app.exe'
rm -f "$work/markers/"*
kw_snapshot before_f13
install_product KwF13 "KwTest F13" 'C:\KwF13\App' 1 \
  "\"C:\\KwF13\\App\\app.exe\" already exists and is not a file of KwTest F13. It was left as it is." \
  "The shortcut \"$programs_win\\KwTest F13.lnk\" would start \"C:\\KwF13\\App\\app.exe\", which this install did not write. It was not made."
sleep 2
[ -z "$(ls "$work/markers")" ] || fail "F13: the foreign app.exe was started: $(ls "$work/markers")"
[ -e "$programs/KwTest F13.lnk" ] && fail "F13: a shortcut to the foreign app.exe was made"
kw_snapshot after_f13
kw_same before_f13 after_f13 ' \./KwF13/App/(Kitwright\.exe|Kitwright\.INF|ok\.dll)$' 'Uninstall\\KwF13'
finish
