#!/usr/bin/env bash
# Uses the comma lists as docs/tables.md shows: qpdf reorders a PDF of 12
# numbered pages into printing order, one PDF per pass (two-pass, with and
# without -w) or per booklet (duplex), and pdftotext reads the page order
# back. Exits 77 (skipped) where qpdf or pdftotext is missing.
#   qpdf_round_trip.sh [EMULATOR...] PROGRAM
set -euo pipefail
program=("$@")
for tool in qpdf pdftotext; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C # byte offsets below are string lengths

# A PDF of `count` pages, each showing nothing but its number. Objects 1 to
# 3 are the catalog, the page tree and the font; page n is object 2n+2 with
# its content in object 2n+3.
numbered_pages_pdf() { # count
  local count=$1 pdf="%PDF-1.4"$'\n' kids="" page
  local -a offsets
  add_object() { # number body
    offsets[$1]=${#pdf}
    pdf+="$1 0 obj"$'\n'"$2"$'\n'"endobj"$'\n'
  }
  for ((page = 1; page <= count; page++)); do
    kids+="$((2 * page + 2)) 0 R "
  done
  add_object 1 "<< /Type /Catalog /Pages 2 0 R >>"
  add_object 2 "<< /Type /Pages /Kids [ $kids] /Count $count >>"
  add_object 3 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
  for ((page = 1; page <= count; page++)); do
    local content="BT /F1 48 Tf 200 400 Td ($page) Tj ET"
    add_object $((2 * page + 2)) "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << /Font << /F1 3 0 R >> >> /Contents $((2 * page + 3)) 0 R >>"
    add_object $((2 * page + 3)) "<< /Length ${#content} >>"$'\n'"stream"$'\n'"$content"$'\n'"endstream"
  done
  local objects=$((2 * count + 4)) xref=${#pdf} number
  printf '%sxref\n0 %d\n0000000000 65535 f \n' "$pdf" "$objects"
  for ((number = 1; number < objects; number++)); do
    printf '%010d 00000 n \n' "${offsets[number]}"
  done
  printf 'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' "$objects" "$xref"
}
numbered_pages_pdf 12 >"$work/document.pdf"
# qpdf would silently repair a wrong cross-reference table; --check fails on
# one, so that the generator stays right.
qpdf --check "$work/document.pdf" >/dev/null

# The page numbers of a PDF, in order, as one comma-separated line.
page_numbers() {
  pdftotext "$1" - | tr -s ' \n' '  ' | tr '\f' '\n' | awk 'NF { printf "%s%s", sep, $1; sep = "," } END { print "" }'
}

failures=0
check() { # options
  local lists
  # shellcheck disable=SC2086
  lists=$("${program[@]}" 12 12 -k $1 | grep -E '^[0-9]+(,[0-9]+)*$')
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
