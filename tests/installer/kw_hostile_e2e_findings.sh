# The findings of the installer test (kitwright_hostile_e2e.sh), sourced by it:
# names that lead elsewhere, swaps while a question waits, registry links,
# the recorded group, an older install and targets the install did not write.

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
