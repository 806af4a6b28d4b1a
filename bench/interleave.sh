#!/usr/bin/env bash
# Interleaved timing: every round runs each command once, one after the
# other, so that the changing load of a shared machine falls on all of them
# alike (hyperfine runs all the runs of one command before the next). Prints
# each command's median wall time in ms and its ratio to the first one's:
#   bench/interleave.sh ROUNDS PREPARE NAME=COMMAND...
# PREPARE is run before every run (for instance to remove what the last one
# wrote); two rounds more than ROUNDS run first, untimed, to warm the caches.
set -euo pipefail

rounds=$1
prepare=$2
shift 2
names=()
commands=()
for named in "$@"; do
  names+=("${named%%=*}")
  commands+=("${named#*=}")
done

samples=()
for ((r = 0; r < rounds + 2; r++)); do
  for i in "${!commands[@]}"; do
    eval "$prepare"
    start=$EPOCHREALTIME
    eval "${commands[i]}" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    if ((r >= 2)); then
      samples[i]+="${start} ${end}"$'\n'
    fi
  done
done

median() {
  awk 'NF == 2 { print ($2 - $1) * 1000 }' | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

first=
for i in "${!commands[@]}"; do
  ms=$(printf '%s' "${samples[i]}" | median)
  first=${first:-$ms}
  printf '%-12s %8s ms  x%s\n' "${names[i]}" "$ms" "$(awk -v a="$ms" -v b="$first" 'BEGIN { printf "%.2f", a / b }')"
done
