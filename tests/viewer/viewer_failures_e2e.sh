#!/bin/sh
# Failures as a user meets them in the real lumaview under Wine: a file read
# with errors, export sizes that cannot be written, exports into a folder
# that cannot be written, devices and missing files named as files, a world
# far deeper than its text closed, files that are empty or no text opened,
# a file named outside the ANSI code page, a world saved with a byte order
# mark, and a PROTO whose body chains 100,000 Groups through USE. Every wait
# has a timeout.
# Usage: viewer_failures_e2e.sh viewer.exe driver.exe wine-run.sh source-dir [name]
viewer=$1 driver=$2 wine_run=$3 src=$4
. "$(dirname "$0")/../support/e2e.sh"
# A folder left locked by a run that was killed would stop the clean-up.
stale=$(pwd)/${5:-viewer}_failures_e2e.d/locked
if [ -d "$stale" ]; then
  [ "$(id -u)" != 0 ] || chattr -i "$stale" 2>/dev/null
  chmod u+w "$stale"
fi
e2e_init "${5:-viewer}_failures" "$wine_run"
. "$(dirname "$0")/viewer_e2e_lib.sh"

BOX="QM VRML 2.0 VIEWER"

# Makes a folder that no one can write in (chmod alone does not stop root).
lock_folder() { chmod a-w "$1"; [ "$(id -u)" != 0 ] || chattr +i "$1" 2>/dev/null; }
unlock_folder() { [ "$(id -u)" != 0 ] || chattr -i "$1" 2>/dev/null; chmod u+w "$1"; }
folder_locked() { if touch "$1/.probe" 2>/dev/null; then rm -f "$1/.probe"; return 1; fi; }
# CloseFile frees the world named $1 ($2 says which): only the no-file text
# is left, and the viewer stays.
close_and_stay() {
  cmd $CLOSE
  await_shot "$1closed" "has_text $1closed" "CloseFile did not leave only the no-file text after $2"
  kill -0 "$pid" 2>/dev/null || fail "the viewer ended as it freed $2"
  grep -q "stack overflow" "$log" && fail "a stack overflow with $2"
}
# Presses OK on the program's box; fails unless its text has $1.
box_says() {
  out=$(drive dialog "$BOX" press 1)
  printf '%s\n' "$out" | grep -qiF -- "$1" || { fail "no box saying '$1'"; printf '%s\n' "$out"; }
}

# --- Run 1: a file cut short in a node, with an unknown node before: what
# was read is shown, and one box tells the statement skipped and the line
# from which the rest was lost.
start 1 "$data/truncated.wrl"
place
out=$(drive dialog "$BOX" press 1)
for line in "Statements skipped: 1 (the first at line 3)." \
    "The rest of the file, from line 4 on, was not read: a bracket there does not match."; do
  printf '%s\n' "$out" | grep -qF -- "$line" || { fail "the read-error box lacks '$line'"; printf '%s\n' "$out"; }
done
[ "$(drive count "$BOX")" = "count 0" ] || fail "more than one box for the file's errors"
# The box read before the cut fills much of the dark grey background.
await_shot truncated '[ "$(count_of "$work/truncated.png" want 202020)" -lt 15000 ]' \
  "what the truncated file could read is not shown"

# A size that cannot be written is refused as it is typed, with the range.
cmd $TIF
expect "closed" filedlg "EXPORT TIF(24bit)" "$(winpath "$work/zero.tif")"
expect "closed" dialog Resolution set 1006 0 set 1007 0 press 1004
box_says "from 1 to 4096"
expect "closed" dialog Resolution press 1005
sleep 1
[ ! -e "$work/zero.tif" ] || fail "a TIF of 0 x 0 was written"

# Exports into a folder that cannot be written: a box naming the file, and
# the folder (an old file in it too) exactly as it was.
ro=$work/locked
mkdir -p "$ro"
printf 'the old picture\n' >"$ro/old.bmp"
trap 'unlock_folder "$ro"; e2e_cleanup' EXIT
lock_folder "$ro"
if folder_locked "$ro"; then
  before=$(ls -la --time-style=full-iso "$ro"; md5sum <"$ro/old.bmp")
  cmd $TIF
  expect "closed" filedlg "EXPORT TIF(24bit)" "$(winpath "$ro/new.tif")"
  expect "closed" dialog Resolution set 1006 64 set 1007 48 press 1004
  box_says "new.tif"
  cmd $BMP
  expect "closed" filedlg "EXPORT BMP(24bit)" "$(winpath "$ro/old.bmp")"
  expect "closed" dialog Confirm press 1005
  expect "closed" dialog Resolution press 1004
  box_says "old.bmp"
  cmd $WRL
  expect "closed" filedlg "EXPORT WRL" "$(winpath "$ro/scene.wrl")"
  box_says "scene.wrl"
  after=$(ls -la --time-style=full-iso "$ro"; md5sum <"$ro/old.bmp")
  [ "$before" = "$after" ] || fail "the locked folder changed: $before / $after"
