#!/usr/bin/env bash
# Uses the comma lists as the README shows: qpdf reorders a PDF of 12
# numbered pages into printing order, one PDF per pass (two-pass, with and
# without -w) or per booklet (duplex), and pdftotext reads the page order
# back. Exits 77 (skipped) where groff's PDF output, qpdf or pdftotext is
# missing.
set -euo pipefail
program=$1
for tool in groff qpdf pdftotext; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A document of 12 pages, each showing nothing but its number.
for page in $(seq 1 12); do
  [ "$page" -gt 1 ] && echo ".bp"
  echo "$page"
done | groff -Tpdf -P-pa5 >"$work/document.pdf" 2>"$work/groff.log" || { echo "groff cannot write PDF: skipped"; exit 77; }

# The page numbers of a PDF, in order, as one comma-separated line.
page_numbers() {
  pdftotext "$1" - | tr -s ' \n' '  ' | tr '\f' '\n' | awk 'NF { printf "%s%s", sep, $1; sep = "," } END { print "" }'
}

failures=0
check() { # options
  local lists
  # shellcheck disable=SC2086
  lists=$("$program" 12 12 -k $1 | grep -E '^[0-9]+(,[0-9]+)*$')
  local pass=0
  while IFS= read -r list; do
    pass=$((pass + 1))
    qpdf --empty --pages "$work/document.pdf" "$list" -- "$work/pass.pdf"
    local got
    got=$(page_numbers "$work/pass.pdf")
    if [ "$got" = "$list" ]; then
      echo "ok   -k $1, list $pass: $got"
    else
      echo "FAIL -k $1, list $pass: wanted $list, the PDF has $got"
      failures=$((failures + 1))
    fi
  done <<<"$lists"
  local expected_lists=2
  [ "$1" = "-d" ] && expected_lists=1
  if [ "$pass" -ne "$expected_lists" ]; then
    echo "FAIL -k $1: $pass lists instead of $expected_lists"
    failures=$((failures + 1))
  fi
}
check ""
check "-w"
check "-d"
[ "$failures" -eq 0 ]
