#!/usr/bin/env bash
# Pictures of the game's screens, made by the game binary itself: for each language and each line of the
# screen list, one headless run at the wall clock's pace in a fresh data folder that opens the line's scene, replays its input and
# saves the frame at its time as DIR/<language>/<name>.png (540x960).
#   take_screenshots.sh BINARY DIR [LANGUAGE...]     languages default to en ru de
#   SCREENS=FILE picks another list (default: screens.list beside this script); ONLY="name ..." picks lines.
set -euo pipefail

usage() { echo "usage: $0 BINARY DIR [LANGUAGE...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
binary=$1
out=$2
shift 2
languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(en ru de)
list=${SCREENS:-"$(dirname "$(readlink -f "$0")")/screens.list"}
[ -x "$binary" ] || { echo "screenshots: $binary is not an executable (build the game first)" >&2; exit 2; }
[ -r "$list" ] || { echo "screenshots: the screen list $list can't be read" >&2; exit 2; }
for language in "${languages[@]}"; do
  [[ "$language" =~ ^[a-z]{2}$ ]] || { echo "screenshots: '$language' is no language code (en, ru, de, ...)" >&2; exit 2; }
done

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# The list's lines, checked before anything runs.
names=() flags=() times=() scripts=()
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
  IFS='|' read -r name flag at script extra <<<"$line"
  name=$(trim "$name") flag=$(trim "${flag:-}") at=$(trim "${at:-}") script=$(trim "${script:-}")
  if [ -n "${extra:-}" ] || ! [[ "$name" =~ ^[a-z0-9_]+$ ]] || ! [[ "$at" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
    echo "screenshots: $list:$line_number: expected 'name | flags | seconds | script', got: $line" >&2
    exit 2
  fi
  if [ -n "${ONLY:-}" ] && ! [[ " $ONLY " == *" $name "* ]]; then continue; fi
  names+=("$name") flags+=("$flag") times+=("$at") scripts+=("$script")
done <"$list"
[ ${#names[@]} -gt 0 ] || { echo "screenshots: no screen to picture in $list${ONLY:+ (ONLY=$ONLY)}" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total=$(( ${#names[@]} * ${#languages[@]} ))
done_count=0
failed=0
for language in "${languages[@]}"; do
  mkdir -p "$out/$language"
  for i in "${!names[@]}"; do
    name=${names[$i]}
    picture="$out/$language/$name.png"
    run="$work/$language-$name"
    mkdir -p "$run/data"
    args=(--headless --real-time --language "$language" --data-dir "$run/data" --log-file "$run/log.txt"
          --screenshot "$picture" --at "${times[$i]}")
    # The flags are words of our own list, split on blanks as written.
    read -r -a words <<<"${flags[$i]}"
    args+=("${words[@]}")
    if [ -n "${scripts[$i]}" ]; then
      tr ';' '\n' <<<"${scripts[$i]}" >"$run/script.txt"
      args+=(--script "$run/script.txt")
    fi
    done_count=$((done_count + 1))
    rm -f "$picture"
    if timeout -k 5 120 "$binary" "${args[@]}" >"$run/output.txt" 2>&1 && [ -s "$picture" ]; then
      echo "[$done_count/$total] $picture"
    else
      echo "[$done_count/$total] $language/$name FAILED; the run said:" >&2
      tail -n 15 "$run/output.txt" >&2
      failed=1
    fi
  done
  # Two screens of one language drawn alike mean one of them never showed what its line asks for.
  for a in "${names[@]}"; do
    for b in "${names[@]}"; do
      [[ "$a" < "$b" ]] || continue
      fa="$out/$language/$a.png" fb="$out/$language/$b.png"
      if [ -s "$fa" ] && [ -s "$fb" ] && cmp -s "$fa" "$fb"; then
        echo "screenshots: $language/$a and $language/$b are the same picture" >&2
        failed=1
      fi
    done
  done
done
[ "$failed" -eq 0 ] || { echo "screenshots: some pictures failed (see above)" >&2; exit 1; }
echo "screenshots: $total pictures in $out"