else
  e2e_note "no folder could be locked here: the exports into a folder that cannot be written were not tried"
fi
unlock_folder "$ro"
quit close yes
await_exit

# --- Run 2: a device named on the command line fails silently, and the
# viewer stays; one chosen in the Open dialog, or a name that does not
# exist, is told as what it is; a file whose EXTERNPROTOs name devices
# loads without waiting on them, each told as a skipped statement.
start 2 NUL
place
await_shot nul 'has_text nul' "the viewer did not stay, showing no file, after NUL"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a box for a command-line file"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/none.wrl")"
box_says "The file was not found."
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work")\\COM1"
box_says "This is not a regular file (a folder, a device or a pipe)."
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$data/devices.wrl")"
box_says "Statements skipped: 2 (the first at line 2)."
await_shot devices 'has_shapes devices' "the file naming devices in EXTERNPROTOs was not shown"
grep -q "Not a regular file: COM1" "$log" || fail "no report of the COM1 EXTERNPROTO"
grep -q "Not a regular file: NUL" "$log" || fail "no report of the NUL EXTERNPROTO"
# A page that the window's shape would make 0 high is refused as it is typed.
cmd $PS
expect "closed" filedlg "EXPORT PS" "$(winpath "$work/thin.ps")"
expect "closed" dialog Resolution set 1006 1 set 1007 300 press 1004
box_says "The width must be at least 2."
expect "closed" dialog Resolution press 1005
sleep 1
[ ! -e "$work/thin.ps" ] || fail "a page of 1 x 300 was written"
quit close yes
await_exit

# --- Run 4: a world 99,000 levels deep through USE (never more than 990 in
# its text) opens from the command line, told as deeper than the depth bound
# (5,008 levels), and what the bound allows of it is drawn; CloseFile frees
# it: the viewer stays. Worlds whose only shape is a red Box 5,000 levels
# deep, through USE and by text, open through the Open dialog and show that
# Box, and the export of the first is read by another VRML reader; one past
# the bound is told as too deep, with the line, not as a bracket. Files that
# are empty or random bytes are told for what they are, and nothing is
# loaded.
LC_ALL=C awk 'BEGIN {
  print "#VRML V2.0 utf8"
  for (k = 0; k < 100; k++) {
    printf "DEF N%d ", k
    for (i = 0; i < 990; i++) printf "Group{children "
    if (k == 0) printf "Shape{appearance Appearance{material Material{diffuseColor 1 0 0}} geometry Box{}}"
    else printf "USE N%d", k - 1
    for (i = 0; i < 990; i++) printf "}"
    print ""
  }
}' >"$work/deep.wrl"
: >"$work/empty.wrl"
# Bytes of no text: the first is none that a header or gzip begins with.
LC_ALL=C awk 'BEGIN { srand(7); printf "%c", 147; for (i = 0; i < 4096; i++) printf "%c", int(rand() * 256) }' \
  >"$work/random.wrl"
deep_world 5000 use >"$work/use5000.wrl"
deep_world 5000 text >"$work/text5000.wrl"
deep_world 5100 text >"$work/text5100.wrl"
deeper="Nodes nested deeper than 5008 levels were left out"
start 4 "$work/deep.wrl"
place
box_says "$deeper."
await_shot deep '[ "$(count_of "$work/deep.png" red)" -gt 100 ]' "the deep world was not drawn"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a second box for the deep world"
close_and_stay deep "the deep world"
for how in use text; do
  cmd $OPEN
  expect "closed" filedlg "Open File" "$(winpath "$work/${how}5000.wrl")"
  await_shot "${how}5000" "[ \"\$(count_of \"$work/${how}5000.png\" red)\" -gt 100 ]" \
    "the red Box 5,000 levels deep ($how) was not drawn"
  [ "$(drive count "$BOX")" = "count 0" ] || fail "a box for the world 5,000 levels deep ($how)"
done
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/use5000.wrl")"
await_shot use5000again '[ "$(count_of "$work/use5000again.png" red)" -gt 100 ]' \
  "the red Box 5,000 levels deep through USE was not drawn again"
