#!/bin/sh
# The qemu-user stage of tools/test-all.sh: the win32 build's unit-test
# programs and a screenshot of each program through qemu-user
# (tools/test-win32-emulated.sh), compared with the screenshots of the
# build WIN's own programs. It is asked for where this machine runs no
# 32-bit program and its kernel (Linux 6.7 or later) gives a user namespace
# a binfmt_misc of its own, or with LV_FORCE_EMULATED_I386=1; a stage that
# was asked for and cannot run fails, saying why. Elsewhere it says that
# the win32 programs are not tested, and succeeds.
# Usage: qemu-stage.sh WIN
set -u
cd "$(dirname "$0")/.."
win=$1
kernel_from_6_7() {
  r=$(uname -r) major=${r%%.*} minor=${r#*.}
  minor=${minor%%[!0-9]*}
  [ "$major" -gt 6 ] 2>/dev/null || { [ "$major" -eq 6 ] && [ "${minor:-0}" -ge 7 ]; } 2>/dev/null
}
if [ "${LV_FORCE_EMULATED_I386:-}" != 1 ]; then
  tools/runs-i386.sh && exit 0
  if ! kernel_from_6_7; then
    echo "NOTE: this kernel ($(uname -r)) is older than Linux 6.7, which running the win32"
    echo "      programs through qemu-user needs: they are not tested on this machine."
    exit 0
  fi
fi
echo "== win32 tests through qemu-user (wine32)"
if ! why=$(tools/i386-emulated.sh --check 2>&1); then
  echo "FAIL: the win32 tests through qemu-user were asked for and cannot run: $why"
  exit 1
fi
status=0
shots=build/win32/qemu-run/reference
mkdir -p "$shots"
for program in lumaview lumaviewgl Kitwright; do
  sh tests/e2e32/window_shot.sh "build/$win" "$program" "$shots/$program.png" ||
    { echo "FAIL: no $win screenshot of $program"; status=1; }
done
xvfb-run -a -s "-screen 0 1280x1024x24" \
  tools/i386-emulated.sh tools/test-win32-emulated.sh "$shots" build/win32/qemu-run || status=1
exit $status
