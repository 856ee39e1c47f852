#!/bin/sh
# Runs the toolkit probe under Wine and works it from outside: its menu bar,
# every dialog with OK and with Cancel, key bindings, mouse callbacks, the
# idle and paint callbacks, and the Exit command. Checks what the probe
# logs (modulo CR LF) and what the dialogs show.
# Usage: toolkit_e2e.sh probe.exe driver.exe wine-run.sh
probe=$1 driver=$2 wine_run=$3
. "$(dirname "$0")/../../support/e2e.sh"
e2e_init toolkit "$wine_run"
log=$work/probe.log

# The command id of a menu item, from the probe's menu log.
id_of() { tr -d '\r' <"$log" | sed -n "s|^item [^/]*/$1=\([0-9]*\)\$|\1|p" | head -n 1; }
# Posts a menu command (after a mark), then works the dialog it opens.
command() {
  id=$(id_of "$1")
  [ -n "$id" ] || { fail "no menu item $1"; return 1; }
  set_mark; drive cmd "$id"
}
# Checks that the driver's output ($out) holds a line.
shows() { printf '%s\n' "$out" | grep -qxF -- "$1" || fail "dialog does not show: $1"; }
# The next report line after the mark, as "idle paint empty" (the message
# fetches that came back with nothing).
report() {
  command 'Report	R'
  await_prefix "report "
}
await_prefix() {
  i=0
  while [ $i -lt 300 ]; do
    line=$(since_mark | grep "^$1" | tail -n 1)
    [ -n "$line" ] && { echo "$line" | sed 's/^report idle \([0-9]*\) paint \([0-9]*\) empty \([0-9]*\)$/\1 \2 \3/'; return 0; }
    i=$((i + 1)); sleep 0.1
  done
  fail "probe never logged a line starting $1"; echo "0 0 0"
}

e2e_start_gui 900 "$work/probe.out" "$work/probe.out" "$wine_run" "$probe" "$log"
probe_pid=$e2e_pid

found=$(drive find)
echo "$found"
echo "$found" | grep -q "^client 480 " || { fail "no probe window"; finish; }
await "ready"

# The menu bar: pop-ups, mnemonics, command ids from 16384; pop-up numbers
# outside 1..count add nothing.
for line in "own resource [probe resource]" "popups 3" "popup 0 null" "popup 4 null" "bar 3" "item File/Exit(&X)=16384" \
            "item Dialogs/Message(&M)=16385" "item Dialogs/Message3=16386" \
            "item Dialogs/FileOpen(&O)=16396" "item Tests/Report	R=16402"; do
  tr -d '\r' <"$log" | grep -qxF -- "$line" || fail "menu log lacks: $line"
done
[ "$(tr -d '\r' <"$log" | grep -c '^item ')" -eq 19 ] || fail "the bar does not hold 19 items"

# Message boxes: one line in the middle, or three; the button's label.
command "Message(&M)"
out=$(drive dialog Message press 1003); echo "$out"
shows "control 1000 Static []"; shows "control 1001 Static [Hello there]"
shows "control 1002 Static []"; shows "control 1003 Button [OK]"; shows "closed"
await "mbox 0"
command Message3
out=$(drive dialog Message press 1003); echo "$out"
shows "control 1000 Static [one]"; shows "control 1001 Static []"
shows "control 1002 Static [three]"; shows "control 1003 Button [Close]"
await "mbox3 0"

# Confirmations: the first button gives 1, the second 0.
command YesNo
out=$(drive dialog Confirm press 1005); echo "$out"
shows "control 1002 Static [Proceed?]"; shows "control 1005 Button [OK]"
shows "control 1006 Button [Cancel]"
await "yesno 1"
command YesNo
drive dialog Confirm press 1006 >/dev/null
await "yesno 0"
command YesNo3
out=$(drive dialog Confirm press 1006); echo "$out"
shows "control 1001 Static [File Exists.]"; shows "control 1002 Static [Overwrite?]"
shows "control 1003 Static []"; shows "control 1005 Button [OK]"; shows "control 1006 Button [CANCEL]"
await "yesno3 0"

