#!/bin/sh
# Installs what is missing, builds both builds and runs every test: the
# native tests (with sanitizers), the Windows tests under Wine in a private X
# server, and the benchmarks once each. Where the kernel runs 64-bit code
# only, the Windows tests run on the win64 build, and the win32 build's
# unit tests and a screenshot of each program run through qemu-user
# (tools/qemu-stage.sh); LV_FORCE_EMULATED_I386=1 adds that run here too,
# compared with this machine's own wine32. Where that run was asked for and
# cannot be made, the command fails, saying why.
set -e
cd "$(dirname "$0")/.."
started=$(date +%s)
# The reader's tests read every file of the shared corpus beside this tree;
# without it they would fail for want of input, a quarter of an hour on.
corpus="$(cd .. && pwd)/shared/corpus/parse-suite"
if [ ! -d "$corpus/good" ] || [ ! -d "$corpus/bad" ]; then
  echo "FAIL: no corpus at $corpus: the tests read the shared VRML corpus there;"
  echo "      clone this tree beside the folder shared/ that holds it."
  exit 1
fi
tools/install-deps.sh
win=win32
if ! tools/runs-i386.sh; then
  win=win64
  echo "NOTE: this machine cannot run 32-bit x86 programs (so no wine32): the"
  echo "      win32 programs are built, and the Windows tests run on the win64"
  echo "      build of the same sources under wine64."
fi
# The Windows tests take longest: their build and then they come first.
# Beside them, at a lower priority, the native build and then its tests
# (which wait on little but their own longest program), with the other
# builds beside those tests; their output kept apart in a log of its own,
# shown when they are done, and their status their own. The benchmarks then
# run alone, one build at a time.
phase() { echo "== $1 ($(( $(date +%s) - started )) s in)"; }
later="bench"
[ $win = win32 ] || later="win32 bench"
native_log=build/native-phase.log
mkdir -p build
phase "build native and run its tests, and build $later, beside the rest (output in $native_log)"
sh -c 'set -e
  nice -n 10 tools/build-all.sh native
  nice -n 10 tools/build-all.sh $1 >build/later-builds.log 2>&1 &
  builds=$!
  echo "== native tests"
  tests=0
  ctest --preset native --no-tests=error || tests=1
  wait $builds || { cat build/later-builds.log; echo "FAIL: the $1 build failed"; exit 1; }
  cat build/later-builds.log
  exit $tests' sh "$later" </dev/null >"$native_log" 2>&1 &
native_pid=$!
phase "build $win"
if ! tools/build-all.sh $win; then
  wait $native_pid || true
  cat "$native_log"
  echo "FAIL: the $win build failed"
  exit 1
fi
status=0
phase "$win tests (Wine, Xvfb)"
# Starts of a program that the end-to-end helper made once more, said
# again at the end (ctest shows a passing test's output nowhere).
notes="build/$win/e2e-notes.log build/win32/e2e-notes.log"
rm -f $notes
# Each test runs once: a failure is the verdict. (Where Wine loses a process
# start, the end-to-end helper starts that program once more and says so.)
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset $win -LE bench --no-tests=error || status=1
native_status=0
wait $native_pid || native_status=$?
phase "native build and tests, $later builds (from $native_log)"
cat "$native_log"
if [ $native_status -ne 0 ]; then
  echo "FAIL: the native build or tests or the $later builds failed (status $native_status)"
  status=1
fi
# The Windows benchmark alone, so its figures are not those of a loaded machine.
phase "$win benchmark (Wine)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset $win -L bench --no-tests=error --verbose || status=1
WINEPREFIX="$PWD/build/$win/wineprefix" wineserver -k 2>/dev/null || true
tools/qemu-stage.sh $win || status=1
phase "benchmarks"
ctest --preset bench --no-tests=error || status=1
for f in $(echo $notes | tr ' ' '\n' | sort -u); do
  if [ -s "$f" ]; then echo "== end-to-end starts made once more ($f)"; cat "$f"; fi
done
echo "== all tests took $(( $(date +%s) - started )) s"
exit $status
