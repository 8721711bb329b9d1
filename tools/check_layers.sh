#!/usr/bin/env bash
# Structure check: every file under src/ includes only folders of its own layer or of lower
# layers. The layers, lowest first; the folders on one line form one layer. The subsystems of
# the off-line half share a layer because they call each other's operations (the board's
# topic list serves the reader, the reader's capture engine serves the board and the library).
# The search over every message base stands above them: it reads the message bases and opens
# the reader, and the capture and the reader reach it through hooks it installs.
layers=(
  "platform"
  "ui"
  "settings"
  "editor util"
  "comm"
  "mail library board account script"
  "search"
  "frame launcher"
)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done
status=0
while IFS= read -r file; do
  relative="${file#"$src"/}"
  folder="${relative%%/*}"
  if [ -z "${rank[$folder]+set}" ]; then
    echo "$relative: folder '$folder' has no layer (add it to tools/check_layers.sh)"
    status=1
    continue
  fi
  while IFS= read -r included; do
    target="${included%%/*}"
    [ "$target" = "$included" ] && continue  # a file of the same folder, named without one
    if [ -z "${rank[$target]+set}" ] || [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
      echo "$relative includes \"$included\": '$target' is in a layer above '$folder'"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ "$status" -eq 0 ] && echo "layers: no include points up"
exit "$status"
