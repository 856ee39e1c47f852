#!/bin/sh
# Fails, naming each file, when a C or C++ file of the tree does not follow
# .clang-format. With --fix, formats them in place instead.
set -e
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
files=$(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = --fix ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
# One clang-format for every file (a start per file costs more than the
# check): it names each file that differs in a line of its own.
status=0
out=$(echo "$files" | xargs clang-format --dry-run --Werror 2>&1) || status=$?
bad=$(echo "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "Not in the house style (tools/check-format.sh --fix formats them):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
# A failure that names no file (a file it could not read, a broken
# .clang-format) is no pass.
if [ $status -ne 0 ]; then
  echo "clang-format failed without naming a file that differs:"
  echo "$out"
  exit 1
fi
echo "All $(echo "$files" | wc -l) C and C++ files follow .clang-format."
