#!/usr/bin/env bash
# Every run path of the programs and libraries is relative to the file itself ($ORIGIN), so that a
# copied program folder loads its own libraries and never the build's.
set -euo pipefail
status=0
for f in "$@"; do
  paths="$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')"
  IFS=: read -r -a entries <<<"$paths"
  for e in "${entries[@]}"; do
    case "$e" in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *) echo "FAIL: $f has the run path $e" >&2; status=1 ;;
    esac
  done
  echo "$(basename "$f"): ${paths:-(none)}"
done
exit $status
