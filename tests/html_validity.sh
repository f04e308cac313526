#!/usr/bin/env bash
# Validates the HTML output against the HTML 4.01 Transitional DTD with
# OpenSP: complete documents as they are, fragments inside a minimal page.
# The one complaint allowed is the lower-case public text class of the
# document's doctype line, which stays as it has always been written.
# Exits 77 (skipped) where onsgmls or the DTD catalog is missing.
#   html_validity.sh [EMULATOR...] PROGRAM
set -u
program=("$@")
catalog=/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc
if ! command -v onsgmls >/dev/null || [ ! -r "$catalog" ]; then
  echo "onsgmls or the W3C SGML catalog is missing: skipped"
  exit 77
fi
export SP_CHARSET_FIXED=YES SP_ENCODING=utf-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

validate() { # name file
  local messages
  messages=$(onsgmls -s -c "$catalog" "$2" 2>&1 | grep -v ':1:61:E: invalid formal public identifier "-//w3c//dtd html 4.01 Transitional//en": invalid public text class$')
  if [ -n "$messages" ]; then
    echo "FAIL $1:"
    echo "$messages" | head -20
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

for arguments in "5 10 -h" "0 0 -h" "0 0 -h -d" "1 24 -h -w" "1 24 -h -d" "998 1000 -h -w -d"; do
  # shellcheck disable=SC2086
  "${program[@]}" $arguments >"$work/document.html"
  validate "document: $arguments" "$work/document.html"
done

for arguments in "5 10 -ht" "0 0 -ht" "0 0 -ht -d" "1 24 -ht -w" "1 24 -ht -d"; do
  {
    echo '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">'
    echo '<html lang="de"><head><title>Bogenlauf</title></head><body>'
    # shellcheck disable=SC2086
    "${program[@]}" $arguments
    echo '</body></html>'
  } >"$work/fragment.html"
  validate "fragment in a page: $arguments" "$work/fragment.html"
done

[ "$failures" -eq 0 ]
