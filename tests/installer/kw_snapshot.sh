# Sourced by the installer's end-to-end scripts (after tests/support/e2e.sh
# and with $wine_run set): the Wine prefix given real profile folders, and
# listings of everything an install could change, taken before and after.
#
#   kw_real_profiles        replaces the profile folders that a new prefix
#                           links to the Linux home (Desktop, Documents ...)
#                           by folders of the prefix's own; fails if a link
#                           out of the prefix is left among them
#   kw_snapshot NAME        $work/files.NAME: every entry of the prefix's
#                           drive (type, size, time and hash of files, the
#                           target of links, folders), and $work/reg.NAME:
#                           both hives, one "key | value" line each; first
#                           kw_judge_crashes NAME
#   kw_same NAME1 NAME2 [FILES-PATTERN [KEYS-PATTERN]]
#                           fails unless the two differ only in file lines
#                           and registry lines matching the extended patterns
#   kw_judge_crashes WHEN   closes every "Program Error" box of Wine's
#                           debugger; each fails the run unless the program
#                           it names is one of Wine's own (then noted)
#   kw_diff_files NAME1 NAME2 [PATTERN]
#                           $work/files.diff: the file lines that differ,
#                           those matching PATTERN left out
# No listing holds the uninstaller's stage copies (Temp\KwUninstall-N and
# its copy, and their PendingFileRenameOperations entry): Wine deletes them
# whenever the prefix's session starts afresh, which may fall between any
# two listings. kw_leave_out_stage_copies is the one place that says so.
#   w ARGS...               runs a program under Wine ($kw_guard s at most), its
#                           output without CRs, its own exit status
#   kw_reg_add KEY ARGS...  reg add KEY ARGS /f, then fails the run unless
#                           the key is there
#   kw_remove PATH          rm -rf PATH, only inside the prefix's drive or
#                           $work: a path built from a failed query is refused
#   kw_setup_fail TEXT      a setup step did not take: the run ends failed

# Only a hang guard for each Wine command: a loaded machine that starts the
# prefix's session afresh was seen to take more than a minute for one.
kw_guard=300

w() {
  kw_w_out=$(timeout "$kw_guard" "$wine_run" "$@" 2>/dev/null)
  kw_w_status=$?
  [ -z "$kw_w_out" ] || printf '%s\n' "$kw_w_out" | tr -d '\r'
  return $kw_w_status
}

kw_setup_fail() {
  fail "setup: $*"
  e2e_summary
  exit 1
}

kw_reg_add() {
  kw_k=$1; shift
  w reg add "$kw_k" "$@" /f >/dev/null || kw_setup_fail "reg add $kw_k failed"
  timeout "$kw_guard" "$wine_run" reg query "$kw_k" >/dev/null 2>&1 || kw_setup_fail "$kw_k is not there"
}

kw_remove() {
  case $1 in
    "$LV_WINEPREFIX"/drive_c/?* | "$work"/?*) rm -rf "$1" ;;
    *) kw_setup_fail "refusing to remove \"$1\": not inside the prefix's drive or $work" ;;
  esac
}

# The stage copies' lines: in file listings (paths from the drive's root),
# and the pending renames value when it names nothing else. The registry
# line's hex(7) text is read as UTF-16 (ASCII paths): kept, readable, when
# it names anything but stage copies.
kw_stage_files='/Temp/KwUninstall-[0-9]+(/KwUninstall\.exe)?$'
kw_leave_out_stage_copies() {
  # KW_STAGE_COPIES=keep lists them: only the helper's own test says so.
  [ "${KW_STAGE_COPIES:-}" = keep ] && { cat; return; }
  case $1 in
    files) grep -Ev "$kw_stage_files" ;;
    reg) awk '
      BEGIN { for (i = 0; i < 256; i++) { hex[sprintf("%02x", i)] = i; hex[sprintf("%02X", i)] = i } }
      index($0, "\"PendingFileRenameOperations\"=hex(7):") {
        data = substr($0, index($0, "hex(7):") + 7)
        n = split(data, b, ",")
        text = ""; name = ""; others = 0
        for (i = 1; i + 1 <= n; i += 2) {
          c = hex[b[i]] + 256 * hex[b[i + 1]]
          if (c == 0) {
            if (name != "" && name !~ /\\Temp\\KwUninstall-[0-9]+(\\KwUninstall\.exe)?$/) others = 1
            text = text name "|"; name = ""
          } else {
            name = name sprintf("%c", c < 128 ? c : 63)
          }
        }
        if (others) print substr($0, 1, index($0, "hex(7):") - 1) "names:" text
        next
      }
      { print }' ;;
  esac
}

kw_real_profiles() {
  find "$LV_WINEPREFIX/drive_c/users" -type l -lname '/*' >"$work/profile-links"
  while IFS= read -r kw_l; do
    rm -f "$kw_l" && mkdir -p "$kw_l"
  done <"$work/profile-links"
  kw_out=$(find "$LV_WINEPREFIX/drive_c" -type l -lname '/*' ! -lname "$LV_WINEPREFIX/*" 2>/dev/null)
  [ -z "$kw_out" ] || fail "links out of the prefix: $kw_out"
}

