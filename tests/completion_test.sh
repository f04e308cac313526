#!/usr/bin/env bash
# Runs the bash completion of both programs as bash does on Tab: the words of
# a command line in COMP_WORDS, the word being completed in COMP_CWORD, and
# compares COMPREPLY, sorted, with what should be offered. Given the command
# that lists bogenlauf-pdf's table of options (tests/pdf/list_options.cpp),
# it also holds the completion of bogenlauf-pdf against every row of it.
#   tests/completion_test.sh COMPLETION_DIR [LIST_OPTIONS_COMMAND...]
set -uo pipefail
completions=$1
shift
listing=
if (($#)); then
  listing=$("$@") || { echo "FAIL the table of options could not be listed: $*"; exit 1; }
fi
source "$completions/bogenlauf" || exit 1
source "$completions/bogenlauf-pdf" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder
touch bericht.pdf GROSS.PDF notizen.txt "mein heft.pdf" -- -strich.pdf folder/innen.pdf

failures=0
# check WANTED COMPLETER WORD... : the last word is the one being completed;
# WANTED lists the offers in sorted order, separated by "|".
check() {
  local wanted=$1 completer=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$completer"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
  if [ "$got" = "$wanted" ]; then
    echo "ok   ${COMP_WORDS[*]}"
  else
    echo "FAIL ${COMP_WORDS[*]}: wanted '$wanted', offered '$got'"
    failures=$((failures + 1))
  fi
}

for program in bogenlauf bogenlauf-pdf; do
  if ! complete -p "$program" >/dev/null 2>&1; then
    echo "FAIL no completion registered for $program"
    failures=$((failures + 1))
  fi
done

# Page counts are typed; the options come from the third argument on.
check "" _bogenlauf bogenlauf ""
check "" _bogenlauf bogenlauf 1 -
check "-d|-h|-ht|-k|-w" _bogenlauf bogenlauf 1 12 ""
check "-h|-ht" _bogenlauf bogenlauf 12 12 -d -h
check "" _bogenlauf bogenlauf 12 12 -x

check "--help" _bogenlauf_pdf bogenlauf-pdf bericht.pdf --hel
check "--rand=|--rechts-nach-links|--rueckseite" _bogenlauf_pdf bogenlauf-pdf -d --r
check "--versatz=|--version" _bogenlauf_pdf bogenlauf-pdf --ver
# A number or a page list is typed, given as "--versatz=1" (which bash
# splits at the "="), as the next word, or after -l.
check "" _bogenlauf_pdf bogenlauf-pdf --versatz = ""
check "" _bogenlauf_pdf bogenlauf-pdf --seiten = 3
check "" _bogenlauf_pdf bogenlauf-pdf --bogen-je-lage ""
check "" _bogenlauf_pdf bogenlauf-pdf -dl ""
check "A3|A4|A5|Legal|Letter|Tabloid" _bogenlauf_pdf bogenlauf-pdf -b ""
check "Legal|Letter" _bogenlauf_pdf bogenlauf-pdf -db L
check "oktav" _bogenlauf_pdf bogenlauf-pdf --falzung o
check "folio" _bogenlauf_pdf bogenlauf-pdf --falzung = f
check "endformat" _bogenlauf_pdf bogenlauf-pdf --seitenrahmen = e
# Documents: PDF files in any case and folders, also names with spaces.
check "-strich.pdf|GROSS.PDF|bericht.pdf|folder|mein heft.pdf" _bogenlauf_pdf bogenlauf-pdf -d ""
check "mein heft.pdf" _bogenlauf_pdf bogenlauf-pdf -r mein
check "folder/innen.pdf" _bogenlauf_pdf bogenlauf-pdf folder/
check "-strich.pdf" _bogenlauf_pdf bogenlauf-pdf -- -s
# After -o any name may be the prefix.
check "notizen.txt" _bogenlauf_pdf bogenlauf-pdf bericht.pdf -o no
check "" _bogenlauf_pdf bogenlauf-pdf no

# Every option of the table is offered, and after each the completion offers
# what the table says follows it: nothing to be typed, the words the value is
# one of, any file name, or the documents again after a switch or an option
# whose value is attached where given, also where a short option ends a group
# of all the switches' letters.
documents="-strich.pdf|GROSS.PDF|bericht.pdf|folder|mein heft.pdf"
if [ -n "$listing" ]; then
  sorted() { tr ' ' '\n' | grep -v '^$' | LC_ALL=C sort | paste -sd '|'; }
  offered=(--)
  letters=
  while read -r _ short long kind _; do
    [ "$short" != . ] && offered+=("$short")
    if [ "$long" != . ]; then
      case $kind in
        switch) offered+=("$long") ;;
        optional) offered+=("$long" "$long=") ;;
        *) offered+=("$long=") ;;
      esac
    fi
    [ "$kind" = switch ] && [ "$short" != . ] && letters+=${short#-}
  done < <(grep '^option ' <<<"$listing")
  check "$(printf '%s ' "${offered[@]}" | sorted)" _bogenlauf_pdf bogenlauf-pdf -

  while read -r _ short long kind words; do
    names=()
    [ "$short" != . ] && names+=("$short" "-$letters${short#-}")
    [ "$long" != . ] && names+=("$long")
    for name in "${names[@]}"; do
      case $kind in
        switch | optional) check "$documents" _bogenlauf_pdf bogenlauf-pdf "$name" "" ;;
        typed) check "" _bogenlauf_pdf bogenlauf-pdf "$name" "" ;;
        word) check "$(sorted <<<"$words")" _bogenlauf_pdf bogenlauf-pdf "$name" "" ;;
        file_name) check "notizen.txt" _bogenlauf_pdf bogenlauf-pdf "$name" no ;;
        *) echo "FAIL $name: unknown kind of value '$kind'"; failures=$((failures + 1)) ;;
      esac
    done
    # "--name=" is split at the "="; what follows is typed, or one of the words.
    if [ "$long" != . ] && [ "$kind" = word ]; then
      check "$(sorted <<<"$words")" _bogenlauf_pdf bogenlauf-pdf "$long" = ""
    elif [ "$long" != . ] && [ "$kind" != switch ]; then
      check "" _bogenlauf_pdf bogenlauf-pdf "$long" = ""
    fi
  done < <(grep '^option ' <<<"$listing")
else
  echo "skipped: the completion of bogenlauf-pdf against its table of options, which is built with bogenlauf-pdf"
fi

if ((failures)); then
  echo "$failures completion cases failed"
  exit 1
fi