cmd $WRL
expect "closed" filedlg "EXPORT WRL" "$(winpath "$work/use5000_out.wrl")"
await_file "$work/use5000_out.wrl"
settle
[ "$(drive count "$BOX")" = "count 0" ] || fail "a box for the export of the deep world"
said=$(timeout 60 tovrmlx3d --encoding classic "$work/use5000_out.wrl" 2>&1 >/dev/null) ||
  fail "tovrmlx3d could not read the exported deep world: $said"
echo "$said" | grep -q "Error when reading" && fail "tovrmlx3d found errors in the exported deep world: $said"
grep -cw Transform "$work/use5000_out.wrl" | grep -qx 5000 || fail "the export lacks levels of the deep world"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/text5100.wrl")"
box_says "$deeper (the first at line"
await_shot text5100 '[ "$(count_of "$work/text5100.png" red)" -eq 0 ]' \
  "a red Box past the depth bound was drawn"
close_and_stay text5100 "the world past the depth bound"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/empty.wrl")"
out=$(drive dialog Message press 1003)
echo "$out" | grep -qF "[The file is empty.]" || fail "empty file message: $out"
echo "$out" | grep -qF "compressed" && fail "an empty file was called compressed: $out"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/random.wrl")"
out=$(drive dialog Message press 1003)
echo "$out" | grep -qF "[This is not a VRML 2.0 file:]" || fail "random bytes message: $out"
echo "$out" | grep -qF "compressed" && fail "random bytes were called compressed: $out"
await_shot refused4 'has_text refused4' "an empty or random file was loaded"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a load-failure box after the header's message"
quit close yes
await_exit

# --- Run 5: a world saved with a UTF-8 byte order mark opens from the
# command line, with no box and no warning. Then, through the Open dialog,
# a PROTO whose body is four levels deep in its text but chains 100,000
# Groups through USE (the Collision's children name the top of the chain
# first): it is copied into its instance, told as deeper than the depth
# bound, and drawn as deep as that; its export as VRML is refused with a box
# that says so (the text would nest as deep as the chain), and CloseFile
# frees it; the viewer stays.
{ printf '\357\273\277'; cat "$src/examples/sample.wrl"; } >"$work/bom.wrl"
LC_ALL=C awk 'BEGIN {
  n = 100000
  print "#VRML V2.0 utf8"
  print "PROTO Chain [ ] {"
  print "Collision {"
  print "proxy Group { children ["
  print "DEF L0 Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { } }"
  for (i = 1; i < n; i++) printf "DEF L%d Group { children USE L%d }\n", i, i - 1
  print "] }"
  printf "children [ USE L%d Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 4 4 4 } } ]\n", n - 1
  print "}"
  print "}"
  print "Chain { }"
}' >"$work/chain.wrl"
start 5 "$work/bom.wrl"
place
await_shot bom 'has_shapes bom' "the world saved with a byte order mark was not shown"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a box for the world saved with a byte order mark"
[ "$(drive count Message)" = "count 0" ] || fail "a message for the world saved with a byte order mark"
grep -q "Unknown Node Identifier" "$log" && fail "the byte order mark was read as a node"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/chain.wrl")"
box_says "Nodes nested deeper than 5008 levels were left out."
# Its red boxes alone: the sample world's green and blue shapes gone.
await_shot chain '[ "$(count_of "$work/chain.png" red)" -gt 100 ] && [ "$(count_of "$work/chain.png" green)" -eq 0 ] && [ "$(count_of "$work/chain.png" blue)" -eq 0 ]' \
  "the PROTO chained through USE was not drawn"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a second box for the PROTO chained through USE"
cmd $WRL
expect "closed" filedlg "EXPORT WRL" "$(winpath "$work/chain_out.wrl")"
box_says "The scene nests deeper than 5008 levels, which a file cannot hold."
[ ! -e "$work/chain_out.wrl" ] || fail "a VRML export of the chain was written"
close_and_stay chain "the PROTO chained through USE"
cmd $OPEN
expect "closed" filedlg "Open File" "$(winpath "$work/bom.wrl")"
await_shot bomopen 'has_shapes bomopen' "the world with a byte order mark did not open through the Open dialog"
[ "$(drive count Message)" = "count 0" ] || fail "the Open dialog told of the byte order mark"
quit close yes
await_exit

# --- Run 3: a file named in CJK characters opens from the command line.
cjk=$work/世界.wrl
cp "$src/examples/sample.wrl" "$cjk"
LC_ALL=C.UTF-8
export LC_ALL
start 3 "$cjk"
place
await_shot cjk 'has_shapes cjk' "the file named in CJK characters did not open"
[ "$(drive count "$BOX")" = "count 0" ] || fail "a box for the file named in CJK characters"
quit close yes
await_exit

finish
