#!/usr/bin/env bash
# Fails when an engine file includes an engine folder above its own. The folders, bottom first:
# a file may include its own folder and those listed before it. Folders of equal rank (match and
# refill) may not include each other. engine/tests/ sees everything.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank=(
    [core]=0 [blocks]=1 [items]=2 [board]=3 [level]=4 [match]=5 [refill]=5
    [elements]=6 [hints]=7 [skills]=8 [director]=9
)
status=0
while IFS= read -r -d '' file; do
    folder=${file#engine/}
    folder=${folder%%/*}
    [ "$folder" = tests ] && continue
    if [ -z "${rank[$folder]+x}" ]; then
        echo "$file: engine/$folder/ has no place in scripts/check_layers.sh" >&2
        status=1
        continue
    fi
    while IFS=: read -r line path; do
        # Quoted includes name their file from the root, so the folder is the second part.
        if [[ ! "$path" =~ ^engine/([A-Za-z0-9_]+)/[^/] || "$path" == *..* ]]; then
            echo "$file:$line: include \"$path\" does not name engine/<folder>/ from the root" >&2
            status=1
            continue
        fi
        target=${BASH_REMATCH[1]}
        if [ -z "${rank[$target]+x}" ]; then
            echo "$file:$line: includes engine/$target/, which has no place in the layers" >&2
            status=1
        elif [ "$target" != "$folder" ] && [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
            echo "$file:$line: engine/$folder/ includes engine/$target/, which is not below it" >&2
            status=1
        fi
    done < <(grep -noE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" |
        sed -E 's#^([0-9]+):[^"]*"([^"]*)"$#\1:\2#')
done < <(find engine -path engine/tests -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) -print0)
exit "$status"
