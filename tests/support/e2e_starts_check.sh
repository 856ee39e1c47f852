#!/bin/sh
# Every program an end-to-end script starts in the background goes through
# the helper's starts (e2e_start_gui, e2e_start_held), which hold it so that
# its end is judged by the exit code Windows gives it: a script's own
# "$wine_run" PROGRAM ... & would let a crash after the work pass. Tries
# the rule on a planted script first, then on every script of the tree.
# Usage: e2e_starts_check.sh SOURCE-TREE
src=$1
. "$(dirname "$0")/e2e.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# The lines of the files that start a Wine program in the background.
raw_starts() { grep -nE '"\$\{?(e2e_)?wine_run\}?"[^|]*&[[:space:]]*$' "$@"; }

cat >"$work/planted_e2e.sh" <<'PLANTED'
"$wine_run" "$work/src2/Kitwright.exe" >"$work/install2.out" 2>&1 &
e2e_start_held "$work/kw.out" "$dir/Kitwright.exe" /r
"$wine_run" reg query 'HKCU\Software' | grep -q x &
PLANTED
[ "$(raw_starts "$work/planted_e2e.sh" | cut -d: -f1)" = 1 ] ||
  fail "the planted script's own start was not found alone: $(raw_starts "$work/planted_e2e.sh")"

scripts=$(find "$src/tests" -name '*e2e*.sh' ! -name '*_check.sh' ! -path '*/tests/support/e2e.sh' | sort)
[ -n "$scripts" ] || fail "no end-to-end script under $src/tests"
for script in $scripts; do
  found=$(raw_starts "$script") || continue
  fail "${script#$src/} starts a program past the helper's hold: $found"
done
e2e_summary