# Number dialogs: initial texts, labels, OK reads the edits, Cancel gives
# back the initial values.
command NumberInt
out=$(drive dialog "Quality(1-15)" set 1006 99 press 1004); echo "$out"
shows "control 1006 Edit [4]"; shows "control 1004 Button [OK]"; shows "control 1005 Button [Cancel]"
await "int 1 99"
command NumberInt
drive dialog "Quality(1-15)" set 1006 5 press 1005 >/dev/null
await "int 0 4"
command NumberFloat
out=$(drive dialog "Input Number" set 1006 3.75 press 1004); echo "$out"
shows "control 1006 Edit [2.50]"; shows "control 1004 Button [Take]"; shows "control 1005 Button [Drop]"
await "float 1 3.7500"
command Number2Int
out=$(drive dialog Resolution set 1006 800 set 1007 600 press 1004); echo "$out"
shows "control 1006 Edit [640]"; shows "control 1007 Edit [480]"
shows "control 1009 Static [X:]"; shows "control 1010 Static [Y:]"; shows "control 1005 Button [CANCEL]"
await "int2 1 800 600"
command Number2Int
drive dialog Resolution set 1006 1 press 1005 >/dev/null
await "int2 0 640 480"
command Number2Float
out=$(drive dialog "Input Number" press 1005); echo "$out"
shows "control 1006 Edit [0.00]"; shows "control 1007 Edit [0.00]"
await "float2 0 0.0000 0.0000"
command Number3Int
out=$(drive dialog Three set 1013 -9 press 1004); echo "$out"
shows "control 1011 Static [Z:]"; shows "control 1013 Edit [3]"
await "int3 1 1 2 -9"
command Number3Float
out=$(drive dialog "Input Number" press 1004); echo "$out"
shows "control 1006 Edit [0.50]"; shows "control 1007 Edit [-1.25]"; shows "control 1013 Edit [100.00]"
await "float3 1 0.5000 -1.2500 100.0000"
command Number3Angle
# A picture of the open dialog over the probe, for a person to look at.
drive dialog Attitude >/dev/null
e2e_shot "$work/number3_dialog.png" || echo "no screenshot"
out=$(drive dialog Attitude set 1006 45 set 1007 1 press 1004); echo "$out"
shows "control 1006 Edit [90]"; shows "control 1007 Edit [0]"; shows "control 1013 Edit [-45]"
shows "control 1009 Static [H:]"; shows "control 1010 Static [P:]"; shows "control 1011 Static [B:]"
await "angle3 1 8192 182 -8192"
# Escape (IDCANCEL) answers like Cancel.
command Number3Angle
drive dialog Attitude set 1006 10 press 2 >/dev/null
await "angle3 0 16384 0 -8192"

# File dialogs: the path comes back in lower case, the current directory
# stays; Cancel empties the output; the save dialog adds the extension.
: >"$work/World.WRL"
wdir=Z:$(printf '%s' "$work" | sed 's|/|\\|g')
lower() { printf '%s' "$1" | tr 'A-Z' 'a-z'; }
command "FileOpen(&O)"
out=$(drive filedlg "Open File" "$wdir\\World.WRL"); printf '%s\n' "$out"
shows "closed"
await "open 1 [$(lower "$wdir")\\world.wrl] cwd kept"
command "FileOpen(&O)"
drive filedlg "Open File" - >/dev/null
await "open 0 [] cwd kept"
command FileSave
out=$(drive filedlg Save "$wdir\\Picture"); printf '%s\n' "$out"
await "save 1 [$(lower "$wdir")\\picture.tif] cwd kept"

# The colour chooser: captioned by the hook, starting from the given colour.
command Color
out=$(drive colordlg "BACKGROUND COLOR" 10 20 30); echo "$out"
shows "shown 64 32 96"
await "color 1 r 10 g 20 b 30"
command Color
drive colordlg "BACKGROUND COLOR" - >/dev/null
await "color 0 r 2 g 1 b 3"

# An unknown command id: a box without caption.
set_mark; drive cmd 99
out=$(drive dialog "" press 1); echo "$out"
echo "$out" | grep -q "Static \[Unknown MENU-ID Detected.\]" || fail "no unknown-id box"
shows "closed"

