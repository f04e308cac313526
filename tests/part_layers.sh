#!/usr/bin/env bash
# Each part of src/ includes only its own headers and those of the parts
# below it; the front ends include no other front end.
#   tests/part_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"
declare -A allowed=(
  [booklet]="booklet"
  [writer]="writer"
  [tables]="tables writer booklet"
  [imposer]="imposer writer booklet"
  [bogenlauf]="bogenlauf tables writer booklet"
  [bogenlauf-pdf]="bogenlauf-pdf imposer writer booklet"
  [web]="web imposer booklet"
)
failures=0
for part in *; do
  [ -d "$part" ] || continue
  if [ -z "${allowed[$part]+set}" ]; then
    echo "src/$part is no known part"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r file _ included; do
    used=${included%%/*}
    if [[ " ${allowed[$part]} " != *" $used "* ]]; then
      echo "$file includes $included"
      failures=$((failures + 1))
    fi
  done < <(grep -rn -o '^#include "[^"]*"' "$part" | sed 's/#include "\(.*\)"/\1/')
done
[ "$failures" -eq 0 ] && echo "every part includes only the parts below it"
