#!/usr/bin/env bash
# Makes the README's pictures of the HTML document: docs/screen.png as a
# browser shows it, docs/print.png as it prints. Needs the built program,
# Debian's chromium and pdftoppm (poppler-utils).
#   docs/make_pictures.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bogenlauf}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" 7 8 -h >"$work/bogenlauf.html"
browser=(chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile")
"${browser[@]}" --window-size=640,470 --screenshot="$work/screen.png" "file://$work/bogenlauf.html" 2>/dev/null
"${browser[@]}" --no-pdf-header-footer --print-to-pdf="$work/print.pdf" "file://$work/bogenlauf.html" 2>/dev/null
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/print.pdf" "$work/print"
cp "$work/screen.png" docs/screen.png
cp "$work/print.png" docs/print.png
echo "docs/screen.png and docs/print.png made"
