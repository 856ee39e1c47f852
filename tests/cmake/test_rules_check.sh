#!/bin/sh
# Configures copies of the source tree, each changed in one way, and checks
# what the build's test rules make of it.
# Usage: test_rules_check.sh SOURCE-TREE WORK-DIR native
#        test_rules_check.sh SOURCE-TREE WORK-DIR windows TOOLCHAIN (relative to the tree)
src=$1 work=$2 kind=$3 toolchain=${4:-}
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# A copy of the tree without its builds, named $1; prints its path.
copy_tree() {
  mkdir -p "$work/$1" &&
    (cd "$src" && tar -cf - --exclude=./build --exclude=./.git .) | (cd "$work/$1" && tar -xf -) &&
    echo "$work/$1"
}
# Configures the copy $1 (output in $1.log); the status is CMake's.
configure() {
  if [ "$kind" = windows ]; then
    cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$1/$toolchain" >"$1.log" 2>&1
  else
    cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLV_SANITIZE=OFF >"$1.log" 2>&1
  fi
}
# The copy $1 must fail to configure, saying $2.
refused() {
  if configure "$1"; then
    fail "$(basename "$1"): configured without a word"
  elif ! grep -qF -- "$2" "$1.log"; then
    fail "$(basename "$1"): configuration failed without saying: $2"; cat "$1.log"
  else
    echo "$(basename "$1"): refused, saying: $2"
  fi
}
# The sources that the tree configured in $1 compiles, relative to $2.
compiled() {
  ninja -C "$1" -t commands all | grep -o ' -c [^ ]*' | sed "s| -c ||; s|^$2/||"
}
# A source of the program or its libraries is compiled once in a tree; a
# library defined again elsewhere compiles its files twice. $1 names the
# tree, configured in $2.
once() {
  twice=$(compiled "$2" "$src" | sort | uniq -d | grep -v '^tests/')
  if [ -n "$(compiled "$2" "$src" | grep -v '^tests/' | head -n 1)" ] && [ -z "$twice" ]; then
    echo "$1: each source of the libraries and programs compiled once"
  else
    fail "$1: sources compiled more than once (or none at all):" $twice
  fi
}
planted() {
  mkdir -p "$(dirname "$1")" &&
    printf '#include <gtest/gtest.h>\nTEST(Planted, Fails) { FAIL(); }\n' >"$1"
}

if [ "$kind" = windows ]; then
  # A viewer program renamed: its end-to-end tests are not left out.
  t=$(copy_tree renamed_program) || exit 1
  sed -i 's/^lv_viewer_program(lumaview pw_software)/lv_viewer_program(lumaview_renamed pw_software)/' \
    "$t/viewer/CMakeLists.txt"
  grep -q lumaview_renamed "$t/viewer/CMakeLists.txt" || fail "could not rename the lumaview target"
  refused "$t" "need the program lumaview"
  cmake -S "$src" --preset win32 -B "$work/win32" >"$work/win32.log" 2>&1 ||
    { fail "the win32 preset does not configure"; cat "$work/win32.log"; }
  once "the win32 tree" "$work/win32"
  # Every end-to-end test has a COST, so that on a fresh tree the longest
  # start first and none starts last for want of one.
  e2e=$(cat $(find "$work/win32" -name CTestTestfile.cmake) | sed -n 's/^add_test(\[=\[\([a-z0-9_]*_e2e\)\]=\].*/\1/p')
  costless=$(for t in $e2e; do
    cat $(find "$work/win32" -name CTestTestfile.cmake) |
      grep -q "^set_tests_properties(\[=\[$t\]=\] PROPERTIES .* COST \"[1-9]" || echo "$t"
  done)
  if [ -z "$e2e" ] || [ -n "$costless" ]; then
    fail "end-to-end tests without a COST (or none found):" $costless
  else
    echo "the win32 tree: each of its $(echo $e2e | wc -w) end-to-end tests has a COST"
  fi
else
  # The optimised tree builds the benchmarks it runs, and no test program.
  b=$work/bench
  if ! cmake -S "$src" --preset bench -B "$b" >"$b.log" 2>&1; then
    fail "the bench preset does not configure"; cat "$b.log"
  else
    before=$failures
    tests=$(compiled "$b" "$src" | grep -c '_test\.cpp$')
    [ "$tests" -eq 0 ] || fail "the bench tree compiles $tests files of test programs, such as" \
      "$(compiled "$b" "$src" | grep '_test\.cpp$' | head -n 3 | tr '\n' ' ')"
    for f in "$src"/tests/bench/*_bench.cpp; do
      compiled "$b" "$src" | grep -qx "tests/bench/$(basename "$f")" ||
        fail "the bench tree does not build tests/bench/$(basename "$f")"
    done
    [ $failures -ne $before ] || echo "the bench tree: the benchmarks and what they link, no test program"
    once "the bench tree" "$b"
  fi
  cmake -S "$src" --preset native -B "$work/native" >"$work/native.log" 2>&1 ||
    { fail "the native preset does not configure"; cat "$work/native.log"; }
  once "the native tree" "$work/native"
  # A test file in a folder that had none, below a test program's folder:
  # built into that program.
  t=$(copy_tree new_folder) || exit 1
  planted "$t/tests/scenegraph/nodes/lights/planted_probe_test.cpp"
  if ! configure "$t"; then
    fail "new_folder: configuration failed"; cat "$t.log"
  elif ! grep -q 'ks_nodes_tests\.dir/.*planted_probe_test\.cpp\.o' "$t/build/build.ninja"; then
    fail "new_folder: tests/scenegraph/nodes/lights/planted_probe_test.cpp is not built into ks_nodes_tests"
  else
    echo "new_folder: the planted test is built into ks_nodes_tests"
  fi
  # A test file that no program takes.
  t=$(copy_tree orphan) || exit 1
  planted "$t/tests/orphan_place/planted_probe_test.cpp"
  refused "$t" "tests/orphan_place/planted_probe_test.cpp"
  # A program whose folder has lost its tests.
  t=$(copy_tree emptied) || exit 1
  rm -f "$t"/tests/viewer/toolkit/*_test.cpp
  refused "$t" "kr_toolkit_tests: no *_test.cpp"
fi
[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
