# Shared part of the end-to-end scripts, sourced by each. Every test runs in
# an X server and a Wine prefix (so a wineserver, a desktop and a window
# list) of its own: no other test's window can cover its screenshots or be
# found by its driver, and nothing it changes in the prefix leaks into
# another run. Everything it started is stopped when the script exits.
#
#   e2e_init NAME WINE_RUN [SCREEN [PREFIX [XVFB-ARGS...]]]
#     work folder $work = ./NAME_e2e.d (made empty); starts the X server
#     (SCREEN, default 1280x1024x24) and sets DISPLAY; chooses the prefix:
#     PREFIX "fresh" (default "keep") is a copy of the build tree's pristine
#     prefix made anew for this run; "keep" is the build tree's prefix for
#     NAME, copied once; any other value is that folder.
#   WINE_RUN (tools/wine-run.sh) then runs programs in this prefix.
#   e2e_drive ARGS...             runs $driver under Wine (60 s at most),
#                                 output without CRs
#   e2e_wait TENTHS COMMAND...    runs COMMAND every 0.1 s until it succeeds
#   e2e_shot FILE [GEOMETRY]      screenshot (cropped to WxH+X+Y), at once
#   e2e_digest FILE               digest of the pixels only
#   e2e_settled_shot FILE GEOMETRY [PAUSE]
#                                 screenshot once two shots half a second
#                                 apart agree (after PAUSE s, default 0.5);
#                                 fails, saying what it saw, if they never do
#   e2e_start_gui TENTHS OUT ERR COMMAND...
#                                 starts a GUI program in the background
#                                 ($e2e_pid) and waits for its first window;
#                                 a start that shows Wine losing it is made
#                                 once more, any other failed start fails
#   e2e_hold_exit PROGRAM [PID]   holds the program's process (PID, default
#                                 $e2e_pid; "-" for one the test did not
#                                 start itself) to judge how it ends:
#   e2e_await_end PID WANT [TENTHS]
#                                 its end, by the exit code Windows gave it
#   e2e_start_held OUT PROGRAM [ARGUMENTS...]
#                                 starts a program without waiting for a
#                                 window ($e2e_pid), held from its start
#   e2e_pixel FILE X Y            the pixel as #RRGGBB
#   e2e_rgb FILE X Y              the pixel as "R G B"
#   e2e_await_exit PID [TENTHS]   waits for a background program; $status
#   fail TEXT, e2e_summary        count a failure; the final verdict
# A probe program that the script starts ($probe_pid) and that logs to $log:
#   logged                        its log without CRs
#   set_mark, since_mark          the lines logged after the mark
#   logged_since LINE             whether that line came after the mark
#   await LINE [TENTHS]           waits (default 30 s) for it; fails if not
#   finish                        stops the probe, shows its log, ends with
#                                 the verdict

e2e_x_pid=
e2e_fresh=

# The build tree holding the current folder (CTest runs tests inside it).
e2e_build_root() {
  e2e_d=$(pwd)
  while [ "$e2e_d" != "/" ] && [ ! -f "$e2e_d/CMakeCache.txt" ]; do e2e_d=$(dirname "$e2e_d"); done
  [ -f "$e2e_d/CMakeCache.txt" ] && echo "$e2e_d" || pwd
}

e2e_cleanup() {
  if [ -n "$LV_WINEPREFIX" ] && [ -d "$LV_WINEPREFIX" ]; then
    WINEPREFIX=$LV_WINEPREFIX timeout 30 "${WINESERVER:-wineserver}" -k 2>/dev/null
    WINEPREFIX=$LV_WINEPREFIX timeout 30 "${WINESERVER:-wineserver}" -w 2>/dev/null
  fi
  [ -n "$e2e_x_pid" ] && kill "$e2e_x_pid" 2>/dev/null && wait "$e2e_x_pid" 2>/dev/null
  e2e_x_pid=
  # A fresh prefix is only good for one run; keep the disk free of them.
  [ -n "$e2e_fresh" ] && rm -rf "$e2e_fresh"
  e2e_fresh=
}

