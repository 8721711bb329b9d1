#!/usr/bin/env bash
# Manual-page check: every *.1 page in the folder given formats without a warning from man
# (groff's warnings about unknown macros, escapes and characters included) and has a NAME
# section that lexgrog, and so apropos and whatis, can read.
set -uo pipefail
folder="${1:?usage: check_man_pages.sh FOLDER}"
command -v man >/dev/null && command -v lexgrog >/dev/null ||
  { echo "man and lexgrog are needed (Debian's man-db)"; exit 1; }
status=0
pages=("$folder"/*.1)
[ -e "${pages[0]}" ] || { echo "no manual pages in $folder"; exit 1; }
for page in "${pages[@]}"; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    status=1
  fi
  lexgrog "$page" >/dev/null 2>&1 || { echo "$page: lexgrog cannot read its NAME section"; status=1; }
done
[ "$status" -eq 0 ] && echo "manual pages: ${#pages[@]} without warnings"
exit "$status"
