#!/bin/sh
# tools/wine-prefix.sh marks a prefix ready only when wineboot made it: with
# a stand-in wine whose wineboot fails, the script fails and the prefix is
# not marked; with one that succeeds, it is.
# Usage: wine_prefix_check.sh SOURCE-TREE WORK-DIR
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work/bin" || exit 1
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
# A build tree of its own, so that the stand-ins are the Wine it runs.
printf 'LV_WINEARCH:STRING=win32\n' >"$work/CMakeCache.txt"
# The stand-in wine: wineboot makes the prefix's folder, as Wine does
# first, then ends with STAND_IN_STATUS, having written the registry when
# it succeeds.
cat >"$work/bin/wine" <<WINE
#!/bin/sh
echo "\$*" >>"$work/wine.calls"
mkdir -p "\$WINEPREFIX"
[ "\${STAND_IN_STATUS:-0}" -eq 0 ] || exit "\$STAND_IN_STATUS"
: >"\$WINEPREFIX/system.reg"
WINE
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"
for status in 1 0; do
  prefix=$work/prefix$status
  PATH=$work/bin:$PATH STAND_IN_STATUS=$status sh "$src/tools/wine-prefix.sh" "$prefix" >"$work/out$status" 2>&1
  rc=$?
  sed 's/^/  said: /' "$work/out$status"
  if [ "$status" -ne 0 ]; then
    [ $rc -ne 0 ] || fail "a failed wineboot: the script succeeded"
    [ -f "$prefix/.lv-ready" ] && fail "a failed wineboot: the prefix is marked ready"
    grep -q "wineboot" "$work/out$status" || fail "a failed wineboot: not said"
  else
    [ $rc -eq 0 ] || fail "a wineboot that succeeded: the script failed"
    [ -f "$prefix/.lv-ready" ] || fail "a wineboot that succeeded: the prefix is not marked ready"
  fi
done
grep -q "wineboot" "$work/wine.calls" 2>/dev/null || fail "the stand-in wine never ran wineboot"
[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