# Starts Xvfb on a display number it chooses itself (no race with other
# servers starting at the same time).
e2e_start_x() {
  e2e_screen=$1; shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$e2e_screen" -nolisten tcp "$@" 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  e2e_x_pid=$!
  e2e_i=0
  while ! grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && [ $e2e_i -lt 200 ]; do
    kill -0 "$e2e_x_pid" 2>/dev/null || break
    e2e_i=$((e2e_i + 1)); sleep 0.1
  done
  e2e_n=$(head -n 1 "$work/display" 2>/dev/null)
  [ -n "$e2e_n" ] || { echo "FAIL: the X server did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$e2e_n"
  unset XAUTHORITY
}

# Copies the pristine prefix (made once per build tree) to $1. Wine's own
# binaries, nearly all of a prefix's 700 MB, are never written in place:
# they are hard links to the pristine ones, so a dozen prefixes cost the
# disk one. Every other file (registry, INI files, what a test writes) is a
# copy of its own.
e2e_copy_prefix() {
  e2e_pristine=$(e2e_build_root)/wineprefix-pristine
  "$(dirname "$e2e_wine_run")/wine-prefix.sh" "$e2e_pristine" || return 1
  rm -rf "$1.tmp" || return 1
  if cp -al "$e2e_pristine" "$1.tmp" 2>/dev/null; then
    find "$1.tmp" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' \
      ! -iname '*.sys' ! -iname '*.nls' ! -iname '*.acm' ! -iname '*.cpl' \
      ! -iname '*.ocx' ! -iname '*.tlb' ! -iname '*.ds' ! -iname '*.msstyles' \
      -exec sh -c 'for f; do cp -p "$f" "$f.own" && mv -f "$f.own" "$f" || exit 1; done' sh {} + ||
      return 1
  else
    rm -rf "$1.tmp" && cp -a "$e2e_pristine" "$1.tmp" || return 1
  fi
  mv "$1.tmp" "$1"
}

e2e_choose_prefix() {
  case $1 in
    fresh)
      e2e_p=$work/wineprefix
      e2e_copy_prefix "$e2e_p" || { echo "FAIL: could not copy the Wine prefix"; exit 1; }
      e2e_fresh=$e2e_p ;;
    *)
      e2e_p=$1
      case $e2e_p in keep|"") e2e_p=$(e2e_build_root)/wineprefix-$e2e_name ;; esac
      if [ ! -f "$e2e_p/.lv-ready" ]; then
        (
          flock 9
          [ -f "$e2e_p/.lv-ready" ] || e2e_copy_prefix "$e2e_p"
        ) 9>"$e2e_p.lock" || { echo "FAIL: could not copy the Wine prefix"; exit 1; }
      fi ;;
  esac
  export LV_WINEPREFIX=$e2e_p
  # A server left over from a killed run of this test.
  WINEPREFIX=$e2e_p timeout 30 "${WINESERVER:-wineserver}" -k 2>/dev/null
}

