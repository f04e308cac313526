#!/usr/bin/env bash
# Makes the pictures of the README and the documents in docs/: of the HTML
# document, docs/screen.png as a browser shows it and docs/print.png as it
# prints; of the browser page with a 10-page document imposed, as it shows
# right after choosing the document on a laptop's screen,
# docs/page-desktop.png, and on a phone, docs/page-phone.png, and its sheet
# picture for a duplex printer flipping on the long edge,
# docs/page-sheets.png, and with --vorschau its steps drawn and the folded
# booklet at pages 2 and 3, docs/page-folded.png; of the paper tray before each pass of
# bogenlauf-pdf's steps, docs/stack.png; of the preview of that document,
# its steps drawn, docs/preview-steps.png, and its page 2,
# docs/preview-page.png. Needs the
# built program and page (make, make web), Debian's chromium, pdftoppm
# (poppler-utils) and groff, and the browser tests' driver (npm ci --prefix
# tests/web). Says what failed and exits with status 1 when a tool is missing
# or fails.
#   docs/make_pictures.sh [PROGRAM [PAGE_FOLDER [PDF_PROGRAM]]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bogenlauf}
page=${2:-build-web/web}
pdf_program=${3:-build/src/bogenlauf-pdf/bogenlauf-pdf}
fail() {
  echo "make_pictures.sh: $*" >&2
  exit 1
}
[ -x "$program" ] || fail "$program is not there; build it with make"
[ -x "$pdf_program" ] || fail "$pdf_program is not there; build it with make"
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
  const { open_page, wait_until_ready, impose_in_page, shown_after, wait_for_picture } = await import(browser);
  for (const [name, width, height] of [["desktop", 1280, 800], ["phone", 390, 844]]) {
    const session = await open_page(page_folder, { width, height });
    try {
      await session.page.goto(`${session.origin}/`);
      await wait_until_ready(session.page);
      await impose_in_page(session.page, document_path);
      await wait_for_picture(session.page);
      await session.page.screenshot({ path: `${pictures}/page-${name}.png` });
      if (name === "desktop") {
        for (const option of ["-d", "-r"]) {
          await shown_after(session.page, "bericht.pdf", () => session.page.click(`#options [data-option="${option}"]`));
        }
        await wait_for_picture(session.page);
        await (await session.page.$("#first-sheets")).screenshot({ path: `${pictures}/page-sheets.png` });
        const spread_shown = () =>
          session.page.waitForFunction(
            () => document.getElementById("folded").getAttribute("aria-busy") === "false" && document.querySelector("#spread canvas") !== null,
            { timeout: 60000 }
          );
        await shown_after(session.page, "bericht.pdf", () => session.page.click(`#options [data-option="--vorschau"]`));
        await spread_shown();
        await session.page.click("#next-spread");
        await spread_shown();
        await (await session.page.$("#folded")).screenshot({ path: `${pictures}/page-folded.png` });
      }
    } finally {
      await session.close();
    }
  }
' "file://$PWD/tests/web/browser.mjs" "$page" "$work/bericht.pdf" "$work" || fail "the page could not be pictured"
# The paper tray seen from above, the printer behind it, before the first
# pass and before the second, on a printer that draws the short edge in
# first: the pencil cross at the edge that goes in first, then the printed
# side up and that edge going in last. The cross is grey where it lies on
# the underside.
groff -p -Tpdf -P-p8c,12.4c >"$work/stack.pdf" <<'END' || fail "groff could not draw the stack"
.po 0.1i
.ps 10
.vs 12
.nf
.PS
define tray {
  T: box wid 1.3 ht 1.75
  S: box wid 1.0 ht 1.41 with .s at T.s + (0, 0.12)
  P: box wid 1.5 ht 0.3 with .s at T.n + (0, 0.15) "Drucker"
  arrow from S.n + (0, 0.05) to P.s
}
A: [ tray() ]
"\s+6\(mu\s0" at A.S.n - (0, 0.09)
"1. Durchgang:" at A.T.s - (0, 0.18)
"Kreuz an die Kante," at A.T.s - (0, 0.36)
"die zuerst hineingeht" at A.T.s - (0, 0.54)
B: [ tray() ] with .w at A.e + (1.1, 0)
for i = 1 to 9 do {
  line from B.S.sw + (0.1 * i, 0.1) to B.S.sw + (0.1 * i, 1.31) dashed 0.04
}
"\m[grey]\s+6\(mu\s0\m[]" at B.S.s + (0, 0.09)
"2. Durchgang:" at B.T.s - (0, 0.18)
"bedruckte Seite oben," at B.T.s - (0, 0.36)
"Kreuz geht zuletzt hinein" at B.T.s - (0, 0.54)
arc -> cw from A.e + (0.1, 0.3) to B.w + (-0.1, 0.3) rad 0.8
"um die kurze" at 0.5 <A.e, B.w> + (0, 0.05)
"Kante wenden" at 0.5 <A.e, B.w> - (0, 0.13)
.PE
END
pdftoppm -png -r 110 -singlefile "$work/stack.pdf" "$work/stack" || fail "pdftoppm could not read $work/stack.pdf"
"$pdf_program" --vorschau -o "$work/bericht" "$work/bericht.pdf" >/dev/null || fail "bogenlauf-pdf could not make the preview"
pdftoppm -png -r 50 -f 1 -l 1 -singlefile "$work/bericht-vorschau.pdf" "$work/preview-steps" ||
  fail "pdftoppm could not read $work/bericht-vorschau.pdf"
pdftoppm -png -r 40 -f 3 -l 3 -singlefile "$work/bericht-vorschau.pdf" "$work/preview-page" ||
  fail "pdftoppm could not read $work/bericht-vorschau.pdf"
cp "$work/screen.png" docs/screen.png
cp "$work/print.png" docs/print.png
cp "$work/page-desktop.png" docs/page-desktop.png
cp "$work/page-phone.png" docs/page-phone.png
cp "$work/page-sheets.png" docs/page-sheets.png
cp "$work/page-folded.png" docs/page-folded.png
cp "$work/stack.png" docs/stack.png
cp "$work/preview-steps.png" docs/preview-steps.png
cp "$work/preview-page.png" docs/preview-page.png
echo "docs/screen.png, docs/print.png, docs/page-desktop.png, docs/page-phone.png, docs/page-sheets.png," \
  "docs/page-folded.png, docs/stack.png, docs/preview-steps.png and docs/preview-page.png made"
