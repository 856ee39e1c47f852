#!/bin/sh
# The qemu-user stage of the test command tells the truth: asked for and
# unable to run (its preloader hidden), it fails and says why; finding no
# unit-test program, it fails; a program run again after a skip keeps both
# runs' logs and fails on a failure in either.
# Usage: qemu_stage_check.sh SOURCE-TREE WORK-DIR
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# Forced, with the preloader where there is none.
LV_FORCE_EMULATED_I386=1 LV_WINE_PRELOADER=$work/hidden/wine-preloader \
  sh "$src/tools/qemu-stage.sh" win32 >"$work/forced.out" 2>&1
rc=$?
sed 's/^/  said: /' "$work/forced.out"
[ $rc -ne 0 ] || fail "the forced stage without its preloader succeeded"
grep -q "FAIL: .*$work/hidden/wine-preloader" "$work/forced.out" ||
  fail "the forced stage without its preloader did not say so"

# A preloader that is not in Wine's folder is there inside the namespace
# only: nothing changes for the machine's other wine32 programs. (Where no
# such namespace can be made here, that is said.)
stand_in=$work/unpacked/wine-preloader
mkdir -p "$work/unpacked" && printf 'stand-in preloader' >"$stand_in"
if [ -e /usr/lib/wine/wine-preloader ]; then
  echo "NOTE: Wine's folder holds a preloader of its own here: the namespace's was not tried"
elif ! why=$(LV_WINE_PRELOADER=$stand_in sh "$src/tools/i386-emulated.sh" --check 2>&1); then
  echo "NOTE: no qemu-user namespace here ($why): its preloader was not tried"
else
  inside=$(LV_WINE_PRELOADER=$stand_in sh "$src/tools/i386-emulated.sh" cat /usr/lib/wine/wine-preloader 2>&1)
  [ "$inside" = 'stand-in preloader' ] || fail "inside the namespace Wine's folder lacks the preloader: $inside"
  [ -e /usr/lib/wine/wine-preloader ] && fail "the namespace's preloader is in Wine's folder outside it"
fi

# A build tree without unit-test programs.
mkdir -p "$work/empty/tests/viewer"
sh "$src/tools/test-win32-emulated.sh" "$work/shots" "$work/empty-run" "$work/empty" >"$work/empty.out" 2>&1
rc=$?
sed 's/^/  said: /' "$work/empty.out"
[ $rc -ne 0 ] || fail "a stage that found no unit-test program succeeded"
grep -q "no unit-test program" "$work/empty.out" || fail "a stage without programs did not say so"
[ -d "$work/empty-run/wineprefix" ] && fail "a stage without programs made a Wine prefix"

# Programs that die at a skip, as under qemu-user: run again without it.
# The stand-in runner runs a shell script in place of each program; the
# script FAILS a test at its first run (FLAKY) or not (CLEAN).
cat >"$work/runner.sh" <<'RUNNER'
#!/bin/sh
exe=$1; shift
exec sh "$exe" "$@"
RUNNER
chmod +x "$work/runner.sh"
program() {
  cat >"$work/$1_tests.exe" <<PROGRAM
runs=\$(cat "$work/$1.runs" 2>/dev/null || echo 0)
echo \$((runs + 1)) >"$work/$1.runs"
echo "[ RUN      ] Plain.One"
if [ "\$runs" -eq 0 ] && [ "$2" = flaky ]; then
  echo "plain_test.cpp:10: Failure"
  echo "[  FAILED  ] Plain.One (0 ms)"
else
  echo "[       OK ] Plain.One (0 ms)"
fi
case "\$*" in
  *--gtest_filter=-Skips.Here*)
    echo "[==========] 1 test from 1 test suite ran. (0 ms total)"
    echo "[  PASSED  ] 1 test."
    exit 0 ;;
esac
echo "[ RUN      ] Skips.Here"
echo "skip_test.cpp:5: Skipped"
exit 3
PROGRAM
}
for kind in clean flaky; do
  program "$kind" "$kind"
  LV_WINE_RUN=$work/runner.sh sh "$src/tools/run-unit-emulated.sh" "$work/${kind}_tests.exe" "$work" \
    >"$work/$kind.out" 2>&1
  rc=$?
  sed 's/^/  said: /' "$work/$kind.out"
  [ "$kind" = clean ] && [ $rc -ne 0 ] && fail "clean: a program that passed its second run failed"
  [ -f "$work/${kind}_tests.log" ] && [ -f "$work/${kind}_tests.2.log" ] ||
    fail "$kind: the two runs' logs are not both kept"
  [ "$(cat "$work/$kind.runs")" = 2 ] || fail "$kind: run $(cat "$work/$kind.runs") times, want twice"
  grep -q "NOTE: ${kind}_tests: Skips.Here reported a skip" "$work/$kind.out" ||
    fail "$kind: the second run was not said"
done
grep -q "clean_tests: passed" "$work/clean.out" || fail "clean: did not pass"
[ $rc -ne 0 ] || fail "flaky: a failure in the first run passed"
grep -q "flaky_tests: FAILED" "$work/flaky.out" || fail "flaky: the failure was not said"
grep -q "FAILED  \] Plain.One" "$work/flaky.out" || fail "flaky: the failed test was not named"

[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