e2e_init() {
  e2e_name=$1 e2e_wine_run=$2
  e2e_screen=${3:-1280x1024x24} e2e_prefix_kind=${4:-keep}
  if [ $# -ge 4 ]; then shift 4; else shift $#; fi
  work=$(pwd)/${e2e_name}_e2e.d
  rm -rf "$work" && mkdir -p "$work"
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP PIPE
  e2e_start_x "$e2e_screen" "$@"
  e2e_choose_prefix "$e2e_prefix_kind"
}

# The status is the driver's own (a pipe's would be that of tr), so a box
# that never came fails the caller that checks it.
e2e_drive() {
  e2e_out=$(timeout 60 "$e2e_wine_run" "$driver" "$@" 2>/dev/null)
  e2e_status=$?
  [ -z "$e2e_out" ] || printf '%s\n' "$e2e_out" | tr -d '\r'
  return $e2e_status
}

e2e_wait() {
  e2e_n=$1; shift
  e2e_i=0
  while [ $e2e_i -lt "$e2e_n" ]; do
    "$@" && return 0
    e2e_i=$((e2e_i + 1)); sleep 0.1
  done
  return 1
}

e2e_shot() {
  if [ -n "$2" ]; then
    import -window root "$work/root.png" 2>/dev/null &&
      convert "$work/root.png" -crop "$2" +repage "$1" 2>/dev/null
  else
    import -window root "$1" 2>/dev/null
  fi
}
# A digest of an image's pixels alone: PNG files carry their time of
# writing, so two shots of the same screen differ as files.
e2e_digest() { convert "$1" rgb:- 2>/dev/null | md5sum; }
# Waits (up to 20 s) for the program to catch up with what was sent; static
# scenes only. A screen that never settles fails, saying how much the last
# two shots differ (both kept in $work).
e2e_settled_shot() {
  e2e_prev= e2e_i=0
  sleep "${3:-0.5}"
  while [ $e2e_i -lt 40 ]; do
    [ -n "$e2e_prev" ] && cp "$1" "$work/unsettled-before.png" 2>/dev/null
    e2e_shot "$1" "$2"
    e2e_cur=$(e2e_digest "$1")
    [ "$e2e_cur" = "$e2e_prev" ] && return 0
    e2e_prev=$e2e_cur e2e_i=$((e2e_i + 1))
    sleep 0.5
  done
  cp "$1" "$work/unsettled-last.png" 2>/dev/null
  e2e_n=$(compare -metric AE "$work/unsettled-last.png" "$work/unsettled-before.png" null: 2>&1)
  fail "the screen ${2:+($2) }did not settle in 20 s: the last two shots half a second apart differ in ${e2e_n:-?} pixels ($work/unsettled-before.png, $work/unsettled-last.png)"
  return 1
}
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" txt: 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
e2e_rgb() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt: 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' | head -n 1
}
# Wine under load now and then loses a process start. What such a start was
# seen to show, and so the only start that is made once more:
#   - the process still runs at the end of the wait and has no window, and
#     the prefix's server is gone (every process of the prefix then waits
#     for ever);
#   - the process ended, having printed Wine's own words for a lost server
#     ($e2e_lost_words).
# A process that runs without a window while its server lives is hung on
# its own (a deadlock at start looks so); it fails like a start that
# printed Wine's "Unhandled" fault text or ended in any other way, at once,
# with its status and output: they are the program's.
# OUT and ERR take the output (the same file for both is one stream); a
# start made once more leaves the first one's as OUT.start1 (ERR.start1),
# and says so here and in the build tree's e2e-notes.log ($LV_E2E_NOTES),
# which the test command shows.
e2e_lost_words='wineserver crashed|but I cannot connect to it|wine client error'
# e2e_lost_start running|orphaned|ended FILE...: whether a start without a
# window that left this output is one that Wine lost; "orphaned" is a
# process still running whose server has gone, "running" one whose server
# lives.
e2e_lost_start() {
  e2e_how=$1; shift
  grep -q 'Unhandled' "$@" 2>/dev/null && return 1
  case $e2e_how in
    orphaned) return 0 ;;
    running) return 1 ;;
  esac
  grep -qE "$e2e_lost_words" "$@" 2>/dev/null
}
# The name of a prefix's server folder, as Wine makes it: the prefix's
# device and inode numbers in hexadecimal (the folder holding it differs
# between builds of Wine).
e2e_server_dir() {
  e2e_dev=$(stat -c %d "$1" 2>/dev/null) && e2e_ino=$(stat -c %i "$1" 2>/dev/null) || return 1
  printf 'server-%x-%x\n' "$e2e_dev" "$e2e_ino"
}
# The process of the server of the prefix $1, if one runs: a server works
# in its folder.
e2e_server_pid() {
  e2e_sd=$(e2e_server_dir "$1") || return 1
  find /proc/[0-9]*/cwd -maxdepth 0 -lname "*/$e2e_sd" 2>/dev/null | head -n 1 | cut -d/ -f3
}
e2e_server_lives() { [ -n "$(e2e_server_pid "$1")" ]; }
e2e_note() {
  echo "NOTE: $*"
  printf '%s %s: %s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "${e2e_name:-?}" "$*" \
    >>"${LV_E2E_NOTES:-$(e2e_build_root)/e2e-notes.log}"
}
# e2e_exit_is STATUS CODE WANT [SEEN]: whether a program whose Unix process
# ended with STATUS (empty: not a process of the test's), and whose Windows
# exit code a holder of its process saw as CODE (empty: not seen), ended
# with WANT. A Unix status holds the code's low byte alone (an exception's
# code 3221225477 ends the process with status 5). Wine's server kills a
# process that has given its code but is slow to leave (status 137,
# SIGKILL's), so that status stands for the code
# when the code came while the process still lived (SEEN "running"); a
# process killed while it runs is said to give code 0, so a code seen only
# after the kill is no code at all. Without a code seen nothing passes.
e2e_exit_is() {
  [ -n "$2" ] && [ "$2" = "$3" ] || return 1
  [ -z "$1" ] || [ "$1" -eq $(($3 % 256)) ] || { [ "$1" -eq 137 ] && [ "$4" = running ]; }
}
# Whether the process $1 lives: a zombie has ended, and so has a process
# whose exit has begun (the kernel's PF_EXITING flag, 0x4, in the stat
# line's flags): a killed one closes its files, so that Wine's server can
# say it ended, before it is a zombie. ($e2e_proc: /proc unless a test
# gives other stat lines.)
e2e_lives() {
  e2e_st=$(sed 's/^.*) //' "${e2e_proc:-/proc}/$1/stat" 2>/dev/null) && [ -n "$e2e_st" ] || return 1
  case $e2e_st in Z* | X*) return 1 ;; esac
  set -- $e2e_st
  [ $(($7 & 4)) -eq 0 ]
}
# Copies the holder's lines without CRs; its "exit code" line gets "while
# running" when the Unix process $1 still lived as the code came.
e2e_stamp_exit() {
  while IFS= read -r e2e_line; do
    e2e_alive=
    [ "$1" = - ] || ! e2e_lives "$1" || e2e_alive=" while running"
    e2e_line=${e2e_line%"$(printf '\r')"}
    case $e2e_line in
      "exit code "*) printf '%s%s\n' "$e2e_line" "$e2e_alive" ;;
      *) printf '%s\n' "$e2e_line" ;;
    esac
  done
}
# e2e_hold_exit PROGRAM [PID]: as soon as the PROGRAM (its file) runs, and
# before it is asked to end, holds its process from a Windows program of
# the tests, in the background, so that e2e_await_end can judge the exit
# code Windows gives it. PID is its Unix process (default $e2e_pid), "-"
# for one that the test did not start itself (no Unix status).
e2e_holder() { echo "$(e2e_build_root)/tests/support/lv_exit_holder.exe"; }
e2e_held() { grep -q '^held' "$work/held.out" 2>/dev/null; }
# The file name of a program named by its Unix or Windows path.
e2e_file_name() { e2e_f=${1##*/}; printf '%s\n' "${e2e_f##*\\}"; }
e2e_hold_exit() {
  : >"$work/held.out"
  e2e_held_pid=${2:-$e2e_pid} e2e_what=$(e2e_file_name "$1")
  [ -f "$(e2e_holder)" ] || { fail "no exit holder at $(e2e_holder)"; return 1; }
  "$e2e_wine_run" "$(e2e_holder)" "$(e2e_file_name "$1")" 2>/dev/null |
    e2e_stamp_exit "$e2e_held_pid" >"$work/held.out" &
  e2e_holder_pid=$!
  e2e_wait 900 e2e_held && return 0
  fail "the process of $(e2e_file_name "$1") was not held: $(cat "$work/held.out")"
  return 1
}
# e2e_start_held OUT PROGRAM [ARGUMENTS...]: starts a Windows program that
# shows no window to wait for first (it ends by itself or when its boxes
# are answered) in the background, its output added to OUT and its Unix
# process in $e2e_pid, and holds it as it starts, for e2e_await_end.
e2e_start_held() {
  e2e_o=$1; shift
  "$e2e_wine_run" "$@" >>"$e2e_o" 2>&1 &
  e2e_pid=$!
  e2e_hold_exit "$1" "$e2e_pid"
}
# e2e_await_end PID WANT [TENTHS]: waits for the held program's process PID
# ("-": for its holder to see it end) to end (default 30 s), then judges
# its status and exit code against WANT; $status and $e2e_code (empty: not
# seen) then tell them. Fails when it does not end (status 2) or ends
# otherwise (status 1).
e2e_await_end() {
  e2e_code= status=
  if [ "$1" = - ]; then
    e2e_wait "${3:-300}" e2e_ended "$e2e_holder_pid" || return 2
  else
    e2e_await_exit "$1" "${3:-300}" || return 2
    [ -z "$e2e_holder_pid" ] || e2e_wait 300 e2e_ended "$e2e_holder_pid" || kill "$e2e_holder_pid" 2>/dev/null
  fi
  e2e_holder_pid=
  e2e_code=$(sed -n 's/^exit code \([0-9]*\).*/\1/p' "$work/held.out" 2>/dev/null)
  e2e_seen=$(sed -n 's/^exit code [0-9]* while \(running\)$/\1/p' "$work/held.out" 2>/dev/null)
  e2e_said="exit status ${status:-not ours}, exit code ${e2e_code:-not seen}${e2e_seen:+ (while it ran)}"
  echo "$e2e_said"
  if ! e2e_exit_is "$status" "$e2e_code" "$2" "$e2e_seen"; then
    fail "${e2e_what:-the program}: $e2e_said: want $2"
    return 1
  fi
  [ -z "$status" ] || [ "$status" -eq $(($2 % 256)) ] ||
    e2e_note "${e2e_what:-the program} gave exit code $2 and Wine's server then killed it (status $status)"
}
e2e_window_of() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" ]; }
e2e_gone_or_shown() { ! kill -0 "$1" 2>/dev/null || e2e_window_of "$1"; }
e2e_start_gui() {
  e2e_t=$1 e2e_o=$2 e2e_e=$3; shift 3
  e2e_what=$(basename "$1")
  for e2e_a; do case $e2e_a in *.exe | *.EXE) e2e_what=$(basename "$e2e_a"); break ;; esac; done
  e2e_try=1
  while :; do
    if [ "$e2e_o" = "$e2e_e" ]; then "$@" >"$e2e_o" 2>&1 & else "$@" >"$e2e_o" 2>"$e2e_e" & fi
    e2e_pid=$!
    e2e_wait "$e2e_t" e2e_gone_or_shown "$e2e_pid"
    e2e_window_of "$e2e_pid" && return 0
    if kill -0 "$e2e_pid" 2>/dev/null; then
      e2e_how=running e2e_why="no window within $((e2e_t / 10)) s while its server runs"
      if [ -n "$LV_WINEPREFIX" ] && ! e2e_server_lives "$LV_WINEPREFIX"; then
        e2e_how=orphaned e2e_why="no window within $((e2e_t / 10)) s, its server gone"
      fi
      kill "$e2e_pid" 2>/dev/null; wait "$e2e_pid" 2>/dev/null
    else
      wait "$e2e_pid"
      e2e_how=ended e2e_why="the process ended with status $? without a window"
    fi
    if [ $e2e_try -ge 2 ] || ! e2e_lost_start $e2e_how "$e2e_o" "$e2e_e"; then
      fail "$e2e_what: $e2e_why at start $e2e_try; its output (kept in $e2e_o):"
      tr -d '\r' <"$e2e_o"
      [ "$e2e_o" = "$e2e_e" ] || tr -d '\r' <"$e2e_e"
      return 1
    fi
    mv -f "$e2e_o" "$e2e_o.start1"
    [ "$e2e_o" = "$e2e_e" ] || mv -f "$e2e_e" "$e2e_e.start1"
    e2e_note "Wine lost a start of $e2e_what ($e2e_why; its output in $e2e_o.start1): starting it once more"
    [ -n "$LV_WINEPREFIX" ] && WINEPREFIX=$LV_WINEPREFIX timeout 30 "${WINESERVER:-wineserver}" -k 2>/dev/null
    e2e_try=2
  done
}
# The script's driver program ($driver), as every script names it.
drive() { e2e_drive "$@"; }

# Checks: each failure is counted and said; the summary's status is the
# script's.
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
e2e_summary() {
  [ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
  [ "$failures" -eq 0 ]
}

# Waits up to $2 tenths of a second (default 300) for the background
# process $1 to end, its exit status then in $status; fails while it runs.
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }
e2e_await_exit() {
  e2e_wait "${2:-300}" e2e_ended "$1" || return 1
  wait "$1"; status=$?
}

probe_pid=
logged() { tr -d '\r' <"$log" 2>/dev/null; }
mark=0
set_mark() { mark=$(logged | wc -l); }
since_mark() { logged | tail -n "+$((mark + 1))"; }
logged_since() { since_mark | grep -qxF -- "$1"; }
await() {
  e2e_wait "${2:-300}" logged_since "$1" && return 0
  fail "probe never logged: $1"; return 1
}
finish() {
  if [ -n "$probe_pid" ] && kill -0 "$probe_pid" 2>/dev/null; then kill "$probe_pid" 2>/dev/null; fi
  echo "--- probe log"; logged
  e2e_summary
  exit
}
