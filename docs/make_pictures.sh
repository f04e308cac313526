#!/usr/bin/env bash
# Makes the README's pictures of the HTML document: docs/screen.png as a
# browser shows it, docs/print.png as it prints. Needs the built program,
# Debian's chromium and pdftoppm (poppler-utils). Says what failed and exits
# with status 1 when a tool is missing or fails.
#   docs/make_pictures.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bogenlauf}
fail() {
  echo "make_pictures.sh: $*" >&2
  exit 1
}
[ -x "$program" ] || fail "$program is not there; build it with make"
command -v chromium >/dev/null || fail "chromium is missing (Debian: apt-get install chromium)"
command -v pdftoppm >/dev/null || fail "pdftoppm is missing (Debian: apt-get install poppler-utils)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" 7 8 -h >"$work/bogenlauf.html"
browser=(chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile")
# Runs chromium; on failure, or when it wrote no file, shows its messages.
run_browser() { # what, output file, arguments...
  local what=$1 output=$2
  shift 2
  if ! "${browser[@]}" "$@" "file://$work/bogenlauf.html" >"$work/chromium.log" 2>&1 || [ ! -s "$output" ]; then
    cat "$work/chromium.log" >&2
    fail "chromium could not $what"
  fi
}
run_browser "take the screenshot" "$work/screen.png" --window-size=640,470 --screenshot="$work/screen.png"
run_browser "print to PDF" "$work/print.pdf" --no-pdf-header-footer --print-to-pdf="$work/print.pdf"
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/print.pdf" "$work/print" || fail "pdftoppm could not read $work/print.pdf"
cp "$work/screen.png" docs/screen.png
cp "$work/print.png" docs/print.png
echo "docs/screen.png and docs/print.png made"