# Keys: N (code 36) is bound twice and calls the newer binding; A (23)
# once; Q not at all.
set_mark; drive key 78; await "key new 0 0 36 36"
set_mark; drive key 65; await "key old 0 0 23 23"
set_mark; drive key 81; report >/dev/null
since_mark | grep -q "^key" && fail "an unbound key called something"
since_mark | grep -q "^key old 0 0 36" && fail "the older binding of 36 was called"

# Mouse: presses capture, releases free; moves only with a button held; the
# middle button calls nothing.
set_mark
drive mouse 0x200 0 5 5
drive mouse 0x201 1 20 10; await "left 1 20 10 1 0 0 capture 1"
drive mouse 0x200 1 25 12; await "move 25 12 1 0"
drive mouse 0x202 0 25 12; await "left 0 25 12 0 0 0 capture 0"
drive mouse 0x204 2 30 40; await "right 1 30 40 0 0 1 capture 1"
drive mouse 0x200 2 31 41; await "move 31 41 0 1"
drive mouse 0x205 0 31 41; await "right 0 31 41 0 0 0 capture 0"
drive mouse 0x206 2 7 8; await "right 1 7 8 0 0 1 capture 1"
drive mouse 0x205 0 7 8
drive mouse 0x203 1 9 9; await "left 1 9 9 1 0 0 capture 1"
drive mouse 0x202 0 9 9
drive mouse 0x207 0x10 3 3
report >/dev/null
since_mark | grep -q "^move 5 5" && fail "a move without a button called back"
since_mark | grep -q "^middle" && fail "the middle button called back"

# Idle: with the default the loop sleeps in GetMessage, so no fetch comes
# back empty however long it waits (a spinning loop has one empty fetch per
# pass, at any load); with a callback it runs continuously.
set -- $(report); idle0=$1 empty0=$3
sleep 2
set -- $(report); idle1=$1 empty1=$3
echo "default idle: idle $idle0 -> $idle1, empty fetches $empty0 -> $empty1"
[ "$idle1" -eq 0 ] || fail "the default idle counted"
[ "$empty1" -eq "$empty0" ] || fail "the loop spins with the default idle ($((empty1 - empty0)) empty fetches)"
command IdleOn
set -- $(report); idle0=$1 empty0=$3
sleep 1
set -- $(report); idle1=$1 empty1=$3
echo "idle on: idle $idle0 -> $idle1, empty fetches $empty0 -> $empty1"
[ $((idle1 - idle0)) -gt 20 ] || fail "the idle callback does not run continuously"
[ $((empty1 - empty0)) -gt 20 ] || fail "the counted fetches do not see a running loop"
command IdleOff
set -- $(report); idle0=$1 empty0=$3
sleep 2
set -- $(report); idle1=$1 empty1=$3
echo "idle off: idle $idle0 -> $idle1, empty fetches $empty0 -> $empty1"
[ "$idle1" -eq "$idle0" ] || fail "the idle callback still runs after the reset"
# The drain of the queue in which the reset came may end (one empty fetch)
# after the first report.
[ $((empty1 - empty0)) -le 1 ] || fail "the loop spins after the idle reset ($((empty1 - empty0)) empty fetches)"

# Paint: the callback runs for an invalid window, which is then valid. One
# invalidation; its paint may come late on a loaded machine, so the reports
# are read for up to 20 s, and no paint by then is the verdict.
command PaintOn
drive redraw || fail "the window was not invalidated"
i=0
while :; do
  set -- $(report); paint0=$2
  [ "$paint0" -ge 1 ] || [ $i -ge 20 ] && break
  i=$((i + 1)); sleep 1
done
sleep 2
set -- $(report); paint1=$2
echo "paint: $paint0 -> $paint1"
[ "$paint0" -ge 1 ] || fail "the paint callback was not called"
[ "$paint1" -eq "$paint0" ] || fail "painting does not validate the window"

# Exit: the window goes and the library ends the process with status 1.
e2e_hold_exit "$probe"
command "Exit(&X)"
e2e_await_end "$probe_pid" 1
[ $? -eq 2 ] && fail "the probe did not end after Exit" || probe_pid=
tr -d '\r' <"$log" | grep -q "^loop ended" && fail "the main loop returned"
finish