# The registry export, one line per value with its key in front (hex
# values joined from their continuation lines), sorted. Left out: what
# Wine writes of its own accord at times of its own: the device keys and
# display settings at each start of the prefix's session, the volumes its
# mount manager records for the prefix's drives, and the settings of its
# debugger and of the console window the debugger opens when any program
# of the prefix crashes (which kw_judge_crashes judges).
kw_volatile='^\[(HKEY_LOCAL_MACHINE\\(Hardware|System\\(MountedDevices|CurrentControlSet\\(Control\\(Class|DeviceClasses|Video|ServiceCurrent)|Enum|Hardware Profiles)))|HKEY_CURRENT_USER\\(Console|Software\\Wine\\(Temporary System Parameters|WineDbg)))(\\|\])'
kw_reg_lines() {
  iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r' | sed 's/^\xef\xbb\xbf//' | awk '
    /^\[/ { key = $0; print key " |"; next }
    /^$/ { next }
    { line = line $0 }
    /\\$/ { sub(/\\$/, "", line); next }
    { gsub(/  +/, "", line); print key " | " line; line = "" }' | grep -Ev "$kw_volatile" | sort
}

# Wine's debugger shows a "Program Error" box naming a program of the
# prefix that crashed, which waits until the box is answered; closing it
# lets the program end. A program of Wine's own (its Windows folders hold
# it) is only noted: a test of the installer cannot mend it.
kw_error_box() {
  timeout "$kw_guard" "$wine_run" "$driver" controls "Program Error" 2>/dev/null | tr -d '\r' |
    sed -n 's/.*\[The program \(.*\) has encountered a serious problem.*/\1/p'
}
kw_judge_crashes() {
  kw_system="$(e2e_build_root)/wineprefix-pristine/drive_c/windows"
  kw_n=0
  while kw_crashed=$(kw_error_box) && [ -n "$kw_crashed" ] && [ $kw_n -lt 10 ]; do
    kw_n=$((kw_n + 1))
    # The name compared whole, not as a pattern: "[e]xplorer.exe" is a
    # program's name of its own.
    if ls "$kw_system" "$kw_system/system32" 2>/dev/null | grep -qixF -- "$kw_crashed"; then
      e2e_note "Wine's own $kw_crashed crashed (seen at $1)"
    else
      fail "$kw_crashed crashed (seen at $1)"
    fi
    timeout "$kw_guard" "$wine_run" "$driver" press "Program Error" 1 >/dev/null 2>&1
    timeout "$kw_guard" "$wine_run" "$driver" gone "Program Error" >/dev/null 2>&1
    # The debugger's trace file is deleted as it ends, with its window.
    timeout "$kw_guard" "$wine_run" "$driver" gone "Wine Debugger" >/dev/null 2>&1
  done
}

kw_snapshot() {
  kw_judge_crashes "$1"
  (
    cd "$LV_WINEPREFIX/drive_c" || exit 1
    find . -type f -exec md5sum {} + | sed 's/^\([0-9a-f]*\)  /\1\t/' >"$work/hash.tmp"
    find . \( -type l -printf 'l\t%l\t-\t%p\n' \) -o \( -type d -printf 'd\t-\t-\t%p\n' \) \
      -o \( -type f -printf 'f\t%s\t%T@\t%p\n' \) |
      awk -F '\t' 'NR == FNR { hash[$2] = $1; next }
                   { print $1 " " $2 " " $3 " " ($1 == "f" ? hash[$4] : "-") " " $4 }' "$work/hash.tmp" - |
      sort -k5
  ) | kw_leave_out_stage_copies files >"$work/files.$1"
  for kw_h in HKLM HKCU; do
    # (A subshell: a failed export is kept in a file that kw_same reads.)
    rm -f "$work/hive.reg"
    timeout "$kw_guard" "$wine_run" reg export "$kw_h" "$work/hive.reg" /y >"$work/export.out" 2>&1 ||
      echo "$1: cannot export $kw_h (status $?): $(tr -d '\r' <"$work/export.out" | head -c 2000)" \
        >>"$work/export.failed"
    kw_reg_lines "$work/hive.reg"
  done | kw_leave_out_stage_copies reg >"$work/reg.$1"
}

kw_diff_files() {
  diff "$work/files.$1" "$work/files.$2" | grep '^[<>]' | grep -Ev "${3:-^$}" >"$work/files.diff"
}

kw_same() {
  # A listing whose hives could not be read sees nothing to compare.
  [ -s "$work/export.failed" ] && fail "$(cat "$work/export.failed")" && : >"$work/export.failed"
  kw_diff_files "$1" "$2" "$3"
  [ -s "$work/files.diff" ] && fail "files changed from $1 to $2: $(head -c 3000 "$work/files.diff")"
  diff "$work/reg.$1" "$work/reg.$2" | grep '^[<>]' | grep -Ev "${4:-^$}" >"$work/reg.diff"
  [ -s "$work/reg.diff" ] && fail "registry changed from $1 to $2: $(head -c 3000 "$work/reg.diff")"
  return 0
}
