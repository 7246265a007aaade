#!/usr/bin/env bash
# Plays every shipped song on every difficulty headless with the autoplay driver and keeps the reports, or
# compares two such sets: what a change to the gameplay engine must leave exactly as it was.
#   tools/autoplay_reports.sh run KOVO_BINARY OUT_DIR [JOBS]   one report per song and difficulty
#   tools/autoplay_reports.sh compare DIR_A DIR_B               exit 1 when any result differs
#   tools/autoplay_reports.sh table DIR                         one line per report: the results at a glance
# KOVO_AUTOPLAY=keys plays with the lane keys only instead of touches.
# Each play gets a fresh data folder, so no saved state (tutorial, coins, settings) carries over. The
# results compared are the end state, score, stars, hit rate, coins, best combo, combo counts and frame
# counts; wall times are left out. Needs jq.
set -euo pipefail

FIELDS='{endState, resultsScreen, song, difficulty, score, stars, hitRate, coinsEarned, maxCombo, comboStats, frames, gameFrames}'

play_one() {
  local kovo=$1 out=$2 code=$3 difficulty=$4
  local data
  data=$(mktemp -d)
  "$kovo" --headless --song "$code" --difficulty "$difficulty" --autoplay "${KOVO_AUTOPLAY:-touch}" --data-dir "$data" \
    --report "$out/$code-$difficulty.json" >"$out/$code-$difficulty.log" 2>&1 || echo "exit $?" >>"$out/$code-$difficulty.log"
  rm -rf "$data"
}

run() {
  local kovo out jobs
  kovo=$(readlink -f "$1")
  out=$2
  jobs=${3:-4}
  mkdir -p "$out"
  local codes
  codes=$("$kovo" --list-songs 2>/dev/null | jq -r .code)
  [ -n "$codes" ] || { echo "no songs listed by $kovo" >&2; exit 2; }
  export -f play_one
  for code in $codes; do
    for difficulty in 0 1 2 3; do echo "$code $difficulty"; done
  done | xargs -P "$jobs" -n 2 bash -c 'play_one "$0" "$1" "$2" "$3"' "$kovo" "$out"
  echo "$(ls "$out"/*.json | wc -l) reports in $out"
}

compare() {
  local a=$1 b=$2 differ=0 same=0
  for report in "$a"/*.json; do
    local name
    name=$(basename "$report")
    if [ ! -f "$b/$name" ]; then
      echo "MISSING $name in $b"
      differ=$((differ + 1))
      continue
    fi
    if diff <(jq -S "$FIELDS" "$report") <(jq -S "$FIELDS" "$b/$name") >/dev/null; then
      same=$((same + 1))
    else
      echo "DIFFERS $name"
      diff <(jq -S "$FIELDS" "$report") <(jq -S "$FIELDS" "$b/$name") || true
      differ=$((differ + 1))
    fi
  done
  echo "$same passed, $differ failed"
  [ "$differ" -eq 0 ]
}

table() {
  printf '%-24s %4s %-6s %5s %7s %6s %9s\n' song diff end stars hitRate combo score
  for report in "$1"/*.json; do
    jq -r '[.song, .difficulty, .endState, .stars, .hitRate, .maxCombo, .score] | @tsv' "$report"
  done | sort | while IFS=$'\t' read -r song difficulty end stars rate combo score; do
    printf '%-24s %4s %-6s %5s %7s %6s %9s\n' "$song" "$difficulty" "$end" "$stars" "$rate" "$combo" "$score"
  done
}

case "${1:-}" in
  run) shift; run "$@" ;;
  compare) shift; compare "$@" ;;
  table) shift; table "$@" ;;
  *) sed -n '2,10p' "$0"; exit 2 ;;
esac
