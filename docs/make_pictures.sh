#!/usr/bin/env bash
# Makes the pictures of the README and the documents in docs/: of the HTML
# document, docs/screen.png as a browser shows it and docs/print.png as it
# prints; of the browser page with a 10-page document imposed, as it shows
# right after choosing the document on a laptop's screen,
# docs/page-desktop.png, and on a phone, docs/page-phone.png. Needs the built
# program and page (make, make web), Debian's chromium, pdftoppm
# (poppler-utils) and groff, and the browser tests' driver (npm ci --prefix
# tests/web). Says what failed and exits with status 1 when a tool is missing
# or fails.
#   docs/make_pictures.sh [PROGRAM [PAGE_FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bogenlauf}
page=${2:-build-web/web}
fail() {
  echo "make_pictures.sh: $*" >&2
  exit 1
}
[ -x "$program" ] || fail "$program is not there; build it with make"
[ -f "$page/imposer.wasm" ] || fail "the page is not built in $page; build it with make web"
command -v chromium >/dev/null || fail "chromium is missing (Debian: apt-get install chromium)"
command -v pdftoppm >/dev/null || fail "pdftoppm is missing (Debian: apt-get install poppler-utils)"
command -v groff >/dev/null || fail "groff is missing (Debian: apt-get install groff)"
[ -d tests/web/node_modules/puppeteer-core ] || fail "the driver is missing: npm ci --prefix tests/web"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" 7 8 -h >"$work/bogenlauf.html"
# Nothing of Chromium's own traffic to the outside; as root it starts only
# without its sandbox.
browser=(chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
  --disable-sync --hide-scrollbars --user-data-dir="$work/profile")
[ "$(id -u)" != 0 ] || browser+=(--no-sandbox)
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

# A report of 10 A5 pages, imposed for a single-sided printer.
for ((number = 1; number <= 10; number++)); do
  printf '.bp\n.ce\n.ps 60\n.sp 8\n%s\n' "$number"
done | sed 1d | groff -Tpdf -P-pa5 >"$work/bericht.pdf"
node --input-type=module -e '
  const [browser, page_folder, document_path, pictures] = process.argv.slice(1);
  const { open_page, wait_until_ready, impose_in_page } = await import(browser);
  for (const [name, width, height] of [["desktop", 1280, 800], ["phone", 390, 844]]) {
    const session = await open_page(page_folder, { width, height });
    try {
      await session.page.goto(`${session.origin}/`);
      await wait_until_ready(session.page);
      await impose_in_page(session.page, document_path);
      await session.page.screenshot({ path: `${pictures}/page-${name}.png` });
    } finally {
      await session.close();
    }
  }
' "file://$PWD/tests/web/browser.mjs" "$page" "$work/bericht.pdf" "$work" || fail "the page could not be pictured"
cp "$work/screen.png" docs/screen.png
cp "$work/print.png" docs/print.png
cp "$work/page-desktop.png" docs/page-desktop.png
cp "$work/page-phone.png" docs/page-phone.png
echo "docs/screen.png, docs/print.png, docs/page-desktop.png and docs/page-phone.png made"
