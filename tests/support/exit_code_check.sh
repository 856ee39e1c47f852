#!/bin/sh
# How the end-to-end helper judges a program's end from its Unix status and
# the Windows exit code seen by a holder of its process: a table.
. "$(dirname "$0")/e2e.sh"
# expected|status|code seen|wanted
while IFS='|' read -r want status code wanted; do
  if e2e_exit_is "$status" "$code" "$wanted"; then got=yes; else got=no; fi
  [ "$got" = "$want" ] || fail "status $status, code [$code], want $wanted: judged $got"
done <<TABLE
yes|1|1|1
yes|0|0|0
yes|137|1|1
no|1||1
no|137||1
no|137|0|1
no|1|0|1
no|0|1|1
no|139|1|1
no|143|1|1
TABLE
e2e_summary
